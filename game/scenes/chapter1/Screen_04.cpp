/*
 * Runs a location with two close-ups and a fallen tree that blocks the way to state 40. Using the
 * right item on a target sets a progress flag or raises m_iSawUsed and leads to a new object, at
 * once or when a sequence ends; taking an object from a close-up sets a second flag in
 * OnPickableTaken. A close-up is finished when both its objects are taken, the tree after two
 * cuts. RefreshSceneObjects sets the pictures from these values, OwnWorkLeft and MakeHint judge
 * from them what can still be done, and Describe saves them.
 */
#include "game/scenes/chapter1/Screen_04.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/media/Cursor.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/panels/Trailer.h"
#include "game/panels/ZoomScreenFrame.h"

#include <string>

namespace {

const char* const kClickBread = "screen\\Screen_04\\zoom_1\\click_use_stale_bread.xml";
const char* const kUseBread = "screen\\Screen_04\\zoom_1\\use_stale_bread.xml";
const char* const kUseSaber = "screen\\Screen_04\\zoom_1\\use_saber.xml";
const char* const kUseTeapot = "screen\\Screen_04\\zoom_2\\use_empty_teapot.xml";
// Indexed by m_iSawUsed - 1, so the first cut plays entry 0 and the second entry 1.
const char* const kUseSaw[2] = {"screen\\Screen_04\\use_saw1.xml", "screen\\Screen_04\\use_saw2.xml"};
// The loops of both close-ups are in this list too: they start with the location, not when a
// close-up is opened.
const char* const kLoops[] = {"screen\\Screen_04\\loop_after_start_1.xml",
                              "screen\\Screen_04\\loop_after_start_2.xml",
                              "screen\\Screen_04\\loop_after_start_3.xml",
                              "screen\\Screen_04\\zoom_1\\loop_after_start.xml",
                              "screen\\Screen_04\\zoom_2\\z2_loop_after_start1.xml",
                              "screen\\Screen_04\\zoom_2\\z2_loop_after_start2.xml"};
const char* const kBread = "inventory_stale_bread";
const char* const kSaber = "inventory_rusty_saber";
const char* const kTeapot = "inventory_empty_teapot";
const char* const kSaw = "inventory_saw";
// These follow the order of the AddCloseUp calls in the constructor.
const int kZoom1 = 0, kZoom2 = 1;
const int kOwnState = 12, kForestEdgeState = 11, kPlankFordState = 13, kVillageState = 40;
const int kStaleBreadSound = 154;

} // namespace

TScreen_04::TScreen_04()
    : TLocationScene("04", 104, "screen\\Screen_04\\layout.xml"),
      trailer_(std::make_unique<TTrailer>(kOwnState, 1040, "screen\\Trailer_101", false)) {
    // Each list names both objects of its close-up, though only the wire cutter is registered from
    // the start. The names have to match the later AddPickableObject calls in OnTargetObjectClick
    // and OnTeapotFilled.
    AddCloseUp({"screen\\Screen_04\\zoom_1\\layout.xml", "S04_ZOOM1_CLOSE", 405, 530,
                {"z1_sturdy_musket", "z1_lighter"}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_04\\zoom_2\\layout.xml", "S04_ZOOM2_CLOSE", 133, 419,
                {"z2_wire-cutter", "z2_gas_teapot"}, &m_bZoom2});
    UpdateOnceAfterLoad();
}

// Kept out of the header, where TTrailer is an incomplete type that unique_ptr could not delete.
TScreen_04::~TScreen_04() = default;

// ---- entering ----

void TScreen_04::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_Screen_04_p1", 13);
    AddTargetObject("Target_Screen_17", 2);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("z2_Target_use_empty_teapot", 2);
    AddTargetObject("z1_Target_use_stale_bread", 2);
    AddTargetObject("z1_Target_musket", 2);
    AddTargetObject("Target_use_saw", 2);
    // The one object that can be picked up from the start; the lighter, musket, gas and planks are
    // each earned by using an item.
    AddPickableObject("z2_wire-cutter", "inventory_wire-cutter", Loc.GetInventoryName("Wire Cutter"), "", true, false);
}

void TScreen_04::LoadState(bool stateOnly) {
    TLocationScene::LoadState(stateOnly);
    if (!stateOnly)
        RefreshSceneObjects();
}

