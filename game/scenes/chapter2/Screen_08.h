#pragma once
// The river bank with the gate to the bridge, game state 23: a forgotten fishing rod that
// takes the fish hook, close-up 1 (a rusty stain in the sand hiding a saber) and close-up
// 2 (the archaeologist's sieve for the tent's bucket of sand, and flat sand where a
// crystal shard and molten red glass cast a fake crystal). The gate's lock is the
// lockpick puzzle (state 24); once it is open the gate leads to the bridge (state 25).
// The first visit tells a story.
#include "game/gameplay/LocationScene.h"

class TTrailer;

class TScreen_08 : public TLocationScene {
public:
    TScreen_08();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnFadeInDone() override;
    // The story told at the first visit's fade-in end.
    std::vector<std::string> StoryLayoutsAtEntry() const override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    void RefreshSceneObjects() override;

    bool m_bZoom1 = false, m_bZoom2 = false;
    bool m_bZoom3 = false; // saved; the river has no third close-up
    bool m_bSealRingTaken = false;
    bool m_bFishHookClicked = false;
    bool m_bFishHookUsed = false;
    bool m_bBucketWithSand = false;
    bool m_bRustySaberTaken = false;
    bool m_bFishingRodTaken = false;
    bool m_bFishingRodUsed = false; // the long stick poked the sand
    bool m_bBucketTaken = false;
    bool m_bCrystalShardUsed = false;
    // Read by the ritual.
    bool m_bFakeCrystalTaken = false;
    bool m_bMoltenRedGlassUsed = false;

protected:
    void RegisterObjects() override;
    // The rod's idle loop starts before the saved state, which may have stopped it.
    void BeforeLoadState() override;
    void SetUp() override;
    void Describe(TSceneSave& save) override;
    void OnZoomChanged(int k, bool open, bool animated) override;
    // No close-up 2 request of the player's while the sand is poured.
    bool ZoomAllowed(int k, bool open) override;

private:
    void OnStoryTold(void* sender);
    void OnRodLifted(void* sender);
    void OnHookFitted(void* sender);
    void OnSandPoured(void* sender);
    void OnGlassPoured(void* sender);
    // Close-up 2 is done once both its last finds are taken.
    void CloseSieveWhenDone();
    // The saber lies in close-up 1 until it is taken (before or after the stick).
    bool StickWork() const;
    bool SieveWork(bool anyShard) const;

    TTrailer& story_;
};
