/*
 * Runs the station yard, where an outhouse, a leaking pipe and a locomotive's cab are worked
 * through in close-ups until the train can be started. OnTargetObjectClick sorts clicks by the
 * prefix of the target's name and hands them to one method per close-up, which checks the held
 * item against the flags. The close-ups depend on one another: the outhouse gives the oiler for
 * both pipe and lever, the cab gives the clamp for the pipe, and the fire needs the pipe's water.
 * The train itself is started in another scene, whose progress word is read here; the yard reacts
 * at its next fade-in. Flags drive the pictures, the hints and the save alike.
 */
#include "game/scenes/chapter2/Screen_12.h"

#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "game/scenes/StoryScenes.h"

namespace {

const char* const kOpenDoor = "screen\\Screen_12\\zoom_1\\z1_open_door.xml";
const char* const kGazette = "screen\\Screen_12\\zoom_1\\z1_gazette.xml";
const char* const kClickDoor = "screen\\Screen_12\\zoom_1\\z1_click_door.xml";
const char* const kUseMetalSaw = "screen\\Screen_12\\zoom_1\\z1_use_metal-working_saw.xml";
const char* const kOpenCabinet = "screen\\Screen_12\\zoom_1\\z1_open.xml";
const char* const kManualOver = "screen\\Screen_12\\zoom_1\\z1_instructions_for_train_over.xml";
const char* const kManualBack = "screen\\Screen_12\\zoom_1\\z1_instructions_for_train_back.xml";
const char* const kPipeOiler = "screen\\Screen_12\\zoom_2\\z2_use_oiler.xml";
const char* const kPipeClamp = "screen\\Screen_12\\zoom_2\\z2_use_clamp.xml";
const char* const kPipeCloth = "screen\\Screen_12\\zoom_2\\z2_use_cloth_wrapping.xml";
const char* const kStartWater = "screen\\Screen_12\\zoom_2\\z2_startwater.xml";
const char* const kSpray = "screen\\Screen_12\\zoom_2\\z2_water_psh-psh.xml";
const char* const kSkeleton = "screen\\Screen_12\\zoom_3\\z3_click_skeleton.xml";
const char* const kUseCoal = "screen\\Screen_12\\zoom_3\\z3_use_coal.xml";
const char* const kLeverRusty = "screen\\Screen_12\\zoom_3\\z3_click_ruchk_rust.xml";
const char* const kLeverMoves = "screen\\Screen_12\\zoom_3\\z3_click_ruchk.xml";
const char* const kStartFire = "screen\\Screen_12\\zoom_3\\z3_startfire.xml";
const char* const kLeverOiler = "screen\\Screen_12\\zoom_3\\z3_use_oiler.xml";
const char* const kHandle = "screen\\Screen_12\\zoom_3\\z3_tutu_handle.xml";
const char* const kHandleFixed = "screen\\Screen_12\\zoom_3\\z3_tutu_fixate.xml";
const char* const kCabLoop = "screen\\Screen_12\\zoom_3\\z3_loop_all.xml";
const char* const kSmokeClamp = "screen\\Screen_12\\zoom_3\\z3_smoke_clamp.xml";
const char* const kTrainGo = "screen\\Screen_12\\train_go.xml";
const char* const kSwitch = "screen\\Screen_12\\perevedistrelki.xml";
const char* const kYardLoop = "screen\\screen_12\\loop_after_start.xml";

// The coal and the yoke are won on the road, while the lifting jack the road needs lies in the
// outhouse here, so the player has to go back and forth between the two scenes.
const char* const kMetalSaw = "inventory_metal-working_saw";
const char* const kOiler = "inventory_oiler";
const char* const kClamp = "inventory_clamp";
const char* const kCloth = "inventory_cloth_wrapping";
const char* const kCoal = "inventory_coal";
const char* const kYoke = "inventory_weighty_yoke";
// One name for the lever through both its stages, first taking the oiler and then being pulled;
// CabClick tells the stages apart by the held item and the flags.
const char* const kLever = "z3_Target_use_oiler_click_richag";
const char* const kValve = "z2_valve";

// Positions in the order of the constructor's AddCloseUp calls; StartClose is given these numbers,
// so the two must stay in step.
const int kZoomOuthouse = 0, kZoomPipe = 1, kZoomCab [[maybe_unused]] = 2;
const int kOwnState = 30, kRoadState = 29;

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned. "z1_door" with "z1_" gives 0 and true; "clock" gives npos and false.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

// The member story_ holds what AddStory returned: StoryLayoutsAtEntry asks it for its layout and
// OnFadeInDone starts it. The close-ups get the addresses of the zoom flags, as on the road.
TScreen_12::TScreen_12()
    : TLocationScene(StoryScene(kOwnState), "screen\\Screen_12\\layout.xml"),
      story_(AddStory(kOwnState, 1120, "screen\\Trailer_12_1")) {
    AddCloseUp({"screen\\Screen_12\\zoom_1\\layout.xml", "", 283, 469,
                {"z1_saw_handle", "z1_lifting_jack", "z1_hammer", "z1_oiler"}, &m_bZoom1});
    // The empty list says that nothing is picked up at the pipe; items are only used there.
    AddCloseUp({"screen\\Screen_12\\zoom_2\\layout.xml", "", 531, 249, {}, &m_bZoom2});
    AddCloseUp({"screen\\Screen_12\\zoom_3\\layout.xml", "", 531, 508, {"z3_clamp"}, &m_bZoom3});
    // 0 until the first visit's sequence has ended, then 1.
    HoldProgressIn(0, 1);
}

// ---- entering ----

void TScreen_12::RegisterObjects() {
    // The targets of a new game. The door, the gazette, the way to the control panel and the steam
    // handle are missing on purpose of order: the step before adds each of them.
    const std::pair<const char*, int> targets[] = {
        {"Target_Back", 5},
        {"Target_zoom_1", 13},
        {"Target_zoom_2", 13},
        {"Target_zoom_3", 13},
        {"Target_Screen_22", 6},
        {"Target_Screen_12_h1", 13},
        {"Target_perevedistrelki", 14},
        {"clock", 1},
        {"z1_Target_use_metal-working_saw", 2},
        {"z1_tumbochk", 14},
        {"z1_instructions_for_train", 13},
        {"z1_instructions", 14},
        {"z2_Target_use_all", 2},
        {kValve, 14},
        {"z3_ani_skeleton", 14},
        {"z3_Target_use_coal", 2},
        {kLever, 2},
    };
    for (const auto& [name, kind] : targets)
        AddTargetObject(name, kind);
    // The clamp can be taken from the beginning. The outhouse's four tools are registered later,
    // in OuthouseClick, when the thing that hides them is opened.
    AddPickableObject("z3_clamp", kClamp, Loc.GetInventoryName("Clamp"), "z3_Particle_clamp", true, false);
}

// The answer comes from the progress word of the puzzle's own state, so it holds as soon as that
// word is 2 or more, before the yard has shown the train moving. m_bTrainGoPlayed records the
// latter.
bool TScreen_12::TrainStarted() { return ProgressOf(kYardPuzzleState) >= 2; }

// Once the train has been started the cab has no more use. It is closed without animation if the
// save had it open, and its target is retired in either case.
void TScreen_12::AfterLoadState() {
    TLocationScene::AfterLoadState();
    if (!TrainStarted())
        return;
    // Only an open cab is closed: closing it while another close-up is open would hide
    // that one's frame.
    if (m_bZoom3)
        OpenZoom3(false, false);
    RetireTarget("Target_zoom_3");
}

void TScreen_12::LoadState(bool stateOnly) {
    TLocationScene::LoadState(stateOnly);
    if (!stateOnly)
        RefreshSceneObjects();
}

// The usual music and ambience of the yard. On the first visit OnFadeInDone replaces them for the
// sequence, and OnTrailerDone sets the same pair again; a change here belongs there too.
void TScreen_12::SetUp() {
    GrantTesterItem("Metal Working Saw", kMetalSaw);
    GrantTesterItem("Oiler", kOiler);
    GrantTesterItem("Clamp", kClamp);
    GrantTesterItem("Cloth Wrapping", kCloth);
    GrantTesterItem("Coal", kCoal);
    GrantTesterItem("Weighty Yoke", kYoke);
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(5);
    }
    PlayLooping(kYardLoop);
}

