/*
 * Runs the ford puzzle through m_iCurState: 0 while planks are gathered, 1 while they are laid, 2
 * once the island can be reached, 3 when the crystal is taken. OnTargetObjectClick moves the
 * counters and registers or removes click targets, and RefreshBoard then derives the widgets from
 * the counters, so it has to run after a change to them or to the held plank. LayPlank and Skip
 * both finish through CompleteFord, which leaves the refresh to its caller. The saved counters
 * carry the board between visits.
 */
#include "game/panels/PanelWidgets.h"
#include "game/scenes/chapter1/Screen_04P1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter1/PlankFord.h"

namespace {

const char* const kLayout = "screen\\Screen_04_p1\\layout.xml";
const char* const kIslandLoop = "screen\\Screen_04_p1\\loop1_after_start.xml";
const char* const kFirstBundle = "screen\\Screen_04_p1\\activate1.xml";
const char* const kSecondBundle = "screen\\Screen_04_p1\\activate2.xml";
const char* const kBushes = "screen\\Screen_04_p1\\kust_razdvig.xml";
const char* const kRules = "Drag the woden planks to make a ford to an island. Take a woden plank and rotate it with "
                           "left mouse button. Be careful and cautious the swamp is a perilous place.";
// This is a scene widget hung on the cursor, not an inventory item, yet HeldItemName reports it
// like one, so the click script compares it in the same way as the bundles.
const char* const kPlankInHand = "use_doski";
const char* const kBars = "inventory_wooden_bars";
const char* const kPlanks1 = "inventory_wooden_planks_1";
const char* const kPlanks2 = "inventory_wooden_planks_2";
const int kSwampState = 12;

// Places are counted from 1, so the place to fill next is m_iWoodsSet + 1.
std::string PlaceTarget(int place) { return "Target_d" + std::to_string(place); }

bool CarriesPlanks() {
    return gGameApp && (gGameApp->mInventory.HasItem(kPlanks1) || gGameApp->mInventory.HasItem(kPlanks2));
}

} // namespace

TScreen_04P1::TScreen_04P1() : TMiniGameScene("04P1", 1041, kLayout, kSwampState, "s_04P1_skip") {
    HoldProgressIn(0, 3);
}

// ---- entering ----

void TScreen_04P1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_island", 2);
    AddTargetObject("Target_doski", 2);
    GrantTesterItem("Wooden Bars", kBars);
    GrantTesterItem("Firewood", "inventory_firewood");
    GrantTesterItem("Wooden Planks", kPlanks1);
    GrantTesterItem("Wooden Planks", kPlanks2);
}

void TScreen_04P1::BeforeLoadState() { PlayLooping(kIslandLoop); }

void TScreen_04P1::AfterLoadState() { Update(); }

void TScreen_04P1::SetUp() {
    if (!gGameApp)
        return;
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    // Returning in the middle of the puzzle starts it again with the same rules text that
    // StartFord uses; in the other phases the final action is cleared.
    if (m_iCurState == 1)
        StartPuzzle(kRules);
    else
        gGameApp->mInGameMenu.SetFinalAction(std::string());
}

// ---- the saved state ----

void TScreen_04P1::Describe(TSceneSave& save) {
    // The skip time comes last in this scene's element.
    save.Int("m_iWoodenPlankSet", m_iWoodenPlankSet, 0, 2);
    save.Int("m_iWoodsSet", m_iWoodsSet, 0, TPlankFord::kPlaces);
    // Orientations count from 0, hence the upper bound one below their number; planks laid may
    // reach kPlaces itself, the finished ford.
    save.Int("m_iWoodRotate", m_iWoodRotate, 0, TPlankFord::kOrientations - 1);
    save.Bool("m_bBushClicked", m_bBushClicked);
    DescribeSkipTime(save);
    save.PlayState("loop1_after_start", kIslandLoop);
    save.PlayState("kust_razdvig", kBushes);
    save.PlayState("activate1", kFirstBundle);
    save.PlayState("activate2", kSecondBundle);
}

