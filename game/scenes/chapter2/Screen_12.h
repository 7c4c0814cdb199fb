#pragma once
// The station yard, game state 30: the old locomotive made ready to move. In the
// machinist's outhouse the bar is sawn through for the lifting jack, the hammer, the saw
// handle and the oiler, and the train's manual lies there; the leaking pipe is wrapped,
// oiled and clamped before its valve fills the boiler; in the cab the skeleton shows the
// way to the control mechanism (state 32), the fire-box takes coal, the rusty lever oil
// and the steam handle the weighty yoke. A point switch is thrown in the yard. Once the
// control puzzle has started the engine, the train moves on the next fade-in. Ways lead
// back to the road, to the station hall and under the train.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/chapter2/YardRules.h"

#include <string>
#include <vector>

class TTrailer;

class TScreen_12 : public TLocationScene {
public:
    TScreen_12();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(2, open, animated); }

    void LoadState(bool stateOnly) override;
    void OnFadeInDone() override;
    // The story told at the first visit's fade-in end.
    std::vector<std::string> StoryLayoutsAtEntry() const override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The first visit's sequence has ended; the fire burns (the cab's loop).
    void OnTrailerDone(void* sender);
    void OnStartFireDone(void* sender);

    TYardProgress Progress() const;

    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bZoom3 = false;
    bool m_bMetalWorkingSawUsed = false;
    bool m_bDoorOpened = false;
    bool m_bTumbochkClicked = false;
    bool m_bOilerTaken = false;
    bool m_bLiftingJackTaken = false;
    bool m_bHammerTaken = false;
    bool m_bSawHandleTaken = false;
    bool m_bClothWrappingUsed = false;
    bool m_bClampTaken = false;
    bool m_bCoalUsed = false;
    bool m_bZ2OilerUsed = false;
    bool m_bZ3OilerUsed = false;
    // The steam-pressure handle is weighed down with the yoke (the control puzzle reads it).
    bool m_bWeightyYokeUsed = false;
    bool m_bWaterStarted = false;
    bool m_bClampUsed = false;
    // The fire in the fire-box has been started (the way under the train reads it).
    bool m_bFireStarted = false;
    // The point switch has been thrown (the control puzzle reads it).
    bool m_bCurrentSwitched = false;
    // The train has moved after the control puzzle (the way under the train reads it).
    bool m_bTrainGoPlayed = false;
    bool m_bGazetteClicked = false;
    bool m_bSkeletonClicked = false;
    bool m_bTrainInstructionPlayed = false;
    bool m_bInstructionPlayed = false;

protected:
    void RegisterObjects() override;
    // The cab is shut for good once the control puzzle is solved.
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;

private:
    void OuthouseClick(const std::string& target, const std::string& held);
    void PipeClick(const std::string& target, const std::string& held);
    void CabClick(const std::string& target, const std::string& held);
    void ManualClick(const std::string& target);
    // The fire-starter lever with nothing in the hand.
    void PullLever();
    // The oiler, used once more: it leaves the inventory after its second use.
    void UseOiler(bool& usedHere, bool usedElsewhere);
    bool OuthouseEmptied() const;
    // The control puzzle has started the engine.
    static bool TrainStarted();

    TTrailer& story_;
};
