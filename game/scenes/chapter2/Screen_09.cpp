/*
 * Runs the broken bridge, where a board and then a rope open the way down to the island, while a
 * close-up on the railing yields the rope and, through a chain of tools, a glove. Clicks set the
 * flags at once and start pictures that merely show the result, so no step waits for a picture to
 * end. Progress copies the flags into a plain record from which the rule functions judge the bolt
 * and the remaining work. Later finds and targets are registered as their step is done, which
 * keeps the order of play.
 */
#include "game/scenes/chapter2/Screen_09.h"

#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"

namespace {

const char* const kUseRope = "screen\\Screen_09\\use_rope.xml";
const char* const kUseBoard = "screen\\Screen_09\\use_board.xml";
const char* const kUseNailDrawer = "screen\\Screen_09\\use_naildrawer.xml";
const char* const kUseTrowel = "screen\\Screen_09\\zoom_1\\z1_use_trowel.xml";
const char* const kUseBrush = "screen\\Screen_09\\zoom_1\\z1_use_brush.xml";
const char* const kUseWedge = "screen\\Screen_09\\zoom_1\\z1_use_wedge.xml";
const char* const kUseHammer = "screen\\Screen_09\\zoom_1\\z1_use_wooden_hammer.xml";
const char* const kUseWrench = "screen\\Screen_09\\zoom_1\\z1_use_wrench.xml";
const char* const kDoorOpen = "screen\\Screen_09\\zoom_1\\z1_door_open.xml";
const char* const kLoops[] = {"screen\\Screen_09\\loop_after_start.xml", "screen\\Screen_09\\loop_after_start1.xml",
                              "screen\\Screen_09\\loop_clouds.xml", "screen\\Screen_09\\zoom_1\\z1_loop_after_start.xml"};

const char* const kTrowel = "inventory_trowel";
const char* const kWedge = "inventory_wedge";
const char* const kHammer = "inventory_wooden_hammer";
const char* const kWrench = "inventory_wrench2";
const char* const kNailDrawer = "inventory_naildrawer";
const char* const kBrush = "inventory_brush";
const char* const kLongRope = "inventory_long_rope";
// One target serves four steps in turn: the wedge, the hammer, the wrench and at last the bare
// hand that opens the small door.
const char* const kBolt = "z1_Target_use_wrench_wedge";

const int kRiverState = 23, kIslandState = 26;
const int kZoomRailing = 0;

// A plain function, so it can be handed to the rule functions as their test for an item. Clicks go
// by HeldItemName instead.
bool Holds(const char* item) { return TScene::Carries(item); }

} // namespace

// The close-up is given m_bZoom1 by address; RefreshSceneObjects and MakeHint read that flag to
// tell whether it is open.
TScreen_09::TScreen_09() : TLocationScene(StoryScene(25), "screen\\Screen_09\\layout.xml") {
    AddCloseUp({"screen\\Screen_09\\zoom_1\\layout.xml", "", 169, 127, {"z1_glove", "z1_long_rope", "z1_use_brush"},
                &m_bZoom1});
    // Loaded with the railing's close-up; nothing opens it.
    AddCloseUpLayout("screen\\Screen_09\\zoom_2\\layout.xml", 0);
    // Never started here.
    AddStory(25, 1090, "screen\\Trailer_101");
    HoldProgressIn(0, 0);
}

// ---- entering ----

void TScreen_09::RegisterObjects() {
    // The rope, glove, brush, hammer and Target_Screen_10 are missing here because they are added
    // by the step that uncovers them. The usable board0 belongs to Target_Screen_10U, and its use
    // arrives in OnSceneItemUsed.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_info_1", 1);
    AddTargetObject("z1_Target_use_trowel", 1);
    AddTargetObject(kBolt, 1);
    AddTargetObject("z1_Target_use_brush", 1);
    AddTargetObject("Target_use_naildrawer", 1);
    AddUsableObject("Target_Screen_10U", "board0", true, 14, false);
    AddPickableObject("wedge", kWedge, Loc.GetInventoryName("Wedge"), "Particle_wedge", true, false);
}

void TScreen_09::SetUp() {
    GrantTesterItem("Trowel", kTrowel);
    GrantTesterItem("Wedge", kWedge);
    GrantTesterItem("Wooden Hammer", kHammer);
    GrantTesterItem("Wrench", kWrench);
    GrantTesterItem("Nail Drawer", kNailDrawer);
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

void TScreen_09::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    // Difficulty 0 and 1 show the sparkles; from 2 up both stay hidden.
    const bool sparkles = CurrentDifficulty() < 2;
    // Goes out under the same condition that closes the close-up for good in CloseUpItemTaken:
    // rope and glove both taken.
    SetVisible("Particle_zoom_1", sparkles && !(m_bLongRopeTaken && m_bGloveTaken));
    SetVisible("z1_Particle_use_wrench_wedge", sparkles && !m_bWrenchUsed && m_bZoom1);
}

