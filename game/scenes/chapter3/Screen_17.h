#pragma once
// The abandoned village, game state 40, beyond the swamp's fallen tree. Close-up 1 is the
// well: its winch handle lies by it; put on and turned, the bucket comes up until it
// sticks in the roots, and the finished boat hook grapples the horn out. Close-up 2 is a
// pole: the pliers pull an old nail, freeing a hook and a nail; the hook and the nail are
// set and the hammer drives the nail in, making the boat hook. The horn frightens away the
// dog before the old man's door (close-up 3): four clicks on its catch bring down rusty
// nippers, which cut its wire, and a crystal shown to the old man opens it, on into his
// house (state 41).
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter3/VillageRules.h"

#include <string>
#include <vector>

class TScreen_17 : public TLocationScene {
public:
    TScreen_17();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(2, open, animated); }

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Animation ends: the hammer's last blow, the old man opening his door.
    void OnBoatHookMade(void* sender);
    void OnDoorOpened(void* sender);

    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bZoom3 = false;
    bool m_bHookSet = false;
    bool m_bNailSet = false;
    bool m_bBoatHookTaken = false;
    bool m_bNippersUsed = false;
    bool m_bHammerUsed = false;
    bool m_bScr18Opened = false; // the way into the old man's house
    int m_iClickOnDoor = 0;      // clicks on the catch, 0 to 4
    bool m_bRustyNippersUsed = false;
    bool m_bCrystalShardUsed = false;
    bool m_bPliersTaken = false;
    bool m_bHornUsed = false;
    bool m_bRuchkaUsed = false;
    bool m_bWellGoUpPlayed = false;
    bool m_bBoatHookUsed = false;
    bool m_bHornTaken = false;
    bool m_bCuttingPliersTaken = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void UpdateScene() override;
    void Describe(TSceneSave& save) override;

private:
    TVillageProgress Progress() const;
    bool HasPickable(const std::string& widget) const;
    // Something the click script takes onto the pointer; it flies home when nothing takes it.
    static void TakeInHand(const char* widget);
    void ClickWinch(const std::string& held);
    void ClickWell(const std::string& held);
    void ClickHammerPlace(const std::string& held);
    void PressCatch();
    void ClickOldMan(const std::string& held);
    void ClickDog(const std::string& held);
    bool CloseUpHint();
    // Says the hint's text and points at the widget (then at the second one); the hint is
    // used up.
    bool Point(const char* message, const char* widget, const char* then = nullptr);
};