// Names the sequence's layout only while it is still to be played. The test has to match the one
// in OnFadeInDone that starts the sequence.
std::vector<std::string> TScreen_12::StoryLayoutsAtEntry() const {
    return m_iCurState == 0 ? std::vector<std::string>{story_.LayoutFile()} : std::vector<std::string>{};
}

// Tells the first visit's sequence, then, on a return from the solved puzzle, lets the train drive
// off. Without the application object nothing is started and the progress stays as it was.
void TScreen_12::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (!gGameApp)
        return;
    if (m_iCurState == 0) {
        gGameApp->PlayMusic(11);
        gGameApp->PlayAmbience(1);
        // Progress stays 0 while the sequence runs and becomes 1 only in OnTrailerDone, so leaving
        // before its end means it is due again.
        story_.Start(hxMakeFunctor(this, &TScreen_12::OnTrailerDone));
        gGameApp->mInventory.HidePanel();
    }
    // The first condition stays true for the rest of the game, so the saved flag is what limits
    // the drive to one showing. It is set before the refresh, which puts out the cab's sparkles by
    // it.
    if (TrainStarted() && !m_bTrainGoPlayed) {
        m_bTrainGoPlayed = true;
        ShowMessage("A-ha! It is in running orderas I thought. Let's check what daemon wanted to show us beneath it.");
        PlayOnce(kTrainGo);
        RefreshSceneObjects();
        // Covers the tools having been taken before the train moved. If the last tool is taken
        // afterwards, OnPickableTaken closes the outhouse instead.
        if (OuthouseEmptied())
            RetireTarget("Target_zoom_1");
    }
    gGameApp->AddTask("task_loc_12_clock");
}

