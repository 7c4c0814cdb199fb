#pragma once
// The first location, game state 7: the cart without its wheel on the way to the camp,
// the chest in it, the big tree with the teapot in its top and the broken ladder to the
// hill. On the first visit the colonel walks in and tells his story, the demonic cart
// passes, and at difficulty 1 the player is offered the ten-step tutorial of the
// interface, played on this location.
#include "game/gameplay/LocationScene.h"
#include "game/panels/InGameMenuListener.h"
#include "game/scenes/chapter1/TutorialSteps.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TTrailer;

class TScreen_01 : public TLocationScene, public TJournalTutorial {
public:
    TScreen_01();
    ~TScreen_01() override;

    // ---- the screen ----
    // The tutorial's hook (steps 1 and 7 hide the window), then the inventory.
    bool MouseDown(int x, int y, int button, int clicks) override;
    // The colonel comes, his story starts again, or the location's music.
    void OnFadeInDone() override;

    // ---- the scene base ----
    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnPickableObjectMouseEnter(hxWidget* sender) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // ---- the close-ups: 1 the ladder, 2 the cart's axle, 3 the chest ----
    bool OpenZoom(int k, bool open, bool animated) override;
    void OpenZoom1(bool open, bool animated) { OpenZoom(kZoomLadder, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(kZoomWheel, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(kZoomChest, open, animated); }

    // ---- the tutorial ----
    // Shows step m_iCurrentMessage, or closes the window when there is none to show.
    void ShowTutorialStep();
    // The next step, when the tutorial runs.
    void NextTutorialStep();
    // The journal's steps: from -> to when the tutorial runs and shows step from.
    void AdvanceJournalTutorial(int from, int to) override;

    // The members of the save element, in its order.
    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bZoom3 = false;
    bool m_bTutorialStarted = false; // other scenes and the journal read it
    bool m_bWoodenBarsClicked = false;
    bool m_bZoom2OnceOpened = false;
    bool m_bWheelSet = false;
    bool m_bWoodenBarsUsed = false;
    bool m_bLowBarFixed = false;
    bool m_bDemonicCartPlayed = false;
    bool m_bSlingshotUsed = false;
    bool m_bScr20Opened = false;
    bool m_bWheelTaken = false;
    bool m_bTeapotTaken = false;
    bool m_bWoodenBarsPlayed = false;
    bool m_bDemonicCartAnimPlayed = false;
    // The tutorial step shown; -1 before it is accepted, 10 once it is over.
    int m_iCurrentMessage = -1;

    // The tutorial's steps: the widget its arrow points at, and the text (in the language
    // of the scene's construction).
    TTutorialSteps tutorialSteps;

    static constexpr int kZoomLadder = 0, kZoomWheel = 1, kZoomChest = 2;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;

private:
    // The story of the first visit.
    void OnColonelInDone(void* sender);
    void OnColonelTrailerDone(void* sender);
    void StartColonelStory();
    void StartDemonicCart(void* sender);
    void OnDemonicCartDone(void* sender);
    void OnTutorialAccepted(void* sender);
    void OnTutorialDeclined(void* sender);
    // The cart.
    void OnUseWheelDone(void* sender);
    void StartCartOut(void* sender);
    void OnCartOutDone(void* sender);
    // The cart's way out has ended: the way to the camp is a target.
    bool CartRolledAside() const;
    // The wheel is on, but the cart neither rolled nor rolls, and no close-up's end waits
    // to start it.
    bool CartWaits() const;
    // The ladder.
    void OnWoodenBarsDone(void* sender);
    void OpenWayToHill();
    // The held item was used here: let go, and gone from the inventory.
    void UseHeldItem(const char* item);
    // Steps 5 and 6: the wheel taken into the hand from the inventory, or let go.
    void UpdateTutorial();

    std::unique_ptr<TTrailer> trailer_;
};
