/*
 * Drives a forest crossroads whose look and exits depend on its own flags and on the progress of
 * neighbouring scenes. RefreshSceneObjects reads that progress afresh each time instead of keeping
 * a copy. Inside, the steps form a chain: the lantern lights the hollow, the bowl then works
 * there, and the end of its animation hands over the honey and closes the close-up. Taking the
 * bunny separately opens the way to the maze. MakeHint and HasOpenTask look at local work before
 * asking the neighbours.
 */
#include "game/scenes/chapter1/Screen_05.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxWidget.h"
#include "game/media/Cursor.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_05P1.h"
#include "game/scenes/chapter1/Screen_06.h"
#include "game/scenes/chapter2/Screen_16.h"

namespace {

// Game states, used both as destinations for LeaveTo and as keys for asking other scenes about
// their progress.
const int kForest = 14, kForestEdge = 11, kCelticCross = 15, kMaze = 16, kUnderTheTree = 17, kRuins = 18, kCave = 33,
          kClearing = 37;

const char* const kLoop = "screen\\screen_05\\loop_after_start.xml";
const char* const kLoop1 = "screen\\screen_05\\loop_after_start1.xml";
const char* const kTakeBunny = "screen\\screen_05\\take_bunny.xml";
const char* const kUseLantern = "screen\\screen_05\\zoom_1\\z1_use_lantern.xml";
const char* const kLightLoop = "screen\\screen_05\\zoom_1\\z1_loop_after_start.xml";
const char* const kUseBowl = "screen\\screen_05\\zoom_1\\z1_use_bowl.xml";

const char* const kLantern = "inventory_lantern";
const char* const kBowl = "inventory_bowl";
const int kHoneySound = 158;

// A scene that cannot be found counts as not burnt, so the vine stays and the way to the clearing
// remains hidden.
bool FirebowlUsed() {
    const TScreen_16* clearing = TScene::SceneAt<TScreen_16>(kClearing);
    return clearing && clearing->m_bFirebowlUsed;
}

// The camp's first crystal shard needs the crane handle, and the maze is the only way to the
// ruins that hold it: until it is taken the way into the maze stays one, rockfall or not.
bool CraneHandleLeftInTheRuins() {
    // Here a scene that cannot be found answers false, so it does not by itself hold the player to
    // the maze route.
    const TScreen_06* ruins = TScene::SceneAt<TScreen_06>(kRuins);
    return ruins && !ruins->m_bCraneHandleTaken;
}

} // namespace

TScreen_05::TScreen_05()
    : TLocationScene("05", 105, "screen\\Screen_05\\layout.xml"),
      m_pTrailer(std::make_unique<TTrailer>(kForest, 1050, "screen\\Trailer_101", false)) {
    // The first close-up gets index 0, the number OpenZoom1 and FrameOf(0) rely on, and m_bZoom1
    // is tied to it by address.
    AddCloseUp({"screen\\Screen_05\\zoom_1\\layout.xml", "S05_ZOOM1_CLOSE", 84, 461, {}, &m_bZoom1});
    UpdateOnceAfterLoad();
}

// Defined here, where TTrailer is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TScreen_05::~TScreen_05() = default;

void TScreen_05::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_Screen_05_h1", 13);
    AddTargetObject("Target_Screen_05_p1", 13);
    AddTargetObject("Target_Screen_16", 8);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("z1_Target_use_bowl", 2);
    AddTargetObject("loskut", 1);
    // The way into the maze, "Target_Screen_05_p2", is left out of this list on purpose of the
    // script: OnPickableTaken registers it when the bunny is taken.
    AddPickableObject("bunny", "inventory_torn_toy_bunny", Loc.GetInventoryName("Torn Toy Bunny"), "Particle_bunny",
                      true, false);
    for (const auto& [name, item] : {std::pair<const char*, const char*>{"Lantern", kLantern},
                                     {"Bowl", kBowl},
                                     {"Trowel", "inventory_trowel"},
                                     {"Snowflake Puzzle", "inventory_snowflake_puzzle"},
                                     {"Piece of Coal", "inventory_piece_of_coal"}})
        GrantTesterItem(name, item);
}

void TScreen_05::SetUp() {
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    PlayLooping(kLoop);
    PlayLooping(kLoop1);
}