// Undoes what OnFadeInDone set up for the sequence: music, ambience and the hidden panel. The
// progress moves to 1 even without the application object, and the refresh must come after it,
// because sparkles stay off while it is 0.
void TScreen_12::OnTrailerDone(void*) {
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(5);
        gGameApp->mInventory.ShowPanel();
    }
    m_iCurState = 1;
    RefreshSceneObjects();
}

// ---- playing ----

void TScreen_12::OnTargetObjectClick(const std::string& target) {
    // Taken before the branches, since using an item up empties the hand. Names without a zoom
    // prefix are the yard's own and are dealt with here.
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kRoadState);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_zoom_3") {
        OpenZoom3(true, true);
    } else if (target == "Target_Screen_22") {
        LeaveTo(kYardHallState);
    } else if (target == "Target_Screen_12_h1") {
        LeaveTo(kYardUnderTrainState);
    } else if (target == "clock") {
        ShowMessage("It was half past nine when the clock stopped.");
    } else if (target == "Target_perevedistrelki") {
        m_bCurrentSwitched = true;
        PlayOnce(kSwitch);
        RemoveTargetObject(target);
        RefreshSceneObjects();
    } else if (target == "z1_instructions_for_train" || target == "z1_instructions") {
        // Both names begin with "z1_", so this test has to stand before the prefix test; otherwise
        // they would land in OuthouseClick, which has no branch for them.
        ManualClick(target);
    } else if (StartsWith(target, "z1_")) {
        OuthouseClick(target, held);
    } else if (StartsWith(target, "z2_")) {
        PipeClick(target, held);
    } else if (StartsWith(target, "z3_")) {
        CabClick(target, held);
    }
}