// ---- playing ----

void TScreen_09::OnTargetObjectClick(const std::string& target) {
    // The targets below that wait for an item share a pattern: an empty hand gets advice, the
    // right item does the step, and a wrong one gets no answer. The bolt has its own rules in
    // ClickBolt.
    const std::string held = HeldItemName();
    if (target == "Target_info_1") {
        ShowMessage("I see something over there on the opposit bank of the river. But the bridge is broken. I'd better "
                    "try to come down to an island beneath.");
    } else if (target == "Target_Screen_10U") {
        if (held.empty())
            ShowMessage("I'd better put a firm board here and tie a rope to it if I wish to come down to an island.");
        else if (held == kLongRope)
            ShowMessage("I don't know where I may tie a rope firmly. It is better to put a strong board here first.");
    } else if (target == "Target_Screen_10") {
        // This target has two lives. Placed by the board, it first waits for the rope; once that
        // is tied, a click leaves for the island whatever the hand holds.
        if (m_bScr10Opened) {
            LeaveTo(kIslandState, target);
        } else if (held.empty()) {
            ShowMessage("Now I can tie a long rope here to come down to an island. I should be careful it is so high "
                        "here.");
        } else if (held == kLongRope) {
            UseUp(kLongRope);
            // Set before the rope's picture has played, so saving in the middle keeps the rope
            // tied.
            m_bScr10Opened = true;
            RemoveTargetObject(target);
            // Registered anew with 5, the number Target_Back has, because from now on it is a way
            // out and no longer a place for an item.
            AddTargetObject(target, 5);
            PlayOnce(kUseRope);
        }
    } else if (target == "Target_Back") {
        LeaveTo(kRiverState);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "z1_Target_use_trowel") {
        if (held.empty()) {
            ShowMessage("There is something beneath the dense moss. I'd better trowel it off and find out whats that.");
        } else if (held == kTrowel) {
            // Hints, the bolt's rules and the saved game go by this flag, while the rope can be
            // picked up only because it is registered on the next line.
            m_bTrowelUsed = true;
            AddPickableObject("z1_long_rope", kLongRope, Loc.GetInventoryName("Long Rope"), "z1_Particle_use_trowel",
                              true, false);
            UseUp(kTrowel);
            PlayOnce(kUseTrowel);
        }
    } else if (target == "z1_Target_use_brush") {
        if (held.empty()) {
            ShowMessage("Brr... what a web. I won't touch it with my bare hands - better find something like brush "
                        "first. ");
        } else if (held == kBrush) {
            m_bBrushUsed = true;
            AddPickableObject("z1_glove", "inventory_glove", Loc.GetInventoryName("Glove"), "z1_Particle_long_rope",
                              true, false);
            UseUp(kBrush);
            PlayOnce(kUseBrush);
        }
    } else if (target == kBolt) {
        ClickBolt(held);
    } else if (target == "Target_use_naildrawer") {
        if (held.empty()) {
            ShowMessage("Someone left it unopen. If I draw all this nails out I'll know what is inside.");
        } else if (held == kNailDrawer) {
            m_bNailDrawerUsed = true;
            // The nails only uncover the hammer; it is taken by a click of its own on this new
            // target.
            AddTargetObject("Target_take_wooden_hammer", 14);
            UseUp(kNailDrawer);
            PlayOnce(kUseNailDrawer);
        }
    } else if (target == "Target_take_wooden_hammer") {
        // Whatever the hand holds.
        m_bWoodenHammerTaken = true;
        // The hammer has to be registered before it can be taken, and both happen in the one
        // click. Its flag is set here because OnPickableTaken has no case for it.
        AddPickableObject("wooden_hammer", kHammer, Loc.GetInventoryName("Wooden Hammer"), "Particle_use_naildrawer",
                          true, false);
        TakePickableObject("wooden_hammer");
        RetireTarget(target);
    }
}

