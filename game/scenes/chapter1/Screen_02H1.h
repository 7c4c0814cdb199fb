#pragma once
// The excavation in the camp, game state 10: a hidden-object scene of two searches. The
// first (nine of thirteen objects, the amphora put together from four shards, the
// slingshot made from its handle and sling, the tablet's cuneiform brought out with the
// scutch) gives the slingshot; the second, once the range finder has been solved (eight
// of sixteen objects, the scutch, the centipede under the stone, the deer with its
// antlers, the sword's tip), gives the scutch. While the first location's tutorial runs,
// four steps explain the list, the interactive objects and the slingshot.
#include "game/gameplay/HiddenObjectScene.h"
#include "game/scenes/chapter1/TutorialSteps.h"

#include <string>
#include <utility>
#include <vector>

class TScreen_02H1 : public THiddenObjectScene {
public:
    TScreen_02H1();

    // A press while tutorial step 0 covers the scene moves on to step 1; the cover takes
    // a press that falls on it.
    bool MouseDown(int x, int y, int button, int clicks) override;
    // Refused during the tutorial's first two steps.
    void GoBack() override;
    void OnHiddenObjectClick(hxWidget* sender) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Starts the second search.
    void BuildHiddenObjectList();
    // Tutorial step m_iCurrentMessage, or the tutorial window closed when there is none.
    void ShowTutorialStep();
    void NextTutorialStep();

    int m_iAmphoraFlags = 0; // bit k - 1: shard k is on the amphora
    bool m_bStoneClicked = false;
    bool m_bSwordTipClicked = false;
    bool m_bRogaUsed = false;
    bool m_bSlingSet = false;
    int m_iCurrentMessage = -1;

protected:
    void RegisterObjects() override;
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;

private:
    bool TutorialRuns() const;
    // An interactive object can be found now: accessible, no longer coloured in the list.
    void MakeFindable(const char* widget);

    // (text, target widget)
    TTutorialSteps tutorialSteps_;
};