// Sawing the bar gives the door, the door gives the jack, the hammer and the gazette, and the
// gazette gives the saw handle. Each step removes its own target and adds what comes next, so no
// step can be repeated. The cabinet stands outside this chain and gives the oiler without the saw.
void TScreen_12::OuthouseClick(const std::string& target, const std::string& held) {
    if (target == "z1_door") {
        ShowMessage("Machinist's outhouse... He was not an accurate man. Lets search his things - maybe we will find "
                    "something useful.");
        m_bDoorOpened = true;
        PlayOnce(kOpenDoor);
        AddTargetObject("z1_gazette", 14);
        RemoveTargetObject(target);
        // Registered with the door's opening, so that the tools can't be taken through a closed
        // one.
        AddPickableObject("z1_lifting_jack", "inventory_lifting_jack", Loc.GetInventoryName("Lifting Jack"), "", true,
                          false);
        AddPickableObject("z1_hammer", "inventory_hammer", Loc.GetInventoryName("Hammer"), "", true, false);
    } else if (target == "z1_gazette") {
        ShowMessage("Hmm... a newspaper is more than fifty years old... I wonder how long ago this station was "
                    "abandoned?");
        m_bGazetteClicked = true;
        PlayOnce(kGazette);
        // The saw handle can be taken only after the gazette has been clicked, one step later than
        // the jack and the hammer.
        AddPickableObject("z1_saw_handle", "inventory_saw_handle", Loc.GetInventoryName("Saw Handle"), "", true,
                          false);
        RemoveTargetObject(target);
    } else if (target == "z1_Target_use_metal-working_saw") {
        if (held.empty()) {
            ShowMessage("Locked. And a crack is too thin. If I want to open it I'd better saw the bar.");
            PlayOnce(kClickDoor);
        } else if (held == "inventory_saw") {
            // The wrong saw stays with the player and gets the same rattle of the door as an empty
            // hand.
            ShowMessage("This wood-working saw is too thick and is not strong enough for metal bar. A metal-working "
                        "saw fits here better.");
            PlayOnce(kClickDoor);
        } else if (held == kMetalSaw) {
            PlayOnce(kUseMetalSaw);
            m_bMetalWorkingSawUsed = true;
            // The door's own target replaces that of the bar: the next click opens the door and
            // needs no item.
            AddTargetObject("z1_door", 14);
            RemoveTargetObject(target);
            UseUp(kMetalSaw);
            RefreshSceneObjects();
        }
    } else if (target == "z1_tumbochk") {
        PlayOnce(kOpenCabinet);
        m_bTumbochkClicked = true;
        RemoveTargetObject(target);
        AddPickableObject("z1_oiler", kOiler, Loc.GetInventoryName("Oiler"), "", true, false);
    }
}

// Opens and closes the manual by swapping two targets. A click on "z1_instructions_for_train"
// plays the opening and leaves "z1_instructions" to click; a click on that while the opening still
// plays returns with nothing changed, and afterwards it plays the closing and swaps them back. It
// can go round as often as the player likes.
void TScreen_12::ManualClick(const std::string& target) {
    // Each waits for the other's animation.
    if (target == "z1_instructions_for_train") {
        if (IsPlaying(kManualBack))
            return;
        ShowMessage("A-ha! This is a manual for starting up a train and driving it backwards by branch track.");
        m_bTrainInstructionPlayed = true;
        PlayOnce(kManualOver);
        if (gGameApp)
            gGameApp->AddTask("task_loc_12_z1_instructions_for_train");
        RemoveTargetObject(target);
        AddTargetObject("z1_instructions", 14);
    } else {
        if (IsPlaying(kManualOver))
            return;
        m_bInstructionPlayed = true;
        PlayOnce(kManualBack);
        RemoveTargetObject(target);
        AddTargetObject("z1_instructions_for_train", 13);
    }
}

// One oiler serves the pipe and the lever, in either order, so it leaves the inventory only with
// the second use. Oiling the pipe first calls this with the lever's flag false and the oiler
// stays; the lever then passes the pipe's flag, now true, and it is removed. UseUp would not do
// here, as the other place might still need it.
void TScreen_12::UseOiler(bool& usedHere, bool usedElsewhere) {
    // Back into the inventory, with no "It doesn't work here...".
    DropUsedItem();
    usedHere = true;
    if (usedElsewhere && gGameApp)
        gGameApp->mInventory.RemoveItem(kOiler);
}

