/*
 * Runs the first location: the colonel's story, the vision of the cart, then the repair of the
 * cart and the ladder that open the ways onward. m_iCurState carries the story from 0 to 3, and
 * the flags after it record each repair. Clicks arrive in OnTargetObjectClick, which sets flags
 * and starts animations; their end handlers open what comes next, and RefreshSceneObjects redraws
 * the widgets from the flags. The tutorial runs alongside as an index into kTutorial, moved on by
 * the same clicks. Describe lists what is saved, and SetUp and LoadState mend what a save cannot
 * hold.
 */
#include "game/scenes/chapter1/Screen_01.h"

#include "engine/anim/AnimationContainer.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/menu/Menu.h"
#include "game/panels/Trailer.h"
#include "game/panels/TutorialWindow.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/gameplay/HintInterface.h"
#include "game/scenes/chapter1/Screen_02.h"
#include "game/scenes/chapter1/TutorialSteps.h"

#include <algorithm>
#include <string>

namespace {

// Scene numbers, as passed to LeaveTo, ProgressOf and the open-task questions.
const int kArrowBoard = 8, kCamp = 9, kHill = 45;

const char* const kColonelIn = "screen\\screen_01\\colonel_in.xml";
const char* const kColonelIdle = "screen\\screen_01\\colonel_idle.xml";
const char* const kDemonicCart = "screen\\screen_01\\demonic_cart.xml";
const char* const kLoopChest = "screen\\screen_01\\loop_chest.xml";
const char* const kLoopChest2 = "screen\\screen_01\\loop_chest2.xml";
const char* const kTelega = "screen\\screen_01\\telega.xml";
const char* const kUseWheel = "screen\\screen_01\\zoom_2\\use_wheel.xml";
const char* const kTelegaOut = "screen\\screen_01\\telega_out.xml";
const char* const kUseSlingshot = "screen\\screen_01\\use_slingshot.xml";
const char* const kClickPalkNiz = "screen\\screen_01\\zoom_1\\click_palk_niz.xml";
const char* const kClickLestnitsa0 = "screen\\screen_01\\zoom_1\\click_lestnitsa_0.xml";
const char* const kClickLestnitsa = "screen\\screen_01\\zoom_1\\click_lestnitsa.xml";
const char* const kUseWoodenBars = "screen\\screen_01\\zoom_1\\use_wooden_bars.xml";
const char* const kChestLoopZoom3 = "screen\\screen_01\\zoom_3\\z3_loop_after_start_sunduk.xml";
const char* const kBackgroundLoops[] = {
    "screen\\screen_01\\loop_after_start.xml",
    "screen\\screen_01\\loop_after_start1.xml",
    "screen\\screen_01\\zoom_1\\z1_loop_after_start.xml",
    "screen\\screen_01\\zoom_2\\z2_loop_after_start.xml",
    "screen\\screen_01\\zoom_2\\z2_loop_after_start_sunduk.xml",
};

// The demonic vision runs at five sixths of the normal speed.
const float kDemonicCartSpeed = 0.8333333f;
// Where the hint points to leave an open close-up.
const int kOutsideX = 100, kOutsideY = 270;

const int kMusicSearch = 4, kMusicTrailer = 6, kMusicMonster = 7;
const int kAmbienceSilent = 1, kAmbienceLocation = 5;
const int kSlingshotSound = 166;

// (target, text) in the order the player meets them.
const char* const kTutorial[][2] = {
    {"GAMEMENU_BookTarget",
     "When you discover something interesting, an entry is automatically made in your diary. Check the entries if you "
     "get lost or want to remember what you've discovered so far."},
    {"journal_exit1",
     "All important facts and events will be noted in your diary. Click on the scroll anytime you need to take a look "
     "at it. To close the scroll and play the game click anywhere outside of it."},
    {"wheel",
     "During your investigation, you'll solve puzzles and find useful tools along the way. Watch your cursor closely. "
     "Its shape will change to indicate interactive areas, tools to pick up and new places to explore."},
    {"wheel",
     "When the cursor changes to a hand, you can pick up an object and store to use it later. Click on the cart wheel."},
    {"Target_zoom_2",
     "Your cursor will change into a magnifying glass when there's something you can zoom in on. Try to click here..."},
    {"inventory_wheel", "Sometimes you'll find tools that will be stored in your inventory until you need to use "
                        "them. To use a tool, click on it in the inventory."},
    {"z2_Target_use_wheel", "Then move it to where you want to use it and click again."},
    {"Target_close_zoom", "To zoom out click anywhere outside the zoommed area."},
    {"", ""},
    {"Target_Screen_02", "When the cursor takes the shape of footsteps, you can move to another location. Just click "
                         "where you want to go..."},
};

// Does nothing when the manager or the widget is absent, so callers need not check for either.
void SetProperty(const char* widgetName, const char* property, const char* value) {
    if (hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidget(widgetName) : nullptr)
        widget->SetPropertyByName(property, value, 0);
}

} // namespace