void TScreen_04::SetUp() {
    GrantTesterItem("Stale Bread", kBread);
    GrantTesterItem("Rusty Saber", kSaber);
    GrantTesterItem("Empty Teapot", kTeapot);
    GrantTesterItem("Saw", kSaw);
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

void TScreen_04::UpdateScene() {
    if (gGameApp && gGameApp->GetState() == kOwnState)
        trailer_->Update();
}

// ---- playing ----

bool TScreen_04::OpenZoom(int k, bool open, bool animated) {
    // Only closing is held back, and only for the second close-up: the sequence ends in
    // OnTeapotFilled, which hands out an object that belongs to it.
    if (k == kZoom2 && !open && IsPlaying(kUseTeapot))
        return false;
    return TLocationScene::OpenZoom(k, open, animated);
}

void TScreen_04::OnTargetObjectClick(const std::string& target) {
    // Read once, before a branch uses the item up. At the four places of use an empty hand gets a
    // remark, the right item does its work, and another item has no effect.
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kForestEdgeState);
    } else if (target == "Target_Screen_17") {
        if (m_iSawUsed < 2)
            ShowMessage("What's that? An abandoned village? But I could not reach it through the fallen tree - I "
                        "have to get rid of it first.");
        else
            LeaveTo(kVillageState, target);
    } else if (target == "Target_Screen_04_p1") {
        LeaveTo(kPlankFordState, target);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "z1_Target_use_stale_bread") {
        if (held.empty()) {
            PlayOnce(kClickBread);
            ShowMessage("What?! He is... not so dead! His teath could crack anything - even stone-stale bread.");
        } else if (held == kBread) {
            if (gGameApp)
                gGameApp->mSoundBank.Play(kStaleBreadSound, false);
            // The lighter can be picked up from here on, and taking it is left to the player,
            // unlike the gas, which OnTeapotFilled takes by itself.
            AddPickableObject("z1_lighter", "inventory_lighter", Loc.GetInventoryName("Lighter"), "", true, false);
            m_bStaleBreadUsed = true;
            PlayOnce(kUseBread);
            UseUp(kBread);
        }
    } else if (target == "z1_Target_musket") {
        if (held.empty()) {
            ShowMessage("This fallen warrior will never drop his weapon even after death. But I think he does not "
                        "care what weapon to carry now - an old musket or rusty saber...");
        } else if (held == kSaber) {
            ShowMessage("This dead soldier helps us and gives out his weapon! I think not all mysterious things "
                        "here is on a smoke demon's side.");
            AddPickableObject("z1_sturdy_musket", "inventory_sturdy_musket", Loc.GetInventoryName("Sturdy Musket"), "",
                              true, false);
            m_bRustySaberUsed = true;
            PlayOnce(kUseSaber);
            UseUp(kSaber);
            // Shows the rusty saber, whose picture depends on the flag just set.
            RefreshSceneObjects();
        }
    } else if (target == "z2_Target_use_empty_teapot") {
        if (held.empty()) {
            ShowMessage("Smells like the natural source of raw gas.");
        } else if (held == kTeapot) {
            m_bEmptyTeapotUsed = true;
            // The gas is not added here but at the end of the sequence. By then the teapot is used
            // up and the flag is set, so this callback is the only way to the gas.
            PlayOnce(kUseTeapot, this, &TScreen_04::OnTeapotFilled);
            UseUp(kTeapot);
        }
    } else if (target == "Target_use_saw") {
        if (held.empty()) {
            ShowMessage("This fallen tree is so massive... I cant't move it without sawing off all the planks from "
                        "it first.");
        } else if (held == kSaw && m_iSawUsed < 2) {
            UseUp(kSaw);
            // The cut is counted before its sequence starts, and OnSawDone relies on that: it
            // reads 1 after the first cut and 2 after the second. The test for less than 2 keeps
            // the index in range: from 1 the count goes to 2 and kUseSaw[1] plays.
            ++m_iSawUsed;
            PlayOnce(kUseSaw[m_iSawUsed - 1], this, &TScreen_04::OnSawDone);
        }
    }
}

void TScreen_04::OnTeapotFilled(void*) {
    // The object has to be registered before it can be taken by name. Taking it right away spares
    // the player a click.
    AddPickableObject("z2_gas_teapot", "inventory_raw_gas", Loc.GetInventoryName("Gas"), "", true, false);
    TakePickableObject("z2_gas_teapot");
}

