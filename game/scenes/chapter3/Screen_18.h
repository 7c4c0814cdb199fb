#pragma once
// The old man's house, game state 41. The old man sits by the way to the cellar. The
// player takes a chair, an oven fork and a daydream flower, opens the stove, climbs to the
// attic hatch and pushes it open. In close-up 1, the stove, the fan lights the fire, the
// kindling becomes a burning splinter and the flower and a tea brick brew a sleeping
// tea; in close-up 2, the hatch, the knife gives kindling, the attic's red candle lit by
// the splinter shows a hat over the cellar handle; in close-up 3 a cupboard of three
// locks holds a kerchief and the tea brick. The tea puts the old man to sleep, the carpet
// is rolled away and the cellar door (state 42) leads to the cellar (44); the attic
// (43) is reached from here too.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter3/HouseRules.h"

#include <string>
#include <vector>

class TTrailer;

class TScreen_18 : public TLocationScene {
public:
    TScreen_18();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(2, open, animated); }

    void OnFadeInDone() override;
    // The story told at the first visit's fade-in end.
    std::vector<std::string> StoryLayoutsAtEntry() const override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // One of the six lock animations runs.
    static bool IsLockAnimationRunning();

    // The end of the first visit's sequence; the ends of the close-ups' animations.
    void OnTrailerEnd(void* sender);
    void OnKindleBurnt(void* sender);
    void OnTeaIngredientAdded(void* sender);
    void OnAtticLit(void* sender);
    void OnKnifeCut(void* sender);
    void OnLockOpened(void* sender);

    THouseProgress Progress() const;

    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bZoom3 = false;
    bool m_bChairUsed = false;
    bool m_bOvenforkUsed = false;
    bool m_bZ1DoorOpened = false;
    bool m_bTeaUsed = false;
    bool m_bCarperRemoved = false;
    bool m_bSoporificTaken = false;
    bool m_bChairTaken = false;
    bool m_bOvenForkTaken = false;
    bool m_bDayDreamFlowerTaken = false;
    bool m_bKerchiefTaken = false;
    bool m_bTeaBrickTaken = false;
    bool m_bLockOpened0 = false;
    bool m_bLockOpened1 = false;
    bool m_bLockOpened2 = false;
    bool m_bCupOfWaterUsed = false;
    bool m_bFanUsed = false;
    bool m_bKindlingUsed = false;
    bool m_bSplinterBurningTaken = false;
    bool m_bDayDreamFlowerUsed = false;
    bool m_bTeaBrickUsed = false;
    bool m_bSleepingTeaTaken = false;
    bool m_bTeaClicked = false;
    // The red candle is set into the attic hatch (the attic's second search reads it).
    bool m_bRedCandleUsed = false;
    bool m_bBurningKindlingUsed = false;
    bool m_bCellarHandleTaken = false;
    bool m_bHatClicked = false;
    bool m_bKnifeClicked = false;
    bool m_bFanTaken = false;
    bool m_bKindleTaken = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // Opening a close-up keeps the hint off the room's pickables; closing lets it back.
    void OnZoomChanged(int k, bool open, bool animated) override;

private:
    void StoveClick(const std::string& target, const std::string& held);
    void HatchClick(const std::string& target, const std::string& held);
    void LockClick(int lock);
    void OldManClick(const std::string& held);
    // Flags of lock 0, 1, 2.
    bool& Lock(int lock);
    THouseLocks Locks() const { return {m_bLockOpened0, m_bLockOpened1, m_bLockOpened2}; }
    bool HasPickable(const std::string& widget) const;
    // The close-up's last thing is taken: it closes for good and its way in goes.
    void CloseForGood(int k, const char* zoomTarget);

    TTrailer& story_;
};