// The repair goes cloth, oil, clamp, then valve. A tool tried too early gets a message and returns
// before it is used up, so it can be tried again; for an empty hand the message names the first
// step still missing.
void TScreen_12::PipeClick(const std::string& target, const std::string& held) {
    if (target == "z2_Target_use_all") {
        if (held.empty()) {
            ShowMessage(!m_bClothWrappingUsed ? "What a huge crack. I have to hermetize it with oiled cloth and clamp."
                        : !m_bZ2OilerUsed     ? "Now I may hermetize the cloth with water-repellent oil."
                                              : "Now we have to fixate the oiled band with clamp, so new leaks won't "
                                                "start.");
        } else if (held == kOiler) {
            if (!m_bClothWrappingUsed) {
                ShowMessage("I have to wrap this crack with cloth first.");
                return;
            }
            UseOiler(m_bZ2OilerUsed, m_bZ3OilerUsed);
            PlayOnce(kPipeOiler);
            RefreshSceneObjects();
        } else if (held == kClamp) {
            // Looking at the oil covers the cloth too, because the oiler is refused until the
            // cloth is on.
            if (!m_bZ2OilerUsed) {
                ShowMessage("A clamp should be put only after oiling up a cloth.");
                return;
            }
            UseUp(kClamp);
            m_bClampUsed = true;
            RemoveTargetObject(kValve);
            AddTargetObject(kValve, 14);
            ShowMessage("Now the leak is totally hermetized and I may open the valve.");
            PlayOnce(kPipeClamp);
            RefreshSceneObjects();
        } else if (held == kCloth) {
            // The first step of the repair, so it has no condition to check.
            m_bClothWrappingUsed = true;
            UseUp(kCloth);
            PlayOnce(kPipeCloth);
            RefreshSceneObjects();
        }
    } else if (target == kValve) {
        // Picks the first missing step. With cloth and oil on but no clamp the third text is
        // chosen; with the clamp on too the pointer is null, and only then does the water run. The
        // valve's target stays after a leak, so it can be tried again.
        const char* leak = !m_bClothWrappingUsed ? "Ouch! this pipe leacks. I have to hermetize the crack somehow."
                           : !m_bZ2OilerUsed     ? "Ouch! this pipe still leacks. It is not hermetized yet."
                           : !m_bClampUsed       ? "The pressure is too high, it still leacks. I'd better use a clamp "
                                                   "on that oiled band."
                                                 : nullptr;
        if (leak) {
            ShowMessage(leak);
            PlayOnce(kSpray);
            return;
        }
        RemoveTargetObject(kValve);
        // PullLever asks for this flag before it lights the fire, and the refresh needs it for the
        // steam.
        m_bWaterStarted = true;
        PlayOnce(kStartWater);
        // It closes through "S12_ZOOM2_CLOSE".
        StartClose(kZoomPipe);
        RetireTarget("Target_zoom_2");
        RefreshSceneObjects();
    }
}