void TScreen_04::OnSawDone(void*) {
    // Both cuts end in this method; the count, already raised by the click, tells them apart.
    if (m_iSawUsed == 1) {
        // The saw is still wanted for the second cut: back into the hand.
        if (gGameApp) {
            // The click used the saw up, so it is added anew before its widget is looked up under
            // the same name. If no widget is found, the saw just stays out of the hand.
            gGameApp->mInventory.AddItem(Loc.GetInventoryName("Saw"), kSaw);
            if (hxWidget* saw = g_pHxManager ? g_pHxManager->FindWidget(kSaw) : nullptr)
                gGameApp->mCursor.AttachWidget(saw, TGameCursor::kToInventory, false);
        }
        return;
    }
    RemoveTargetObject("Target_use_saw");
    // Removed and added again to change the target's number from 2, given in RegisterObjects, to
    // 6.
    RemoveTargetObject("Target_Screen_17");
    AddTargetObject("Target_Screen_17", 6);
    AddPickableObject("wooden_planks_2", "inventory_wooden_planks_2", Loc.GetInventoryName("Wooden Planks"), "", true,
                      false);
    // The planks are handed over without a click, as the gas is.
    TakePickableObject("wooden_planks_2");
    RefreshSceneObjects();
}

void TScreen_04::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    // Each close-up is done, and closes, once both its items are taken.
    auto taken = [this](bool& flag, bool other, int zoom, const char* zoomTarget) {
        // flag refers to the member itself, while other is a copy of its partner's value. If the
        // wire cutter is taken first, other is false and the close-up stays open; when the teapot
        // follows, other is true, the frame closes and the target is retired.
        flag = true;
        if (other) {
            if (TZoomScreenFrame* frame = FrameOf(zoom))
                frame->StartClose();
            RetireTarget(zoomTarget);
        }
        // Needed after the first object as well: its picture has to go while the close-up stays
        // open.
        RefreshSceneObjects();
    };
    const std::string& name = pickable.widgetName;
    // The planks match none of these names and go straight to the base call, so they have no flag
    // here.
    if (name == "z2_wire-cutter")
        taken(m_bWireCutterTaken, m_bGasTeapotTaken, kZoom2, "Target_zoom_2");
    else if (name == "z2_gas_teapot")
        taken(m_bGasTeapotTaken, m_bWireCutterTaken, kZoom2, "Target_zoom_2");
    else if (name == "z1_sturdy_musket")
        taken(m_bSturdyMusketTaken, m_bLighterTaken, kZoom1, "Target_zoom_1");
    else if (name == "z1_lighter")
        taken(m_bLighterTaken, m_bSturdyMusketTaken, kZoom1, "Target_zoom_1");
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_04::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

void TScreen_04::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    const bool sparkles = gGameApp && gGameApp->mMenu && gGameApp->mMenu->m_Difficulty.m_iDifficulty < 2;
    SetVisible("Particle_zoom_1", sparkles && !(m_bLighterTaken && m_bSturdyMusketTaken));
    SetVisible("Particle_zoom_2", sparkles && !(m_bWireCutterTaken && m_bGasTeapotTaken));
    // Unlike the sparkles above, this one ignores the difficulty and stays through counts 0 and 1.
    SetVisible("Particle_use_saw", m_iSawUsed != 2);
    // Visible only between the use of the bread and the taking of the lighter.
    SetVisible("lighter", m_bStaleBreadUsed && !m_bLighterTaken);
    SetVisible("rusty_saber", m_bRustySaberUsed);
    SetVisible("sturdy_musket", !m_bSturdyMusketTaken);
    SetVisible("wire-cutter", !m_bWireCutterTaken);
    // Hides only: this method never shows the gas pictures, so before the teapot is taken they
    // stay as they were.
    if (m_bGasTeapotTaken)
        for (const char* gas : {"z2_gas", "z2_raw_gas", "z2_raw_gas_sh", "z2_raw_gas_up"})
            SetVisible(gas, false);
}

// ---- hints ----

bool TScreen_04::OwnWorkLeft() const {
    // Work counts only if it can be done now. An unused saber, loaf, teapot or saw matters once it
    // is carried, while an object already earned or lying ready matters until it is taken. With
    // the wire cutter taken and nothing carried or earned, the result is false and the search
    // moves on to the neighbours.
    return (!m_bRustySaberUsed && Carries(kSaber)) || (m_bRustySaberUsed && !m_bSturdyMusketTaken) ||
           (!m_bStaleBreadUsed && Carries(kBread)) || (m_bStaleBreadUsed && !m_bLighterTaken) || !m_bWireCutterTaken ||
           (!m_bEmptyTeapotUsed && Carries(kTeapot)) || (m_iSawUsed < 2 && Carries(kSaw));
}

