#pragma once
// The cave with the crystal, game state 35. A toy bunny on the bait spot lures the snake
// under a cracked stalactite, one stroke of the pick brings it down (the snake flees, the
// stalactite is the fourth weight); the boy frozen in the crystal holds a wrench whose
// taking starts the demon's offer; the wall painting tells the demon's story as the
// pointer rests on it; the stone lock of the puzzle leads on to the clearing.
#include "engine/ui/hxSpring.h"
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"

#include <string>
#include <vector>

class TTrailer;

class TScreen_15 : public TLocationScene {
public:
    TScreen_15();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }

    void OnFadeInDone() override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnTargetObjectMouseEnter(hxWidget* sender) override;
    void OnTargetObjectMouseLeave(hxWidget* sender) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The pick has been used on the stalactite (the snake is gone).
    bool m_bPickUsed = false;
    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bToyBunnyUsed = false;
    bool m_bMassiveStalactite = false;
    bool m_bWrenchTaken = false;
    // The wall painting's message that comes next, 0 to 2.
    int m_iTargetInfoRing = 0;
    bool m_bMsg1Shown = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;
    void OnZoomChanged(int k, bool open, bool animated) override;

private:
    void OnSnakeClickEnd(void*);
    void OnBaitPlaced(void*);
    void OnSnakeKilled(void*) {}
    void OnWrenchZoomClosed(void*);
    void OnDemonOfferEnd(void*);
    // The crystal's close-up closes, then the demon's offer plays.
    void MakeOffer();

    void StrikeStalactite(const std::string& held);
    bool PuzzleSolved() const;

    TTrailer& offer_;
    // The painting's hover: pointing at it plays its animation toward the end and back.
    hxSpring m_hoverSpring;
    float m_fLastUpdateTime = 0;
};
