#pragma once
// The archaeologists' camp, game state 9: the hub between the first location, the
// excavation, the forest edge and, once its chain is cut, the colonel's tent. Three
// close-ups hold a chain of item uses each: the hoist with the crystal shard, the chain in
// the ground with the chest key, the tent's lantern and chain. Its story plays on the
// first visit; while the first location's tutorial runs, a step points at the excavation.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/chapter1/CampRules.h"
#include "game/scenes/chapter1/TutorialSteps.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TTrailer;

class TScreen_02 : public TLocationScene {
public:
    TScreen_02();
    ~TScreen_02() override;

    void OnFadeInDone() override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(2, open, animated); }
    // Tutorial step m_iCurrentMessage, or the tutorial window closed when there is none.
    void ShowTutorialStep();

    // The chains' progress as the rules read it.
    TCampProgress Progress() const;

    bool m_bLatternTaken = false;
    bool m_bLighterUsed = false;
    bool m_bZoom1 = false, m_bZoom2 = false, m_bZoom3 = false;
    bool m_bRawGasUsed = false;
    bool m_bChestKeyTaken = false;
    bool m_bTentOpened = false;
    bool m_bWireCut[3] = {false, false, false};
    bool m_bCraneHandleUsed = false;
    bool m_bCraneHandleClicked = false;
    bool m_bKnifeUsed = false;
    bool m_bCrystalTaken = false;
    int m_iShowelID = 0;
    int m_iCurrentMessage = -1;

protected:
    void RegisterObjects() override;
    bool UsesPictureList() const override { return true; }
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;

private:
    // An item back into the inventory and into the hand.
    void GiveBack(const char* displayName, const char* item);
    void ApplyAnswer(const TCampAnswer& answer, const std::string& target);
    bool TutorialRuns() const;

    // End callbacks of the story and of the animations.
    void OnStoryEnd(void* sender);
    void OnHandleSet(void* sender);
    void OnCrystalLifted(void* sender);
    void OnDigDone(void* sender);
    void OnLightLoop(void* sender);
    void OnLanternLifted(void* sender);
    void OnFasteningCut(void* sender);

    std::unique_ptr<TTrailer> story_;
    // (text, target widget)
    TTutorialSteps tutorialSteps_;
};
