#pragma once
// The cave with the mummy, game state 33, behind the ruins' door. While it is flooded its
// spring fills the empty bucket, and the water poured into a snowflake-shaped hollow
// (close-up 3, with a crucifix) freezes into a puzzle part. Once the island's levee is
// cut, the next visit tells of a rockfall that blocks the way back (progress 1); then the
// torn toy bunny is mended in close-up 1 (head, button eye, four limbs stuffed with
// padding, everything sewn on with a needle), the dead archaeologist's detonator and
// flint and steel are taken in close-up 2, and two strokes of the pick free a heavy stone
// from a crack. The way on leads to the dynamite cave.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/BunnyRules.h"

#include <string>
#include <vector>

class TScreen_13 : public TLocationScene {
public:
    TScreen_13();

    void OpenZoom1(bool open, bool animated) { OpenZoom(kBunnyZoom, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(kArchaeologistZoom, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(kHollowZoom, open, animated); }

    // Every fade-in: the rockfall's story once the levee is cut, and the cave's task.
    void OnFadeInDone() override;
    // The rockfall's story, when this entry's fade-in will start it.
    std::vector<std::string> StoryLayoutsAtEntry() const override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The ends of the rockfall's story and of what the scene plays.
    void OnRockfallSequenceEnd(void* sender);
    void OnCutSceneEnd(void* sender);
    void OnStitchEnd(void* sender);
    void OnBunnyAssembled(void* sender);
    void OnBucketFilled(void* sender);
    void OnFirstPickHitEnd(void* sender);

    // Strokes of the pick on the stone crack, 0 to 2; the other caves read it.
    int m_iPickUsed = 0;
    bool m_bZoom1 = false, m_bZoom2 = false, m_bZoom3 = false;
    // The bucket with water poured into the snowflake hollow.
    bool m_bBucketUsed = false;
    // The bunny: placed, head and eye set, each limb stuffed (Fixed), put on (Set), sewn.
    bool m_bTornToyBunnyUsed = false;
    bool m_bRabbitHeadSet = false, m_bRabbitEyeSet = false;
    bool m_bLArmFixed = false, m_bRArmFixed = false, m_bLLegFixed = false, m_bRLegFixed = false;
    bool m_bLLegSet = false, m_bRLegSet = false, m_bLArmSet = false, m_bRArmSet = false;
    bool m_bHeadSewed = false, m_bLLegSewed = false, m_bRLegSewed = false, m_bLArmSewed = false,
         m_bRArmSewed = false;
    bool m_bBunnyTaken = false;
    bool m_bDetonatorTaken = false, m_bFlintAndSteelTaken = false;
    bool m_bHolyCrossTaken = false, m_bSnowFlakeTaken = false;
    // The empty bucket filled at the spring.
    bool m_bEmptyBucketUsed = false;
    bool m_bHeavyStoneTaken = false, m_bBucketWithWaterTaken = false;
    // Kept in the saved game; nothing sets it.
    bool m_bCutscenePlayed = false;
    // The one-time messages of close-ups 2 and 3.
    bool m_bMsg1Shown = false, m_bMsg2Shown = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // The padding is drawn only while it is carried.
    void UpdateScene() override;
    void OnZoomChanged(int k, bool open, bool animated) override;

private:
    enum { kBunnyZoom, kArchaeologistZoom, kHollowZoom };

    TBunnyProgress Bunny() const;
    void ClickHollow(const std::string& held);
    void ClickPadding();
    void StuffLimb(const std::string& flatLimb, const std::string& held);
    void SewLimb(const std::string& seam, const std::string& held);
    void SewHead(const std::string& held);
    void ClickSpring(const std::string& held);
    void StrikeCrack(const std::string& held);
    // Both items of close-up k taken: it closes and its way in goes.
    void CloseUpDone(int k, const char* zoomTarget);
    bool CloseUpHint();
    bool MainViewHint();
    // The message, the hint at the widget; the hint is used up.
    bool Point(const char* message, const char* widget);

    TTrailer& rockfall_;
};