// BoltRule looks at the progress and the item in hand and answers with up to three things: a
// message, a shaking picture and an action. The switch carries the action out without checking the
// order again, so the order of the steps rests on BoltRule alone.
void TScreen_09::ClickBolt(const std::string& held) {
    const TBoltAnswer answer = BoltRule(Progress(), held);
    if (answer.message)
        ShowMessage(answer.message);
    if (answer.shake)
        PlayOnce(answer.shake);
    switch (answer.action) {
    case TBoltAction::kNone: break;
    case TBoltAction::kOpenDoor:
        // The bolt's last step: its target goes, and the brush behind the door becomes a find.
        m_bSmallDoorOpen = true;
        // Mind the names: z1_use_brush is the brush to pick up, z1_Target_use_brush the web it is
        // used on.
        AddPickableObject("z1_use_brush", kBrush, Loc.GetInventoryName("Brush"), "", true, false);
        PlayOnce(kDoorOpen);
        RemoveTargetObject(kBolt);
        break;
    case TBoltAction::kSetWedge:
        m_bWedgeUsed = true;
        UseUp(kWedge);
        PlayOnce(kUseWedge);
        break;
    case TBoltAction::kHammerIn:
        m_bWoodenHammerUsed = true;
        UseUp(kHammer);
        PlayOnce(kUseHammer);
        break;
    case TBoltAction::kUnscrew:
        m_bWrenchUsed = true;
        UseUp(kWrench);
        PlayOnce(kUseWrench);
        // The nut is off: the hand opens the door.
        RemoveTargetObject(kBolt);
        AddTargetObject(kBolt, 14);
        // Puts out the bolt's sparkle, which depends on m_bWrenchUsed.
        RefreshSceneObjects();
        break;
    }
}

// Flags are set before the refresh, which reads them, and the base class gets the find last in
// every case.
void TScreen_09::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    if (name == "z1_glove") {
        m_bGloveTaken = true;
        CloseUpItemTaken();
    } else if (name == "z1_long_rope") {
        m_bLongRopeTaken = true;
        CloseUpItemTaken();
    } else if (name == "wedge") {
        m_bWedgeTaken = true;
        RefreshSceneObjects();
    } else if (name == "z1_use_brush") {
        m_bBrushTaken = true;
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

// Rope and glove may be taken in either order. With the rope first, m_bGloveTaken is still false
// and the close-up stays open; the glove then closes it, and the other way round.
void TScreen_09::CloseUpItemTaken() {
    RefreshSceneObjects();
    if (!m_bLongRopeTaken || !m_bGloveTaken)
        return;
    // It closes through "S09_ZOOM1_CLOSE".
    StartClose(kZoomRailing);
    // Nothing is left to take in there, so the way in is retired with it.
    RetireTarget("Target_zoom_1");
}

void TScreen_09::OnSceneItemUsed(TUsableObject& usable) {
    // Setting the board is what brings Target_Screen_10 into the scene; before that there is no
    // target that accepts the rope.
    if (usable.widgetName == "board0" && usable.onWidgetName == "Target_Screen_10U") {
        m_bBoardSet = true;
        PlayOnce(kUseBoard);
        AddTargetObject("Target_Screen_10", 2);
    }
    TLocationScene::OnSceneItemUsed(usable);
}

// ---- hints ----

TBridgeProgress TScreen_09::Progress() const {
    // A copy of the moment, not a view: a caller that changes a flag needs a new one to see it. A
    // flag the rules are to know about has to be copied here too, as m_bScr10Opened is under the
    // name ropeTied.
    TBridgeProgress p;
    p.trowelUsed = m_bTrowelUsed;
    p.longRopeTaken = m_bLongRopeTaken;
    p.wedgeUsed = m_bWedgeUsed;
    p.hammerUsed = m_bWoodenHammerUsed;
    p.wrenchUsed = m_bWrenchUsed;
    p.smallDoorOpen = m_bSmallDoorOpen;
    p.brushTaken = m_bBrushTaken;
    p.brushUsed = m_bBrushUsed;
    p.gloveTaken = m_bGloveTaken;
    p.wedgeTaken = m_bWedgeTaken;
    p.boardSet = m_bBoardSet;
    p.nailDrawerUsed = m_bNailDrawerUsed;
    p.hammerTaken = m_bWoodenHammerTaken;
    p.ropeTied = m_bScr10Opened;
    return p;
}

// Returns true in any case, so a hint can end with a single return. A null message points without
// words.
bool TScreen_09::Point(const char* message, const char* widget) {
    if (message)
        ShowMessage(message);
    HintAtWidget(widget);
    return true;
}

// Goes through the steps in playing order and stops at the first that can be done now. A step
// whose tool is not carried is passed over: without the trowel but with the wedge, the hint goes
// to the bolt.
bool TScreen_09::CloseUpHint() {
    // The pickables count only where their step is reached.
    if (!m_bTrowelUsed && Holds(kTrowel))
        return Point("I should use trowel here...", "z1_Target_use_trowel");
    if (m_bTrowelUsed && !m_bLongRopeTaken)
        return HintPickableObject();
    if (!m_bWedgeUsed && Holds(kWedge))
        return Point("I should use wedge here...", kBolt);
    if (m_bWedgeUsed && !m_bWoodenHammerUsed && Holds(kHammer))
        return Point("I should use wooden hammer here...", kBolt);
    if (m_bWoodenHammerUsed && !m_bWrenchUsed && Holds(kWrench))
        return Point("I should use wrench here...", kBolt);
    if (m_bWrenchUsed && !m_bSmallDoorOpen)
        return Point("I should open the door here...", kBolt);
    if (m_bSmallDoorOpen && !m_bBrushTaken)
        return HintPickableObject();
    // Asks for the open door as well as the brush, so the web is not hinted at before the bolt is
    // finished.
    if (m_bSmallDoorOpen && !m_bBrushUsed && Holds(kBrush))
        return Point("I should use brush here...", "z1_Target_use_brush");
    if (m_bBrushUsed && !m_bGloveTaken)
        return HintPickableObject();
    // No step in here can be done at present, so the hint leads out of the close-up.
    return HintOutsideCloseUp();
}

bool TScreen_09::MakeHint() {
    if (m_bZoom1)
        return CloseUpHint();
    // Finds and usable objects of the scene come before work in the close-up, which in turn comes
    // before the nails and the rope.
    if (HintPickableObject() || HintUsableObject())
        return true;
    const TBridgeProgress p = Progress();
    // Only shows the way to the close-up and returns false; the exact step is named by CloseUpHint
    // once it is open.
    if (BridgeCloseUpWorkWaits(p, Holds)) {
        HintAtWidget("Target_zoom_1");
        return false;
    }
    // Past this line the board is set and the wedge taken, which the steps below build on.
    if (!m_bBoardSet || !m_bWedgeTaken)
        return false; // nothing to point at
    if (!m_bNailDrawerUsed && Holds(kNailDrawer))
        return Point("I should use naildrawer here...", "Target_use_naildrawer");
    if (m_bNailDrawerUsed && !m_bWoodenHammerTaken)
        return Point(nullptr, "Target_take_wooden_hammer");
    if (m_bBoardSet && !m_bScr10Opened && Holds(kLongRope))
        return Point("I should use rope here...", "Target_Screen_10");
    // The way on: down to the island while it has work, else back.
    HintAtWidget(m_bScr10Opened && HasOpenTaskFromHere(kIslandState) ? "Target_Screen_10" : "Target_Back");
    return false;
}

// Looks at the bridge's own work first, then at the island, which counts only once the rope makes
// it reachable, then at the river. The list is passed along so that scenes asking each other don't
// go round for ever.
bool TScreen_09::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    if (BridgeWorkWaits(Progress(), Holds))
        return true;
    if (m_bScr10Opened && HasOpenTaskIn(kIslandState, visited))
        return true;
    return HasOpenTaskIn(kRiverState, visited);
}

