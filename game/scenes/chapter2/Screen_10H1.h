#pragma once
// The chest on the sand (hidden objects), game state 28, searched twice. The first search
// keeps eight of eleven objects and always lists the circle (the compasses draw it on the
// board), the lace bow (the laces are untied), the hatchet and the horn; it gives the
// hatchet. The second opens once the tree on the island is felled: nine of fourteen, then
// the butterfly (out of the cocoon), the red train (dipped into the tin of paint) and the
// spade, which it gives. After each the scene returns to the island by itself.
#include "game/gameplay/HiddenObjectScene.h"

#include <string>
#include <vector>

class TScreen_10H1 : public THiddenObjectScene {
public:
    TScreen_10H1();

    void OnTargetObjectClick(const std::string& target) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool m_bCompassesUsed = false;
    bool m_bLacesClicked = false;
    bool m_bTrainUsed = false;
    bool m_bCoCoonClicked = false;

protected:
    void SetUp() override;
    // The used compasses and train stay off the scene.
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // The tree is felled.
    bool SecondSearchOpens() override;

private:
    // The item that did its work leaves the hand and the scene; the object shows.
    void UseUsable(const char* usable, const char* object, const char* animation);
};