TScreen_01::TScreen_01()
    : TLocationScene("01", 101, "screen\\Screen_01\\layout.xml"),
      trailer_(std::make_unique<TTrailer>(STATE_SCREEN_01, 1010, "screen\\Trailer_01_1", false)) {
    // Each close-up is handed the address of its open flag; the same flags are saved in Describe
    // and read by the hints.
    AddCloseUp({"screen\\Screen_01\\zoom_1\\layout.xml", "S01_ZOOM1_CLOSE", 168, 409, {}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_01\\zoom_2\\layout.xml", "S01_ZOOM2_CLOSE", 441, 413, {}, &m_bZoom2});
    AddCloseUp({"screen\\Screen_01\\zoom_3\\layout.xml", "S01_ZOOM3_CLOSE", 887, 471, {}, &m_bZoom3});
    // The row index is the step number that the code compares with m_iCurrentMessage, so inserting
    // or moving a row means changing those numbers too. The row without text skips the lookup and
    // stays empty.
    for (const auto& step : kTutorial)
        tutorialSteps.emplace_back(*step[1] ? Loc.GetMessage(SceneName().c_str(), step[1]) : std::string(), step[0]);
    UpdateOnceAfterLoad();
}

TScreen_01::~TScreen_01() = default;

// ---- entering ----

// A press on the colonel starts his story: the pointer over him is the action.
void TScreen_01::RegisterObjects() { AddTargetObject("Target_Colonel", 2); }

void TScreen_01::SetUp() {
    for (const char* loop : kBackgroundLoops)
        PlayLooping(loop);
    // Progress of the arrow board decides the chest's look: below 2 it still stirs in the
    // close-up, from 3 on its loop in the scene is stopped as well.
    const int board = ProgressOf(kArrowBoard);
    if (board < 2) {
        PlayLooping(kChestLoopZoom3);
    } else if (board >= 3) {
        StopAnimation(kLoopChest2);
    }
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    // State 0 is the first visit, before the colonel has come; the panel stays down until the
    // vision is over.
    if (m_iCurState == 0)
        app.mInventory.HidePanel();
    app.PlayAmbience(kAmbienceLocation);
    GrantTesterItem("Wooden Bars", "inventory_wooden_bars");
    GrantTesterItem("Wheel", "inventory_wheel");
    GrantTesterItem("Slingshot", "inventory_slingshot");
    if (app.mMenu && app.mTesters.IsSecondTester(app.mMenu->m_Login.GetPlayerName())) {
        app.AddTask("task_loc_01_demon_cart");
        app.AddTask("task_loc_02_code1_range_finder");
        app.AddTask("task_loc_02_archeologists_camp");
    }
    // A tutorial that was running when the scene was left gets its window back at the same step.
    if (m_bTutorialStarted)
        ShowTutorialStep();
    // Saved while the wheel's close-up was shrinking: the frame's wait for its end is gone.
    if (!m_bZoom2 && CartWaits())
        StartCartOut(nullptr);
}

// Chooses by story state: 0 brings the colonel in, 2 restarts an interrupted story, while 1 (he
// waits for a click) and 3 (story over) just get the normal music.
void TScreen_01::OnFadeInDone() {
    if (!gGameApp)
        return;
    if (m_iCurState == 0) {
        PlayOnce(kColonelIn, this, &TScreen_01::OnColonelInDone);
        m_iCurState = 1;
        gGameApp->PlayMusic(kMusicTrailer);
    } else if (m_iCurState == 2) {
        // Left during the colonel's story: it is told again.
        StartColonelStory();
    } else {
        gGameApp->PlayMusic(kMusicSearch);
    }
}

// ---- the story of the first visit ----

void TScreen_01::OnColonelInDone(void*) { PlayLooping(kColonelIdle); }

// Needs gGameApp to be set. The panel hidden here comes back at the end of the vision or with the
// answer to the tutorial question.
void TScreen_01::StartColonelStory() {
    trailer_->Start(hxMakeFunctor(this, &TScreen_01::OnColonelTrailerDone));
    gGameApp->mInventory.HidePanel();
    gGameApp->PlayMusic(kMusicTrailer);
}

void TScreen_01::OnColonelTrailerDone(void*) {
    // Set before the refresh, which hides the colonel's target from state 3 on.
    m_iCurState = 3;
    RefreshSceneObjects();
    StartDemonicCart(nullptr);
}

// Marks m_bDemonicCartPlayed as soon as the vision starts; m_bDemonicCartAnimPlayed follows at its
// end. Code that needs the finished vision, such as LoadState, must read the second one.
void TScreen_01::StartDemonicCart(void*) {
    if (gGameApp) {
        gGameApp->PlayAmbience(kAmbienceSilent);
        gGameApp->PlayMusic(kMusicMonster);
    }
    if (AnimationContainer* vision = FindAnimation(kDemonicCart))
        vision->speedFactor = kDemonicCartSpeed;
    PlayOnce(kDemonicCart, this, &TScreen_01::OnDemonicCartDone);
    m_bDemonicCartPlayed = true;
    RefreshSceneObjects();
}

// Opens the scene for play: until the vision ends, none of the targets below is registered and the
// wheel cannot be picked up. Describe names this same handler for the vision's play state.
void TScreen_01::OnDemonicCartDone(void*) {
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    app.PlayAmbience(kAmbienceLocation);
    app.PlayMusic(kMusicSearch);
    m_bDemonicCartAnimPlayed = true;
    app.AddTask("task_loc_01_demon_cart");
    AddTargetObject("z3_sunduk", 13);
    AddTargetObject("z2_Target_use_wheel", 2);
    AddTargetObject("z2_sunduk", 1);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("Target_zoom_3", 13);
    AddTargetObject("Target_use_slingshot", 2);
    AddTargetObject("z1_Target_use_wooden_bars", 1);
    AddTargetObject("z1_palk_niz", 1);
    PlayLooping(kLoopChest);
    ShowMessage("What was that?! An accident... Or somebody wants to threaten us?");
    AddPickableObject("wheel", "inventory_wheel", Loc.GetInventoryName("Wheel"), "Particle_wheel", true, false);
    // Difficulty 1 asks whether the tutorial is wanted, and the panel waits for the answer; at
    // other difficulties the panel comes at once and the tutorial window is disabled.
    if (CurrentDifficulty() == 1) {
        app.mDlgYN.Show(TDlgYN::kTutorial, Loc.GetMessage(SceneName().c_str(), "Main game elements will be shown to you."),
                        hxMakeFunctor(this, &TScreen_01::OnTutorialAccepted),
                        hxMakeFunctor(this, &TScreen_01::OnTutorialDeclined));
    } else {
        app.mInventory.ShowPanel();
        app.mTutorialWindow.m_bDisabled = true;
    }
    RefreshSceneObjects();
}

// ---- the tutorial ----

void TScreen_01::OnTutorialAccepted(void*) {
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    app.mInventory.ShowPanel();
    app.mTutorialWindow.m_bDisabled = false;
    // The step is raised and the tutorial marked as started before the window is shown, since
    // ShowTutorialStep reads the index and NextTutorialStep refuses to move without the mark.
    ++m_iCurrentMessage;
    m_bTutorialStarted = true;
    ShowTutorialStep();
    hxRegisterCallback::Run("OnOBJSELMenuButtonClick", nullptr); // lights the objective label when there is a text
    app.mInventory.RaiseHud(false);
}

void TScreen_01::OnTutorialDeclined(void*) {
    if (!gGameApp)
        return;
    gGameApp->mInventory.ShowPanel();
    gGameApp->mTutorialWindow.m_bDisabled = true;
    RefreshSceneObjects();
}

void TScreen_01::ShowTutorialStep() { ShowTutorialStepOf(tutorialSteps, m_iCurrentMessage); }

// Does nothing when no tutorial is running, so the click and end handlers can call it without
// asking first.
void TScreen_01::NextTutorialStep() {
    if (!m_bTutorialStarted)
        return;
    ++m_iCurrentMessage;
    ShowTutorialStep();
}

// Moves on only from the expected step, so using the journal again later in the tutorial cannot
// throw the player back or ahead.
void TScreen_01::AdvanceJournalTutorial(int from, int to) {
    if (!m_bTutorialStarted || m_iCurrentMessage != from)
        return;
    m_iCurrentMessage = to;
    ShowTutorialStep();
}

bool TScreen_01::MouseDown(int x, int y, int button, int clicks) {
    // The journal's and the close-up's steps go at any press; the step stays.
    if (m_iCurrentMessage == 7 || m_iCurrentMessage == 1)
        CloseTutorialWindow();
    return TLocationScene::MouseDown(x, y, button, clicks);
}

void TScreen_01::UpdateScene() {
    // The trailer and the tutorial stand still while another game state is in front.
    if (!gGameApp || gGameApp->GetState() != STATE_SCREEN_01)
        return;
    trailer_->Update();
    UpdateTutorial();
}

// Follows the wheel between inventory and hand: taking it moves step 5 to 6, and putting it back
// returns 6 to 5, so the text matches what the player has to do next.
void TScreen_01::UpdateTutorial() {
    GameApp& app = *gGameApp;
    TTutorialWindow& window = app.mTutorialWindow;
    if (m_iCurrentMessage == 5) {
        if (window.m_bDisabled)
            return;
        // The inventory stays up while the player is asked to take the wheel from it.
        app.mInventory.RaiseHud(false);
    }
    // The wheel test matters once the wheel is fitted: the hand is then empty at step 6, and
    // without it the code below would fall back to step 5 and OnUseWheelDone would miss its step.
    if (window.m_bDisabled || m_bWheelSet)
        return;
    if (m_iCurrentMessage == 5 && HeldItemName() == "inventory_wheel") {
        CloseTutorialWindow();
        NextTutorialStep();
    } else if (m_iCurrentMessage == 6 && NothingHeld()) {
        hxWidget* wheel = g_pHxManager ? g_pHxManager->FindWidgetIfAny("inventory_wheel") : nullptr;
        // While the wheel is still flying back to the inventory the step waits; the text for step
        // 5 points at that widget.
        if (!wheel || !app.mInventory.IsWidgetFlying(wheel)) {
            m_iCurrentMessage = 5;
            CloseTutorialWindow();
            ShowTutorialStep();
        }
    }
}

// ---- the click script ----

void TScreen_01::UseHeldItem(const char* item) {
    if (!gGameApp)
        return;
    gGameApp->mCursor.AttachWidget(nullptr, 0, true);
    gGameApp->mInventory.RemoveItem(item);
}

// One branch for each target. An empty hand mostly earns an explanation, the right item does the
// work, and a wrong item is passed over in silence.
void TScreen_01::OnTargetObjectClick(const std::string& target) {
    if (target == "z2_Target_use_wheel") {
        if (NothingHeld()) {
            ShowMessage("I'd better put a wheel back to the cart and move it aside to clear the path.");
        } else if (HeldItemName() == "inventory_wheel") {
            // Set at the click and not at the end of the animation, so that the refresh below
            // hides the way into the close-up and UpdateTutorial stops watching the hand at once.
            m_bWheelSet = true;
            PlayOnce(kTelega);
            PlayOnce(kUseWheel, this, &TScreen_01::OnUseWheelDone);
            UseHeldItem("inventory_wheel");
            RefreshSceneObjects();
        }
    } else if (target == "z2_sunduk") {
        ShowMessage("Archeologist's chest is locked, but... it moves! I wonder what's inside it? I am afraid to open it "
                    "now. I'd better move out the cart and then look inside the chest.");
    } else if (target == "z3_sunduk") {
        OpenZoom3(false, true);
        LeaveTo(kArrowBoard);
    } else if (target == "Target_Screen_02") {
        if (m_bWheelSet) {
            // Leaves the last step, 9, for 10, which is past the table; Describe allows that
            // value.
            NextTutorialStep();
            LeaveTo(kCamp, target);
        } else {
            ShowMessage("The cart blocks my way to the excavation camp. Maybe it is possible to fix it and move aside.");
        }
    } else if (target == "Target_Screen_20" || target == "z1_Target_Screen_20") {
        OpenZoom1(false, false);
        LeaveTo(kHill, target);
    } else if (target == "Target_zoom_1" || target == "Target_zoom_2" || target == "Target_zoom_3") {
        // No close-up opens while the cart rolls out.
        if (IsPlaying(kTelegaOut))
            return;
        if (target == "Target_zoom_1") {
            OpenZoom1(true, true);
        } else if (target == "Target_zoom_2") {
            // Moves from "click here" to the step about the inventory before the close-up opens.
            if (m_iCurrentMessage == 4)
                NextTutorialStep();
            OpenZoom2(true, true);
        } else {
            OpenZoom3(true, true);
        }
    } else if (target == "z1_palk_niz") {
        // The low bar and the wooden bars may be done in either order; whichever comes second
        // finds the other's flag set and opens the way to the hill.
        m_bLowBarFixed = true;
        PlayOnce(kClickPalkNiz);
        if (m_bWoodenBarsUsed)
            OpenWayToHill();
        RefreshSceneObjects();
    } else if (target == "z1_Target_use_wooden_bars") {
        const bool bars = HeldItemName() == "inventory_wooden_bars";
        if (!bars && !NothingHeld())
            return;
        // Three stages share this target: the first click only plays the look at the ladder, later
        // ones with an empty hand explain what is missing, and later ones with the bars repair it.
        if (!m_bWoodenBarsClicked) {
            // The first look at the ladder; bars already in the hand are not used yet.
            if (bars && gGameApp)
                gGameApp->mCursor.NoteClickHandled();
            PlayOnce(kClickLestnitsa0);
            m_bWoodenBarsClicked = true;
        } else if (!bars) {
            PlayOnce(kClickLestnitsa);
            ShowMessage("The ladder is broken - I'd better find some new wooden bars to fix it.");
        } else {
            // Marks the bars as spent at the click; the repaired picture waits for
            // m_bWoodenBarsPlayed, set when the animation ends.
            m_bWoodenBarsUsed = true;
            PlayOnce(kUseWoodenBars, this, &TScreen_01::OnWoodenBarsDone);
            UseHeldItem("inventory_wooden_bars");
            if (m_bLowBarFixed)
                OpenWayToHill();
        }
    } else if (target == "Target_use_slingshot") {
        if (NothingHeld()) {
            ShowMessage("This teapot is too high. I wonder who could have thrown it on a top of the tree? I'd better "
                        "sling it down.");
        } else if (HeldItemName() == "inventory_slingshot") {
            if (gGameApp)
                gGameApp->mSoundBank.Play(kSlingshotSound, false);
            // The target goes first, so a second click cannot fire again; the teapot becomes an
            // object to pick up in its place.
            RemoveTargetObject("Target_use_slingshot");
            m_bSlingshotUsed = true;
            PlayOnce(kUseSlingshot);
            UseHeldItem("inventory_slingshot");
            AddPickableObject("teapot", "inventory_empty_teapot", Loc.GetInventoryName("Empty Teapot"),
                              "Particle_use_slingshot", true, false);
            RefreshSceneObjects();
        }
    } else if (target == "Target_Colonel") {
        StopAnimation(kColonelIdle);
        // Set before the story starts, so that leaving in the middle makes OnFadeInDone tell it
        // again.
        m_iCurState = 2;
        RemoveTargetObject("Target_Colonel");
        StartColonelStory();
    }
}

// Runs when both ladder repairs are done. It registers the way up in the scene and in the
// close-up, and retires the close-up's own entrance.
void TScreen_01::OpenWayToHill() {
    m_bScr20Opened = true;
    AddTargetObject("z1_Target_Screen_20", 6);
    AddTargetObject("Target_Screen_20", 6);
    RetireTarget("Target_zoom_1");
    RefreshSceneObjects();
}

// ---- end handlers ----

void TScreen_01::OnUseWheelDone(void*) {
    // There are two ways on from here. In the tutorial, step 7 asks the player to close the
    // close-up, and OpenZoom then starts the cart; otherwise the frame closes by itself and starts
    // the cart through its callback.
    if (m_iCurrentMessage == 6 && m_bTutorialStarted) {
        // The tutorial closes the close-up with the player.
        m_iCurrentMessage = 7;
        ShowTutorialStep();
    } else if (TZoomScreenFrame* frame = FrameOf(kZoomWheel)) {
        // The callback has to be in place before StartClose, and while it waits CartWaits answers
        // false, so the cart is not started a second time.
        frame->onClosed.reset(hxMakeFunctor(this, &TScreen_01::StartCartOut));
        frame->StartClose(); // it closes through "S01_ZOOM2_CLOSE"
    }
    RetireTarget("Target_zoom_2");
}

void TScreen_01::StartCartOut(void*) {
    PlayOnce(kTelegaOut, this, &TScreen_01::OnCartOutDone);
    // Run from the frame's hide, the waiting call is already taken; otherwise it goes.
    if (TZoomScreenFrame* frame = FrameOf(kZoomWheel))
        frame->onClosed.reset();
}

void TScreen_01::OnCartOutDone(void*) {
    // This registration doubles as the record that the cart is out of the way: CartRolledAside
    // looks for it and there is no flag of its own.
    AddTargetObject("Target_Screen_02", 6);
    NextTutorialStep();
    PlayLooping(kLoopChest2);
}

bool TScreen_01::CartRolledAside() const {
    return std::any_of(targetObjects.begin(), targetObjects.end(),
                       [](const TTargetObject& target) { return target.widgetName == "Target_Screen_02"; });
}

// True when the wheel is fitted but nothing is left that would move the cart: it has not rolled
// out, neither animation is running and no callback waits on the frame. SetUp and OpenZoom use it
// to start the cart after a load has lost that callback.
bool TScreen_01::CartWaits() const {
    if (!m_bWheelSet || CartRolledAside() || IsPlaying(kTelegaOut) || IsPlaying(kUseWheel))
        return false;
    const TZoomScreenFrame* frame = FrameOf(kZoomWheel);
    return !(frame && frame->onClosed);
}

void TScreen_01::OnWoodenBarsDone(void*) {
    // From here on the refresh shows the fully repaired ladder, frame 2.
    m_bWoodenBarsPlayed = true;
    RefreshSceneObjects();
}

// ---- pickables ----

void TScreen_01::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "wheel") {
        // Lasting record of the pick-up; HasOpenTask counts the wheel as open work until it is
        // set.
        m_bWheelTaken = true;
        NextTutorialStep();
    } else if (pickable.widgetName == "teapot") {
        m_bTeapotTaken = true;
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_01::OnPickableObjectMouseEnter(hxWidget* sender) {
    // Pointing at the wheel turns step 2, about the cursor, into step 3, about picking up; both
    // steps belong to the same widget.
    if (sender && std::string(sender->GetName()) == "wheel" && m_iCurrentMessage == 2 && m_bTutorialStarted) {
        m_iCurrentMessage = 3;
        ShowTutorialStep();
    }
    TLocationScene::OnPickableObjectMouseEnter(sender);
}

// ---- the close-ups ----

bool TScreen_01::OpenZoom(int k, bool open, bool animated) {
    // The wheel is being fitted: close-up 2 stays.
    if (k == kZoomWheel && !open && IsPlaying(kUseWheel))
        return false;
    // When the base class refuses, no message, tutorial step or cart may follow.
    if (!TLocationScene::OpenZoom(k, open, animated))
        return false;
    // The tutorial's step 7 closes it with the player; a close-up saved during its
    // flourish and restored open lets the cart go when the player closes it.
    const bool step7 = m_iCurrentMessage == 7;
    if (k == kZoomWheel && !open && (step7 || CartWaits())) {
        // step7 was read before this change to 8, so the cart still starts below; its end handler
        // then moves the tutorial from 8 to 9.
        if (step7 && m_bTutorialStarted) {
            m_iCurrentMessage = 8; // a step without text: the window closes
            ShowTutorialStep();
        }
        StartCartOut(nullptr);
    }
    // The flag is saved, so this remark comes once in a game, unlike the one for the chest, which
    // comes at each opening.
    if (k == kZoomWheel && open && !m_bZoom2OnceOpened) {
        ShowMessage("What was that?! An accident or somebody wants to threaten us?");
        m_bZoom2OnceOpened = true;
    }
    if (k == kZoomChest && open)
        ShowMessage("Let's examine this strange chest. I think something important is locked in it.");
    return true;
}

// ---- widgets ----

void TScreen_01::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    // Sparkles over the close-ups belong to difficulty 1; the targets under them do not depend on
    // it.
    const bool sparkles = CurrentDifficulty() == 1;
    const bool cartFree = m_bDemonicCartPlayed && m_bWheelSet;
    const int board = ProgressOf(kArrowBoard);
    SetVisible("Particle_zoom_1", sparkles && !m_bScr20Opened);
    SetVisible("Particle_zoom_2", sparkles && m_bDemonicCartPlayed && !m_bWheelSet);
    SetVisible("Particle_zoom_3", sparkles && cartFree && board < 3);
    SetVisible("Target_zoom_2", m_bDemonicCartPlayed && !m_bWheelSet);
    SetVisible("Target_zoom_3", cartFree && board < 3);
    // The way up to the hill shows once the ladder leads there; the close-up's own only
    // while the close-up is open.
    SetVisible("Target_Screen_20", m_bScr20Opened);
    SetVisible("z1_Target_Screen_20", m_bScr20Opened && m_bZoom1);
    // The finished repair wins over the low bar: fixing just the bar shows frame 1, and the end of
    // the bars' animation shows 2 whether or not the bar was fixed.
    SetProperty("lestnitsa", "TileAnimFrameIndex", m_bWoodenBarsPlayed ? "2" : m_bLowBarFixed ? "1" : "0");
    SetProperty("sunduk2", "TileAnimFrameIndex", board >= 2 ? "1" : "0");
    if (board >= 2)
        SetVisible("sunduk2_light", false);
    SetProperty("z3_sunduk", "TileAnimFrameIndex", board >= 2 ? "1" : "0");
    SetVisible("z3_sunduk_glow", board < 2 && m_bZoom3);
    SetVisible("Target_Colonel", m_iCurState < 3);
    // The lantern seen from here follows the camp's own flags. If the camp scene is not there, the
    // lit lantern and its light are hidden and lantern2 is shown.
    auto* camp = dynamic_cast<TScreen_02*>(gGameApp ? gGameApp->GetScene(kCamp) : nullptr);
    const bool lanternTaken = camp && camp->m_bLatternTaken;
    SetVisible("lantern1", camp && camp->m_bLighterUsed && !lanternTaken);
    SetVisible("lantern_light", camp && camp->m_bLighterUsed && !lanternTaken);
    SetVisible("lantern2", !lanternTaken);
}

// ---- the saved state ----

void TScreen_01::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bTutorialStarted", m_bTutorialStarted);
    save.Bool("m_bWoodenBarsClicked", m_bWoodenBarsClicked);
    save.Bool("m_bZoom2OnceOpened", m_bZoom2OnceOpened);
    save.Bool("m_bWheelSet", m_bWheelSet);
    save.Bool("m_bWoodenBarsUsed", m_bWoodenBarsUsed);
    save.Bool("m_bLowBarFixed", m_bLowBarFixed);
    save.Bool("m_bDemonicCartPlayed", m_bDemonicCartPlayed);
    save.Bool("m_bSlingshotUsed", m_bSlingshotUsed);
    save.Bool("m_bScr20Opened", m_bScr20Opened);
    save.Bool("m_bWheelTaken", m_bWheelTaken);
    save.Bool("m_bTeapotTaken", m_bTeapotTaken);
    save.Bool("m_bWoodenBarsPlayed", m_bWoodenBarsPlayed);
    save.Bool("m_bDemonicCartAnimPlayed", m_bDemonicCartAnimPlayed);
    // The upper bound is the number of steps, one past the last index, because walking to the camp
    // raises step 9 to 10.
    save.Int("m_iCurrentMessage", m_iCurrentMessage, -1, int(tutorialSteps.size()));
    // An animation whose end moves the game on is listed with its handler, the same one given to
    // PlayOnce; one without consequences goes without.
    save.PlayState("telega_out", kTelegaOut, this, &TScreen_01::OnCartOutDone);
    save.PlayState("loop_chest", kLoopChest);
    save.PlayState("loop_chest2", kLoopChest2);
    save.PlayState("demonic_cart", kDemonicCart, this, &TScreen_01::OnDemonicCartDone);
    save.PlayState("use_slingshot", kUseSlingshot);
    save.PlayState("use_wheel", kUseWheel, this, &TScreen_01::OnUseWheelDone);
    save.PlayState("click_palk_niz", kClickPalkNiz);
    save.PlayState("click_lestnitsa_0", kClickLestnitsa0);
    save.PlayState("click_lestnitsa", kClickLestnitsa);
    save.PlayState("use_wooden_bars", kUseWoodenBars, this, &TScreen_01::OnWoodenBarsDone);
    // Once the story is over the colonel is gone for good.
    if (save.GetPass() != TSceneSave::Pass::ReadPlayStates || m_iCurState < 3) {
        // Skipped only in the pass that reads play states, and only once the story is over; the
        // other passes go through both entries in any state.
        save.PlayState("colonel_in", kColonelIn, this, &TScreen_01::OnColonelInDone);
        save.PlayState("colonel_idle", kColonelIdle);
    }
}