// Goes from the nearest help to the farthest: the open close-up, an object to pick up, the work
// left here, then other locations. The result is true for an object found by HintPickableObject or
// for spoken advice, and false where the hint merely points somewhere or finds nothing.
bool TScreen_04::MakeHint() {
    // Advice: the message and the place.
    auto advise = [this](const char* message, const char* widget) {
        ShowMessage(message);
        HintAtWidget(widget);
        return true;
    };
    auto towardCloseButton = [this] {
        if (hint)
            hint->HintAt(100, 270, 0);
        return false;
    };
    if (IsZoomOpen(kZoom1)) {
        if (HintPickableObject())
            return true;
        if (!m_bRustySaberUsed && Carries(kSaber))
            return advise("I should use rusty saber here...", "z1_Target_musket");
        if (m_bRustySaberUsed && !m_bSturdyMusketTaken) {
            HintAtWidget("Target_Back");
            return false;
        }
        if (!m_bStaleBreadUsed && Carries(kBread))
            return advise("I should use bread here...", "z1_Target_use_stale_bread");
        if (m_bStaleBreadUsed && !m_bLighterTaken) {
            HintAtWidget("Target_Back");
            return false;
        }
        return towardCloseButton();
    }
    if (IsZoomOpen(kZoom2)) {
        if (HintPickableObject())
            return true;
        if (!m_bWireCutterTaken) {
            HintAtWidget("Target_Back");
            return false;
        }
        if (!m_bEmptyTeapotUsed && Carries(kTeapot))
            return advise("I should use teapot here...", "z2_Target_use_empty_teapot");
        return towardCloseButton();
    }
    if (HintPickableObject())
        return true;
    // This test and the two after it cover the same seven conditions as OwnWorkLeft, split by
    // place: first close-up, second close-up, tree. A condition added to one has to be added to
    // the other, or HasOpenTask would report work here that no hint leads to.
    if ((!m_bRustySaberUsed && Carries(kSaber)) || (m_bRustySaberUsed && !m_bSturdyMusketTaken) ||
        (!m_bStaleBreadUsed && Carries(kBread)) || (m_bStaleBreadUsed && !m_bLighterTaken)) {
        HintAtWidget("Target_zoom_1");
        return false;
    }
    if (!m_bWireCutterTaken || (!m_bEmptyTeapotUsed && Carries(kTeapot))) {
        HintAtWidget("Target_zoom_2");
        return false;
    }
    if (m_iSawUsed < 2 && Carries(kSaw))
        return advise("I should use saw here...", "Target_use_saw");
    // The neighbours come in the same order as in HasOpenTask. If none has an open task, nothing
    // is pointed at, Target_Back included.
    if (HasOpenTaskFromHere(kPlankFordState))
        HintAtWidget("Target_Screen_04_p1");
    else if (m_iSawUsed >= 2 && HasOpenTaskFromHere(kVillageState))
        HintAtWidget("Target_Screen_17");
    else if (HasOpenTaskFromHere(kForestEdgeState))
        HintAtWidget("Target_Back");
    return false;
}

bool TScreen_04::HasOpenTask(std::vector<int>& visited) {
    // The forest edge asks this location and is asked by it in turn; a location already in visited
    // answers false, so the search ends.
    if (!Visit(visited))
        return false;
    if (OwnWorkLeft())
        return true;
    // State 40 is asked only after the second cut, because the tree bars the way until then.
    return HasOpenTaskIn(kPlankFordState, visited) || (m_iSawUsed >= 2 && HasOpenTaskIn(kVillageState, visited)) ||
           HasOpenTaskIn(kForestEdgeState, visited);
}

// ---- the saved state ----

void TScreen_04::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bStaleBreadUsed", m_bStaleBreadUsed);
    save.Bool("m_bRustySaberUsed", m_bRustySaberUsed);
    save.Bool("m_bEmptyTeapotUsed", m_bEmptyTeapotUsed);
    save.Bool("m_bWireCutterTaken", m_bWireCutterTaken);
    save.Bool("m_bGasTeapotTaken", m_bGasTeapotTaken);
    save.Bool("m_bLighterTaken", m_bLighterTaken);
    save.Bool("m_bSturdyMusketTaken", m_bSturdyMusketTaken);
    // It names the file of the cut: "use_saw" and a number.
    save.Int("m_iSawUsed", m_iSawUsed, 0, 2);
    // This sequence and the next two have no callback, since their flags and objects are dealt
    // with at the click.
    save.PlayState("click_use_stale_bread", kClickBread);
    save.PlayState("use_stale_bread", kUseBread);
    save.PlayState("use_saber", kUseSaber);
    // The callback must be the one given to PlayOnce, as the gas is added nowhere else.
    save.PlayState("use_empty_teapot", kUseTeapot, this, &TScreen_04::OnTeapotFilled);
    // Both cuts share one callback, so m_iSawUsed has to be restored along with them for OnSawDone
    // to know which cut has ended.
    save.PlayState("use_saw1", kUseSaw[0], this, &TScreen_04::OnSawDone);
    save.PlayState("use_saw2", kUseSaw[1], this, &TScreen_04::OnSawDone);
}
