#pragma once
// Under the tree in the forest, game state 17: a hidden-object scene of two searches.
// The first (nine of fourteen objects, the wrench under a box lid, the claw for a paw,
// the nail pulled out with pliers) gives the wrench; the second, once the wrench has
// been used in the colonel's tent (ten of fifteen objects, the heart scratched with the
// nail, the crystal eye freed by nuts on the leaf) gives the crystal eye.
#include "game/gameplay/HiddenObjectScene.h"

#include <string>
#include <vector>

class TScreen_05H1 : public THiddenObjectScene {
public:
    TScreen_05H1();

    void OnTargetObjectClick(const std::string& target) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Replaces the done first search by the second.
    void StartSecondSearch();

    bool m_bNutOnLeafUsed = false;

protected:
    void RegisterObjects() override;
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;

private:
    // A task object can be found now: accessible, no longer coloured in the list.
    void MakeFindable(const char* widget);
    // An item of the scene used on its spot: let go, its animation, its object freed.
    void UseSceneItem(const char* item, const char* animation, const char* freed);
};