// Sorts the clicks in the cab. The skeleton, the coal and the lever can be tackled in any order;
// the steam handle has no target until PullLever has lit the fire.
void TScreen_12::CabClick(const std::string& target, const std::string& held) {
    if (target == "z3_ani_skeleton") {
        ShowMessage("Ouch! Poor machinist, he would not drive a locomotive any more... But maybe I could make it move "
                    "myself?");
        m_bSkeletonClicked = true;
        PlayOnce(kSkeleton);
        // The way to the control panel opens once the skeleton has been clicked.
        // RefreshSceneObjects then shows it only while the cab is open and the train not yet
        // started.
        AddTargetObject("z3_Target_Screen_12_p1", 13);
        RemoveTargetObject(target);
    } else if (target == "z3_Target_Screen_12_p1") {
        LeaveTo(kYardPuzzleState);
    } else if (target == "z3_Target_use_coal") {
        if (held.empty()) {
            ShowMessage("Could not set train going without stokeing up a fire-box with coal.");
        } else if (held == kCoal) {
            m_bCoalUsed = true;
            UseUp(kCoal);
            PlayOnce(kUseCoal);
            // With its target gone the fire-box takes coal once; PullLever learns of it from
            // m_bCoalUsed.
            RemoveTargetObject(target);
            RefreshSceneObjects();
        }
    } else if (target == kLever) {
        if (held == kOiler) {
            UseOiler(m_bZ3OilerUsed, m_bZ2OilerUsed);
            PlayOnce(kLeverOiler);
            // The same name comes back with kind 14 instead of 2, so clicks still reach this
            // branch, now to pull the lever with an empty hand.
            RemoveTargetObject(kLever);
            AddTargetObject(kLever, 14);
            RefreshSceneObjects();
        } else if (held.empty()) {
            PullLever();
        }
    } else if (target == "z3_tutu_handle") {
        // An empty hand only tries the handle and leaves its target in place. The yoke fixes it
        // for good and retires the target.
        if (held.empty()) {
            ShowMessage("This handle lowers steam pressure. I'd better fixate it by putting something weighty on it, "
                        "or the boiler could explode!!!");
            PlayOnce(kHandle);
        } else if (held == kYoke) {
            m_bWeightyYokeUsed = true;
            UseUp(kYoke);
            ShowMessage("Ha! Now the steam pressure is on a normal level and I could start a train going from the "
                        "control panel.");
            PlayOnce(kHandleFixed);
            RetireTarget(target);
            RefreshSceneObjects();
        }
    }
}

// Checks rust, coal and water in that order and names the first one lacking. With the lever oiled
// and coal in but no water the lever moves and the message sends the player outside; with all
// three the fire starts. A failed pull changes no flag, so it can be repeated.
void TScreen_12::PullLever() {
    if (!m_bZ3OilerUsed) {
        ShowMessage("Eh... too rusty, could not move a firestarter any more. I'd better oil it up.");
        PlayOnce(kLeverRusty);
    } else if (!m_bCoalUsed) {
        ShowMessage("Could not start the engine and set train going without stokeing up a fire-box with fuel. Coal "
                    "would be perfect.");
        PlayOnce(kLeverMoves);
    } else if (!m_bWaterStarted) {
        ShowMessage("It is very dangerous to start the engine when the boiler is empty. I have to go outside and fuel "
                    "it with water first.");
        PlayOnce(kLeverMoves);
    } else {
        // Set when the fire's animation starts, so the refresh below can already show the steam;
        // the cab's loop waits for the animation's end.
        m_bFireStarted = true;
        PlayOnce(kStartFire, this, &TScreen_12::OnStartFireDone);
        RetireTarget(kLever);
        AddTargetObject("z3_tutu_handle", 2);
        RefreshSceneObjects();
    }
}

// Called at the end of the fire's animation, so the loop doesn't run over it.
void TScreen_12::OnStartFireDone(void*) { PlayLooping(kCabLoop); }