void TScreen_05::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bBunnyTaken", m_bBunnyTaken);
    save.Bool("m_bLanternUsed", m_bLanternUsed);
    save.Bool("m_bBowlUsed", m_bBowlUsed);
    save.Bool("m_bHoneyBowlTaken", m_bHoneyBowlTaken);
    // Both animations are described with the end handlers that UseOnHollow gives them, because the
    // light loop and the honey bowl come from those handlers and not from the flags.
    save.PlayState("z1_use_lantern", kUseLantern, this, &TScreen_05::OnLanternUsed);
    save.PlayState("z1_use_bowl", kUseBowl, this, &TScreen_05::OnBowlUsed);
    save.PlayState("z1_loop_after_start", kLightLoop);
    save.PlayState("take_bunny", kTakeBunny);
}

void TScreen_05::UpdateScene() {
    // The trailer advances only while the game is in this scene's own state.
    if (gGameApp && gGameApp->GetState() == kForest)
        m_pTrailer->Update();
}

void TScreen_05::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (gGameApp)
        gGameApp->AddTask("task_loc_05_bunny_boy");
}

void TScreen_05::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    const int difficulty = CurrentDifficulty();
    // Any value other than 2 or 3 counts as easy, not just 1.
    const bool easy = difficulty != 2 && difficulty != 3; // the sparkles show at the easy level
    // The way under the tree and its sparkle share this answer, so both disappear together when
    // nothing is left to do there.
    const bool underTheTreeOpen = HasOpenTaskFromHere(kUnderTheTree);
    const TScreen_05P1* cross = TScene::SceneAt<TScreen_05P1>(kCelticCross);
    const int crossState = ProgressOf(kCelticCross);
    SetVisible("Particle_zoom_1", easy && !m_bHoneyBowlTaken);
    SetVisible("Particle_Screen_05_h1", easy && underTheTreeOpen);
    // The cross shows its hole from state 2 and stops being a destination at state 3, so in state
    // 2 it has the hole and can still be entered.
    SetVisible("Target_Screen_05_p1", crossState < 3);
    SetVisible("Target_Screen_05_h1", underTheTreeOpen);
    // The vine and the way it blocks are exact opposites of one flag, so one of them is always
    // switched on and the other off.
    SetVisible("Target_Screen_16", FirebowlUsed());
    SetVisible("loza_tseaja", !FirebowlUsed());
    // Without a cross scene to ask, the moss is shown, as it is before the first use of the
    // trowel.
    SetVisible("krest_moh", !cross || cross->m_iTrowelCnt == 0);
    SetVisible("krest_dira", crossState >= 2);
    SetVisible("duplo_light", m_bLanternUsed);
    SetVisible("loskut", ProgressOf(kCave) < 1);
}

// Matches exact names, and an unknown target does nothing. The bunny's way leads to the clearing
// only when the cave's progress is at least 1 and the crane handle does not remain in the ruins.
// With cave progress 1 and the handle still there, it leads to the maze.
void TScreen_05::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back")
        LeaveTo(kForestEdge);
    else if (target == "Target_zoom_1")
        OpenZoom1(true, true);
    else if (target == "Target_Screen_16")
        LeaveTo(kClearing, target);
    else if (target == "Target_Screen_05_h1")
        LeaveTo(kUnderTheTree, target);
    else if (target == "Target_Screen_05_p1")
        LeaveTo(kCelticCross, target);
    else if (target == "Target_Screen_05_p2")
        LeaveTo(ProgressOf(kCave) >= 1 && !CraneHandleLeftInTheRuins() ? kClearing : kMaze, target);
    else if (target == "loskut")
        ShowMessage("Ow!... this may be a shred from Jacob's shirt. He was definitely taken to this deep wood.");
    else if (target == "z1_Target_use_bowl")
        UseOnHollow();
}