// ---- the saved state ----

void TScreen_09::Describe(TSceneSave& save) {
    // The strings are the keys in the saved game and have to stay as they are for older saves to
    // be read.
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bScr10Opened", m_bScr10Opened);
    save.Bool("m_bBoardSet", m_bBoardSet);
    save.Bool("m_bWrenchUsed", m_bWrenchUsed);
    save.Bool("m_bWedgeUsed", m_bWedgeUsed);
    save.Bool("m_bWoodenHammerUsed", m_bWoodenHammerUsed);
    save.Bool("m_bBrushUsed", m_bBrushUsed);
    save.Bool("m_bLongRopeTaken", m_bLongRopeTaken);
    save.Bool("m_bGloveTaken", m_bGloveTaken);
    save.Bool("m_bWedgeTaken", m_bWedgeTaken);
    save.Bool("m_bNailDrawerUsed", m_bNailDrawerUsed);
    save.Bool("m_bWoodenHammerTaken", m_bWoodenHammerTaken);
    save.Bool("m_bTrowelUsed", m_bTrowelUsed);
    save.Bool("m_bBrushTaken", m_bBrushTaken);
    save.Bool("m_bSmallDoorOpen", m_bSmallDoorOpen);
    // No end handlers are given, unlike in the lock scene: the flags above already hold the result
    // of each step, and a resumed picture only has to be shown.
    save.PlayState("use_rope", kUseRope);
    save.PlayState("use_board", kUseBoard);
    save.PlayState("z1_use_trowel", kUseTrowel);
    save.PlayState("z1_use_brush", kUseBrush);
    save.PlayState("z1_use_wedge", kUseWedge);
    save.PlayState("z1_use_wooden_hammer", kUseHammer);
    // The bolt's face after the nut: the door to open.
    save.PlayState("z1_use_wrench", kUseWrench);
    save.PlayState("z1_door_open", kDoorOpen);
    save.PlayState("use_naildrawer", kUseNailDrawer);
}