// The pointer picks the flag of one of the outhouse's tools and is null for other names. The clamp
// is handled apart, as taking it also lets out the smoke. The base class is told in either case,
// after the flags are set.
void TScreen_12::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    bool* tool = name == "z1_oiler"          ? &m_bOilerTaken
                 : name == "z1_lifting_jack" ? &m_bLiftingJackTaken
                 : name == "z1_hammer"       ? &m_bHammerTaken
                 : name == "z1_saw_handle"   ? &m_bSawHandleTaken
                                             : nullptr;
    // The flag is set before OuthouseEmptied is asked, so the tool just taken counts: with three
    // taken and the train gone, the fourth closes the outhouse. If the train has not moved yet,
    // OnFadeInDone retires the target later.
    if (tool) {
        *tool = true;
        // The outhouse is done once it is empty and the train has moved.
        if (OuthouseEmptied() && m_bTrainGoPlayed) {
            StartClose(kZoomOuthouse);
            RetireTarget("Target_zoom_1");
        }
        RefreshSceneObjects();
    } else if (name == "z3_clamp") {
        m_bClampTaken = true;
        PlayOnce(kSmokeClamp);
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

bool TScreen_12::OuthouseEmptied() const {
    return m_bOilerTaken && m_bLiftingJackTaken && m_bHammerTaken && m_bSawHandleTaken;
}

// Derives the pictures from the flags, the difficulty and the progress of two other scenes, so it
// can be run whenever one of them may have changed.
void TScreen_12::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    const int difficulty = CurrentDifficulty();
    // Off until the first visit's sequence has ended, and off at difficulties 2 and 3.
    const bool sparkles = m_iCurState != 0 && difficulty != 2 && difficulty != 3;
    // Asked once and used twice, so the target under the train and its sparkles agree; both are
    // hidden while there is nothing to do there.
    const bool underTrainOpen = HasOpenTaskFromHere(kYardUnderTrainState);
    SetVisible("Particle_zoom_1", sparkles && !OuthouseEmptied());
    SetVisible("Particle_zoom_2", sparkles && !m_bWaterStarted);
    // Goes by the train having been seen to move, not by TrainStarted, which turns true earlier,
    // in the puzzle's scene.
    SetVisible("Particle_zoom_3", sparkles && !m_bTrainGoPlayed);
    SetVisible("Particle_Screen_12_h1", sparkles && underTrainOpen);
    SetVisible("Particle_perevedistrelki", sparkles && !m_bCurrentSwitched);
    SetVisible("Target_Screen_12_h1", underTrainOpen);
    SetVisible("z3_Target_Screen_12_p1", m_bZoom3 && !TrainStarted());
    // Water and fire can't come in the other order, since the lever refuses without water, but the
    // steam is tied to both flags.
    SetVisible("train_steam", m_bWaterStarted && m_bFireStarted);
    // The open door is shown only while tools are left in the outhouse.
    SetVisible("door_open", m_bDoorOpened && !OuthouseEmptied());
    SetVisible("clamp", m_bClampUsed);
    // The light goes out when the scene under the train reaches progress 3.
    SetVisible("crystal_light", ProgressOf(kYardUnderTrainState) < 3);
}

// ---- hints ----

TYardProgress TScreen_12::Progress() const {
    // Copies the flags that YardHint and YardWork decide by. The two flags of the manual and
    // m_bTrainGoPlayed are left out, so those rules can't depend on them through this struct.
    TYardProgress p;
    p.zoom1 = m_bZoom1;
    p.zoom2 = m_bZoom2;
    p.zoom3 = m_bZoom3;
    p.switched = m_bCurrentSwitched;
    p.sawUsed = m_bMetalWorkingSawUsed;
    p.doorOpened = m_bDoorOpened;
    p.gazetteRead = m_bGazetteClicked;
    p.cabinetOpened = m_bTumbochkClicked;
    p.jackTaken = m_bLiftingJackTaken;
    p.hammerTaken = m_bHammerTaken;
    p.sawHandleTaken = m_bSawHandleTaken;
    p.oilerTaken = m_bOilerTaken;
    p.clothUsed = m_bClothWrappingUsed;
    p.pipeOiled = m_bZ2OilerUsed;
    p.clampUsed = m_bClampUsed;
    p.waterStarted = m_bWaterStarted;
    p.skeletonSeen = m_bSkeletonClicked;
    p.clampTaken = m_bClampTaken;
    p.leverOiled = m_bZ3OilerUsed;
    p.coalUsed = m_bCoalUsed;
    p.fireStarted = m_bFireStarted;
    p.yokeUsed = m_bWeightyYokeUsed;
    return p;
}

// The sequence blocks hints altogether; after it a pickable in reach is preferred to the yard's
// rules.
bool TScreen_12::MakeHint() {
    if (StoryPlays())
        return false; // nothing points anywhere while the story is told
    if (HintPickableObject())
        return true;
    // The rules get two questions to ask back: whether an item is carried, and whether another
    // state has work, the latter as a fresh search from this scene.
    return GiveHint(YardHint(
        Progress(), [](const char* item) { return Carries(item); },
        [this](int state) { return HasOpenTaskFromHere(state); }));
}