void TScreen_01::LoadState(bool stateOnly) {
    // The base class goes first, since the pictures below are chosen by the flags it loads.
    TLocationScene::LoadState(stateOnly);
    if (stateOnly)
        return;
    if (m_bDemonicCartAnimPlayed)
        RemovePicture("01_Monster");
    // The cart stands as the flags say: the vision, restored after the way out, shakes it
    // back into the middle.
    if (m_bWheelSet)
        ShowLastFrame(kTelega);
    // Comes after the wheel's pose so that the rolled-out pose is the one left standing.
    if (CartRolledAside())
        ShowLastFrame(kTelegaOut);
}

// ---- hints ----

bool TScreen_01::MakeHint() {
    if (m_iCurState < 3)
        return false;
    // Used when an open close-up has nothing more to do: it points beside the frame, where a click
    // closes it.
    auto outside = [this] {
        if (THintInterface* hints = Hint())
            hints->HintAt(kOutsideX, kOutsideY, 0);
        return false;
    };
    if (m_bZoom1) {
        if (!m_bWoodenBarsClicked) {
            HintAtWidget("z1_Target_use_wooden_bars");
            return true;
        }
        if (!m_bLowBarFixed) {
            HintAtWidget("z1_palk_niz");
            return true;
        }
        // The bars are suggested only if the player has them; without them the hint leads out of
        // the close-up.
        if (!m_bWoodenBarsUsed && Carries("inventory_wooden_bars")) {
            ShowMessage("The wooden bars should be used here...");
            HintAtWidget("z1_Target_use_wooden_bars");
            return true;
        }
        return outside();
    }
    if (m_bZoom2) {
        if (m_bWheelSet || !Carries("inventory_wheel"))
            return outside();
        ShowMessage("The wheel should be used here...");
        HintAtWidget("z2_Target_use_wheel");
        return true;
    }
    if (m_bZoom3) {
        if (!HasOpenTaskFromHere(kArrowBoard))
            return outside();
        HintAtWidget("z3_sunduk");
        return true;
    }
    if (HintPickableObject())
        return true;
    if (!m_bSlingshotUsed && Carries("inventory_slingshot")) {
        ShowMessage("The slingshot should be used here...");
        HintAtWidget("Target_use_slingshot");
        return true;
    }
    // Toward where work is left; the hint is not used up.
    const bool cartFree = m_bDemonicCartPlayed && m_bWheelSet;
    // The order is a priority: the wheel, the ladder, then the chest, the camp and the hill, each
    // of these three only if it still has open work.
    if (!m_bWheelSet && Carries("inventory_wheel"))
        HintAtWidget("Target_zoom_2");
    else if (!m_bWoodenBarsClicked || !m_bLowBarFixed || (!m_bWoodenBarsUsed && Carries("inventory_wooden_bars")))
        HintAtWidget("Target_zoom_1");
    else if (cartFree && HasOpenTaskFromHere(kArrowBoard))
        HintAtWidget("Target_zoom_3");
    else if (HasOpenTaskFromHere(kCamp))
        HintAtWidget("Target_Screen_02");
    else if (m_bScr20Opened && HasOpenTaskFromHere(kHill))
        HintAtWidget("Target_Screen_20");
    return false;
}

// Says whether work is left here or in a scene reached from here. The visited list ends the search
// when neighbouring scenes ask each other in a circle.
bool TScreen_01::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // Work that needs an item counts only while the item is carried; the first look at the ladder
    // and the low bar need none and count until done.
    if (!m_bWheelTaken || (!m_bSlingshotUsed && Carries("inventory_slingshot")) ||
        (m_bSlingshotUsed && !m_bTeapotTaken) || (!m_bWheelSet && Carries("inventory_wheel")) ||
        !m_bWoodenBarsClicked || !m_bLowBarFixed ||
        (m_bLowBarFixed && !m_bWoodenBarsUsed && Carries("inventory_wooden_bars")))
        return true;
    const bool cartFree = m_bDemonicCartPlayed && m_bWheelSet;
    // Reached when nothing is left in this scene itself; the hill and the arrow board are asked
    // only if their ways are open.
    return HasOpenTaskIn(kCamp, visited) || (m_bScr20Opened && HasOpenTaskIn(kHill, visited)) ||
           (cartFree && HasOpenTaskIn(kArrowBoard, visited));
}