// ---- playing ----

bool TScreen_04P1::MouseDown(int x, int y, int button, int clicks) {
    if (button == 1) {
        m_iWoodRotate = TPlankFord::Turned(m_iWoodRotate);
        RefreshBoard();
    }
    // The press still goes on to the base class, so turning a plank does not swallow the click.
    return TMiniGameScene::MouseDown(x, y, button, clicks);
}

void TScreen_04P1::RefreshBoard() {
    RefreshObjectWidgets();
    // Read afresh from the cursor, so callers must attach or detach the plank before they refresh.
    const bool plankInHand = HeldItemName() == kPlankInHand;
    // The pile's frame counts the planks gone from it: with three laid and one in hand it is 4,
    // and it drops back to 3 if that plank is returned. Until the second bundle has finished
    // arriving the frame is left to the animation.
    if (m_iWoodenPlankSet == 2 && !TScene::IsPlaying(kSecondBundle))
        if (hxWidget* pile = OptionalWidget("doski"))
            pile->SetIntByName("TileAnimFrameIndex", m_iWoodsSet + (plankInHand ? 1 : 0), 0);
    // With three planks laid, d1 to d3 are shown and Target_d4 is the one open place. With all
    // laid no place matches, so no target stays visible.
    for (int place = 1; place <= TPlankFord::kPlaces; ++place) {
        SetVisible("d" + std::to_string(place), place <= m_iWoodsSet);
        SetVisible(PlaceTarget(place), place == m_iWoodsSet + 1);
    }
    if (hxWidget* plank = OptionalWidget(kPlankInHand))
        plank->SetIntByName("TileAnimFrameIndex", m_iWoodRotate, 0);
}

// Registers the first place alone; LayPlank adds each following one when its predecessor is
// filled, which keeps the planks in order.
void TScreen_04P1::StartFord() {
    m_iCurState = 1;
    StartPuzzle(kRules);
    AddTargetObject(PlaceTarget(1), 2);
}

// Sets the count itself rather than relying on it, because Skip may come here with places still
// empty. Target_island is removed and registered anew with a different second argument, and the
// pile stops being clickable.
void TScreen_04P1::CompleteFord() {
    m_iWoodsSet = TPlankFord::kPlaces;
    RemoveTargetObject("Target_island");
    AddTargetObject("Target_island", 14);
    RemoveTargetObject("doski");
    m_iCurState = 2;
    if (gGameApp)
        gGameApp->mInGameMenu.SetFinalAction(std::string());
}

// Skips the laying alone: the state becomes 2, so the bushes and the crystal are still left to the
// player.
void TScreen_04P1::Skip() {
    CompleteFord();
    RefreshBoard();
}

// ---- the click script ----