// Here the visited list is handed on by reference, so the scenes asked in turn add to the same
// list and a ring such as yard, road, yard comes to an end.
bool TScreen_12::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    return YardWork(
        Progress(), [](const char* item) { return Carries(item); },
        [&visited](int state) { return HasOpenTaskIn(state, visited); });
}

// ---- the saved state ----

void TScreen_12::Describe(TSceneSave& save) {
    // The keys repeat the member names one for one; a new flag of the scene needs its line here to
    // be saved with the others.
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bMetalWorkingSawUsed", m_bMetalWorkingSawUsed);
    save.Bool("m_bDoorOpened", m_bDoorOpened);
    save.Bool("m_bTumbochkClicked", m_bTumbochkClicked);
    save.Bool("m_bOilerTaken", m_bOilerTaken);
    save.Bool("m_bLiftingJackTaken", m_bLiftingJackTaken);
    save.Bool("m_bHammerTaken", m_bHammerTaken);
    save.Bool("m_bSawHandleTaken", m_bSawHandleTaken);
    save.Bool("m_bClothWrappingUsed", m_bClothWrappingUsed);
    save.Bool("m_bClampTaken", m_bClampTaken);
    save.Bool("m_bCoalUsed", m_bCoalUsed);
    save.Bool("m_bZ2OilerUsed", m_bZ2OilerUsed);
    save.Bool("m_bZ3OilerUsed", m_bZ3OilerUsed);
    save.Bool("m_bWeightyYokeUsed", m_bWeightyYokeUsed);
    save.Bool("m_bWaterStarted", m_bWaterStarted);
    save.Bool("m_bClampUsed", m_bClampUsed);
    save.Bool("m_bFireStarted", m_bFireStarted);
    save.Bool("m_bCurrentSwitched", m_bCurrentSwitched);
    save.Bool("m_bTrainGoPlayed", m_bTrainGoPlayed);
    save.Bool("m_bGazetteClicked", m_bGazetteClicked);
    save.Bool("m_bSkeletonClicked", m_bSkeletonClicked);
    save.Bool("m_bTrainInstructionPlayed", m_bTrainInstructionPlayed);
    save.Bool("m_bInstructionPlayed", m_bInstructionPlayed);
    // Restored by rank: the outhouse's door after its other animations, the cab's loop
    // after its smoke.
    save.PlayState("z1_open_door", kOpenDoor, 1);
    save.PlayState("z1_gazette", kGazette);
    save.PlayState("z1_click_door", kClickDoor);
    save.PlayState("z1_use_metal-working_saw", kUseMetalSaw);
    save.PlayState("z1_open", kOpenCabinet);
    save.PlayState("z1_instructions_for_train_over", kManualOver);
    save.PlayState("z1_instructions_for_train_back", kManualBack);
    save.PlayState("z2_use_oiler", kPipeOiler, 1);
    save.PlayState("z2_use_clamp", kPipeClamp, 1);
    save.PlayState("z2_use_cloth_wrapping", kPipeCloth, 1);
    save.PlayState("z2_startwater", kStartWater, 1);
    save.PlayState("z3_click_skeleton", kSkeleton, 1);
    save.PlayState("z3_use_coal", kUseCoal, 1);
    save.PlayState("z3_click_ruchk_rust", kLeverRusty, 1);
    // The one animation of the yard with a callback: if it was saved before its end,
    // OnStartFireDone can still start the cab's loop.
    save.PlayState("z3_startfire", kStartFire, this, &TScreen_12::OnStartFireDone, 1);
    save.PlayState("z3_use_oiler", kLeverOiler, 1);
    save.PlayState("z3_tutu_handle", kHandle, 1);
    save.PlayState("z3_tutu_fixate", kHandleFixed, 1);
    save.PlayState("z3_loop_all", kCabLoop, 2);
    save.PlayState("z3_smoke_clamp", kSmokeClamp, 1);
    // Ranked with the switch and the cab's loop behind the close-ups' other animations.
    save.PlayState("train_go", kTrainGo, 2);
    save.PlayState("perevedistrelki", kSwitch, 2);
}
