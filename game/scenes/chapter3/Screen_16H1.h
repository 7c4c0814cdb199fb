#pragma once
// The altar stone on the clearing (hidden objects), game state 38, searched twice. The
// first search (ten of thirteen, then the smoke and the seed) gives the seeds: the pine
// branch put into the fire makes the smoke, the knife cuts the pumpkin open for the seed.
// The second opens once the nail drawer has been used at the tree by the ruins' exit (ten
// of eleven, then the worm and the fire bowl) and gives the fire bowl: the knife cuts the
// apple for the worm and, held to the sharpening wheel, brings the fire bowl out. Both
// in-scene items are carried on the pointer; the knife stays until its last use of the
// search. After each reward the scene returns to the clearing.
#include "game/gameplay/HiddenObjectScene.h"

#include <string>
#include <vector>

class hxWidget;

class TScreen_16H1 : public THiddenObjectScene {
public:
    TScreen_16H1();

    void OnTargetObjectClick(const std::string& target) override;
    void OnHiddenObjectClick(hxWidget* sender) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The end of the pine branch's animation: the smoke rises.
    void OnPineBranchBurnt(void* sender);

    bool m_bPineBranchUsed = false;
    bool m_bKnifeOnPumpkinUsed = false;
    bool m_bKnifeOnAppleUsed = false;
    bool m_bKnifeOnWheelSpinUsed = false;
    // The wheel spins: set by the first click with nothing held.
    bool m_bWheelClicked = false;
    bool m_bFireBowlTaken = false;

protected:
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;
    // The nail drawer has been used at the tree.
    bool SecondSearchOpens() override;

private:
    // The held in-scene item did its work on the target: let go, the flag set, the
    // target gone.
    void Use(bool& flag, const char* target);
    // The knife has work left in the running search.
    bool KnifeWanted() const;
    bool Point(const char* first, const char* second);
};