// An empty hand gets a remark that depends on whether the hollow is lit. A bowl brought before the
// lantern is ignored and stays with the player, as does any other item.
void TScreen_05::UseOnHollow() {
    const std::string item = HeldItemName();
    if (item.empty()) {
        if (m_bLanternUsed)
            ShowMessage("Ow - honey! A bowl would would be perfect to collect it, but where could I find it in this "
                        "woods?");
        else
            ShowMessage("How dark. Even dim light would be enough to see what's in here.");
    } else if (item == kLantern) {
        // The flag is set as the animation starts, so the refresh below can show the lit hollow
        // without waiting for the end.
        m_bLanternUsed = true;
        PlayOnce(kUseLantern, this, &TScreen_05::OnLanternUsed);
        UseUp(kLantern);
        RefreshSceneObjects();
    } else if (item == kBowl && m_bLanternUsed) {
        gGameApp->mSoundBank.Play(kHoneySound, false);
        // Marks the bowl as spent; m_bHoneyBowlTaken follows later, when the animation has ended
        // and the honey is actually taken.
        m_bBowlUsed = true;
        PlayOnce(kUseBowl, this, &TScreen_05::OnBowlUsed);
        UseUp(kBowl);
        RefreshSceneObjects();
    }
}

void TScreen_05::OnLanternUsed(void*) { PlayLooping(kLightLoop); }

// Registers the filled bowl and takes it in the same step, so the player need not click it. The
// work then continues in the honey branch of OnPickableTaken.
void TScreen_05::OnBowlUsed(void*) {
    AddPickableObject("z1_honey_bowl", "inventory_honey_bowl", Loc.GetInventoryName("Honey Bowl"), "", true, false);
    TakePickableObject("z1_honey_bowl");
}

void TScreen_05::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "bunny") {
        AddTargetObject("Target_Screen_05_p2", 6);
        PlayOnce(kTakeBunny);
        m_bBunnyTaken = true;
        ShowMessage("Jacob's bunny! But it is torn. Who could do this to a toy?");
    } else if (pickable.widgetName == "z1_honey_bowl") {
        m_bHoneyBowlTaken = true;
        if (TZoomScreenFrame* frame = FrameOf(0))
            frame->StartClose(); // it closes through "S05_ZOOM1_CLOSE"
        // The honey was the last thing to do in the hollow, so its entrance is retired along with
        // the closing frame.
        RetireTarget("Target_zoom_1");
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_05::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

bool TScreen_05::MakeHint() {
    if (HintPickableObject())
        return true;
    // In the open close-up the hints stay inside it: an item that is carried and still unused is
    // pointed at the hollow, otherwise a fixed point on the screen is shown and false is returned.
    if (m_bZoom1) {
        if (!m_bLanternUsed && Carries(kLantern)) {
            ShowMessage("I should use lantern here...");
            HintAtWidget("z1_Target_use_bowl");
            return true;
        }
        if (!m_bBowlUsed && Carries(kBowl)) {
            ShowMessage("I should use bowl here...");
            HintAtWidget("z1_Target_use_bowl");
            return true;
        }
        if (gGameApp)
            gGameApp->mHintManager.HintAt(100, 270, 0);
        return false;
    }
    // With the hollow closed no hint is used up.
    if (!m_bBunnyTaken)
        return false;
    // The order sets the priority: the hollow first, then under the tree, the cross, the maze and
    // last the way back. One place at most is pointed at.
    if ((!m_bLanternUsed && Carries(kLantern)) || (!m_bBowlUsed && Carries(kBowl)))
        HintAtWidget("Target_zoom_1");
    else if (HasOpenTaskFromHere(kUnderTheTree))
        HintAtWidget("Target_Screen_05_h1");
    else if (HasOpenTaskFromHere(kCelticCross))
        HintAtWidget("Target_Screen_05_p1");
    else if (HasOpenTaskFromHere(kMaze))
        HintAtWidget("Target_Screen_05_p2");
    else if (HasOpenTaskFromHere(kForestEdge))
        HintAtWidget("Target_Back");
    return false;
}

// Neighbouring scenes can ask each other in a circle, so Visit records this one in the shared list
// and a repeated question gets false instead of recursing forever. Passing the same list on to
// each neighbour is what keeps that working.
bool TScreen_05::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // An untaken bunny is work enough by itself, so no neighbour has to be asked.
    if (!m_bBunnyTaken)
        return true;
    if ((!m_bLanternUsed && Carries(kLantern)) || (!m_bBowlUsed && Carries(kBowl)))
        return true;
    if (HasOpenTaskIn(kUnderTheTree, visited) || HasOpenTaskIn(kCelticCross, visited))
        return true;
    if (HasOpenTaskIn(kMaze, visited))
        return true;
    return HasOpenTaskIn(kForestEdge, visited);
}