void TScreen_04P1::OnTargetObjectClick(const std::string& target) {
    const std::string held = HeldItemName();
    if (target == "Target_island") {
        // Needs an empty hand and a finished ford. The target is removed in the same step, so the
        // crystal is not registered a second time by another click.
        if (held.empty() && m_iCurState >= 2) {
            m_bBushClicked = true;
            StopAnimation(kIslandLoop);
            PlayOnce(kBushes);
            AddPickableObject("crystal_on_swamp", "inventrory_crystal_shard_cnt5",
                              Loc.GetInventoryName("Crystal on Swamp"), "", true, false);
            RemoveTargetObject("Target_island");
            RefreshBoard();
        } else if (held.empty()) {
            ShowMessage("There is something glowing on an island. I wonder how could I reach there.");
        } else if (held == kBars) {
            ShowMessage("This wooden bars are too short for a reliable ford. I'd better find firm wooden planks.");
        }
    } else if (target == "doski") {
        if (gGameApp)
            gGameApp->mCursor.AttachWidget(OptionalWidget(kPlankInHand), 0, false);
        // Comes after the attach, so that the pile shows one plank fewer at once.
        RefreshBoard();
    } else if (target == "Target_doski") {
        if (held.empty() && m_iWoodenPlankSet == 0) {
            ShowMessage("I have to collect enough wooden planks to make a ford to an island. I think nine or eight "
                        "would be enough.");
        } else if (held.empty() && m_iWoodenPlankSet == 1) {
            ShowMessage("I have to find more wooden planks to make a ford to an island.");
        } else if (held == kBars) {
            ShowMessage("It is firewood - it does not suit for a reliable ford. I'd better find firm wooden planks.");
        } else if ((held == kPlanks1 || held == kPlanks2) && m_iWoodenPlankSet < 2 && gGameApp) {
            // Either bundle may come first: the counter, not the item's name, picks the animation.
            // The second one swaps the drop target for the clickable pile and starts the ford.
            ++m_iWoodenPlankSet;
            if (m_iWoodenPlankSet == 1) {
                gGameApp->mInventory.RemoveItem(held);
                PlayOnce(kFirstBundle);
            } else {
                AddTargetObject("doski", 14);
                gGameApp->mInventory.RemoveItem(held);
                PlayOnce(kSecondBundle);
                RemoveTargetObject("Target_doski");
                StartFord();
            }
        }
    } else if (target.find("Target_d") != std::string::npos) {
        // A substring test that "Target_doski" would pass too, so that target has to be dealt with
        // in an earlier branch.
        if (held.empty())
            ShowMessage("I need to cross swamp somehow...");
        else if (held == kPlankInHand)
            LayPlank(target);
    } else {
        TMiniGameScene::OnTargetObjectClick(target);
    }
}

// The plank leaves the cursor before the check, so a wrong one simply returns to the pile.
// m_iWoodRotate is kept, and the next plank picked up starts in the orientation of the last. With
// four laid, the orientation is compared with the one place 5 requires.
void TScreen_04P1::LayPlank(const std::string& target) {
    if (gGameApp)
        gGameApp->mCursor.AttachWidget(nullptr, 0, false);
    if (m_iWoodRotate != TPlankFord::RequiredOrientation(m_iWoodsSet + 1)) {
        ShowMessage("Could not put it like that. I'd better rotate the plank.");
        RefreshBoard();
        return;
    }
    RemoveTargetObject(target);
    ++m_iWoodsSet;
    if (m_iWoodsSet == TPlankFord::kPlaces) {
        CompleteFord();
        RefreshBoard();
        // Ends skip mode when the player lays the last plank by hand; Skip reaches CompleteFord
        // without this call.
        if (gGameApp)
            gGameApp->mHintManager.StopSkipMode();
        return;
    }
    AddTargetObject(PlaceTarget(m_iWoodsSet + 1), 2);
    RefreshBoard();
}

void TScreen_04P1::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "crystal_on_swamp" && gGameApp) {
        gGameApp->AddTask("task_loc_04_p1_5th_crystal");
        // State 3 makes HasOpenTask answer false from now on, so hints elsewhere stop leading
        // here.
        m_iCurState = 3;
        LeaveAfter(2.0f, kSwampState);
    }
    TMiniGameScene::OnPickableTaken(widget, pickable);
}

void TScreen_04P1::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshBoard();
}

// ---- hints ----

bool TScreen_04P1::MakeHint() {
    if (HintPickableObject())
        return true;
    if (m_iCurState == 0 && CarriesPlanks()) {
        ShowMessage("The wooden planks can be placed temporaly here...");
        HintAtWidget("Target_doski");
        return true;
    }
    // Once the bushes are parted the crystal is a pickable object, which the first test of this
    // method looks after.
    if (m_iCurState == 2 && !m_bBushClicked) {
        HintAtWidget("Target_island");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

// Visit ends the search when this scene has already been asked. In state 0 there is work here only
// while a bundle is carried; states 1 and 2 count as open without any item.
bool TScreen_04P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    return (m_iCurState == 0 && CarriesPlanks()) || m_iCurState == 1 || m_iCurState == 2;
}
