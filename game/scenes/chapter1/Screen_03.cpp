/*
 * Runs the forest edge from its opening sequence to the point where its paths lead on. Until that
 * sequence ends m_iCurState is 0 and no click target has been added; OnBoyFadeDone adds them and
 * sets it to 1. From then on clicks open close-ups, leave for a neighbouring location or use the
 * lantern, and taking an item sets a flag. Those flags are the shared state: RefreshSceneObjects
 * turns them into visible pictures, MakeHint and HasOpenTask into advice, Describe into saved
 * values. A flag therefore has to change before the refresh that depends on it.
 */
#include "game/scenes/chapter1/Screen_03.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/panels/Trailer.h"
#include "game/panels/ZoomScreenFrame.h"

namespace {

const char* const kBoyFade = "screen\\screen_03\\boy_fade.xml";
const char* const kMonster = "screen\\screen_03\\monster3.xml";
const char* const kUseLantern = "screen\\screen_03\\use_lantern.xml";
const char* const kLoops[] = {"screen\\screen_03\\loop_after_start.xml", "screen\\screen_03\\loop_after_start1.xml",
                              "screen\\screen_03\\loop_after_start2.xml"};
const char* const kLantern = "inventory_lantern";
// The order of the AddCloseUp calls in the constructor gives these indexes, so the two have to
// change together.
const int kZoom1 = 0, kZoom2 = 1;
const int kOwnState = 11, kCampState = 9, kSwampState = 12, kForestState = 14;

} // namespace

TScreen_03::TScreen_03()
    : TLocationScene("03", 103, "screen\\Screen_03\\layout.xml"),
      trailer_(std::make_unique<TTrailer>(kOwnState, 1030, "screen\\Trailer_101", false)) {
    AddCloseUp({"screen\\Screen_03\\zoom_1\\layout.xml", "S03_ZOOM1_CLOSE", 720, 455, {"z1_showel"}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_03\\zoom_2\\layout.xml", "S03_ZOOM2_CLOSE", 483, 408, {"z2_stale_bread"}, &m_bZoom2});
    UpdateOnceAfterLoad();
}

// Defined here because the header only declares TTrailer, and unique_ptr needs the complete type
// to delete it.
TScreen_03::~TScreen_03() = default;

// ---- entering ----

void TScreen_03::RegisterObjects() {
    AddPickableObject("z2_stale_bread", "inventory_stale_bread", Loc.GetInventoryName("Stale Bread"),
                      "z2_Particle_stale_bread", true, false);
    AddPickableObject("z1_showel", "inventory_showel", Loc.GetInventoryName("Showel"), "", true, false);
    // The click targets come with the end of the opening sequence.
}

void TScreen_03::LoadState(bool stateOnly) {
    TLocationScene::LoadState(stateOnly);
    // With stateOnly the pictures stay as they are: the render is not removed and the flags are
    // not applied.
    if (stateOnly)
        return;
    // The forest's render belongs to the opening sequence only.
    if (m_iCurState > 0)
        if (hxWidget* render = g_pHxManager ? g_pHxManager->FindWidget("03_wood_render2") : nullptr)
            RemovePicture(render);
    RefreshSceneObjects();
}

void TScreen_03::SetUp() {
    if (!gGameApp)
        return;
    // OnBoyFadeDone shows the panel again; a sequence that ended without that callback would leave
    // the player without it.
    if (m_iCurState == 0)
        gGameApp->mInventory.HidePanel();
    GrantTesterItem("Lantern", kLantern);
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

void TScreen_03::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (!gGameApp)
        return;
    gGameApp->AddTask("task_loc_03_monster_takes_boy");
    if (m_iCurState == 0) {
        gGameApp->PlayMusic(8);
        gGameApp->PlayAmbience(1);
        // The callback is what leads out of state 0. The return keeps the monster for a later
        // entry, even if the lantern is carried already; the usual music starts in the callback.
        PlayOnce(kBoyFade, this, &TScreen_03::OnBoyFadeDone);
        return;
    }
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(5);
    // The lantern need only be carried, not held. The flag is set before the sequence starts and
    // is saved, so leaving halfway does not bring the monster back.
    if (Carries(kLantern) && !m_bMonsterPlayed) {
        m_bMonsterPlayed = true;
        PlayOnce(kMonster);
    }
}

void TScreen_03::OnBoyFadeDone(void*) {
    if (!gGameApp)
        return;
    gGameApp->mInventory.ShowPanel();
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_Screen_04", 7);
    AddTargetObject("Target_Screen_05", 2);
    AddTargetObject("Target_info_1", 2);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("z2_Target_info_1", 1);
    ShowMessage("Jacob?! What was that? A vision? I think I've breath in swamp gas... khe-khe...");
    // LoadState, SetUp, OnFadeInDone and MakeHint take 0 to mean that the opening sequence is
    // still due or running.
    m_iCurState = 1;
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(5);
}

void TScreen_03::UpdateScene() {
    if (gGameApp && gGameApp->GetState() == kOwnState)
        trailer_->Update();
}

// ---- playing ----

bool TScreen_03::OpenZoom(int k, bool open, bool animated) {
    // The base may refuse, and then nothing is said. Closing passes through here too, hence the
    // test of open below.
    if (!TLocationScene::OpenZoom(k, open, animated))
        return false;
    if (k == kZoom1 && open)
        ShowMessage("Jacob's toy showel! We are on the right way. I am sure the boy was taken to the forest.");
    return true;
}

void TScreen_03::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back") {
        LeaveTo(kCampState);
    } else if (target == "Target_Screen_04") {
        LeaveTo(kSwampState, target);
    } else if (target == "Target_Screen_05") {
        // What is in the hand decides: the lantern opens the way, another item does nothing, an
        // empty hand leaves once m_bScr05Opened is set. Lighting the path and walking into it thus
        // take two clicks, the second with nothing held.
        if (HeldItemName() == kLantern) {
            PlayOnce(kUseLantern);
            m_bScr05Opened = true;
            Cursor()->AttachWidget(nullptr, 0, true); // the lantern stays in the inventory
            // Removed and added again to change the target's number from 2, given in
            // OnBoyFadeDone, to 6.
            RemoveTargetObject(target);
            AddTargetObject(target, 6);
        } else if (!NothingHeld()) {
            // Nothing else lights the way.
        } else if (m_bScr05Opened) {
            LeaveTo(kForestState, target);
        } else {
            ShowMessage("It is too dark there in the deep scary forest. So creepy... I have goosebumps on my skin "
                        "and won't go there without a lantern.");
        }
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_info_1") {
        ShowMessage("A sign points somewhere to the swamp. Maybe there was a settlement... long-long ago...");
    } else if (target == "z2_Target_info_1") {
        ShowMessage("This bird is dead. Something bad has happened here.");
    }
}

void TScreen_03::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "z2_stale_bread") {
        // Set before the refresh below, which hides the loaf and its sparkle by this flag.
        m_bStaleBreadTaken = true;
        ShowMessage("This bread is stone stale. It is harder than rock and as heavy. Maybe something is hidden "
                    "inside it?");
        if (TZoomScreenFrame* frame = FrameOf(kZoom2))
            frame->StartClose(); // it closes through "S03_ZOOM2_CLOSE"
        RetireTarget("Target_zoom_2");
        RefreshSceneObjects();
    } else if (pickable.widgetName == "z1_showel") {
        m_bShowelTaken = true;
        RefreshSceneObjects();
        if (TZoomScreenFrame* frame = FrameOf(kZoom1))
            frame->StartClose();
        RetireTarget("Target_zoom_1");
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_03::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

void TScreen_03::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    // Sparkles appear at difficulty 0 and 1; at 2 and above, or with no menu to ask, there are
    // none.
    const bool sparkles = gGameApp && gGameApp->mMenu && gGameApp->mMenu->m_Difficulty.m_iDifficulty < 2;
    SetVisible("Particle_zoom_1", sparkles && !m_bShowelTaken);
    SetVisible("Particle_zoom_2", sparkles && !m_bStaleBreadTaken);
    SetVisible("showel", !m_bShowelTaken);
    SetVisible("stale_bread", !m_bStaleBreadTaken);
}

// ---- hints ----

bool TScreen_03::MakeHint() {
    if (m_iCurState == 0)
        return false; // the opening sequence runs
    // While a close-up is open the hint stays inside it: first an object to pick up, then, once
    // its item is taken, the way out.
    if (IsZoomOpen(kZoom1) || IsZoomOpen(kZoom2)) {
        if (HintPickableObject())
            return true;
        const bool taken = IsZoomOpen(kZoom1) ? m_bShowelTaken : m_bStaleBreadTaken;
        if (taken && hint)
            hint->HintAt(100, 270, 0); // toward the close button
        return false;
    }
    if (HintPickableObject())
        return true;
    // The first condition that holds wins. With shovel and bread taken, the lantern carried and
    // the path still dark, the hint goes to Target_Screen_05. Target_Back is the fallback and is
    // not checked for work behind it. The result is false even though something was pointed at.
    if (!m_bShowelTaken)
        HintAtWidget("Target_zoom_1");
    else if (!m_bStaleBreadTaken)
        HintAtWidget("Target_zoom_2");
    else if (!m_bScr05Opened && Carries(kLantern))
        HintAtWidget("Target_Screen_05");
    else if (HasOpenTaskFromHere(kSwampState))
        HintAtWidget("Target_Screen_04");
    else if (m_bScr05Opened && HasOpenTaskFromHere(kForestState))
        HintAtWidget("Target_Screen_05");
    else
        HintAtWidget("Target_Back");
    return false;
}

bool TScreen_03::HasOpenTask(std::vector<int>& visited) {
    // Locations ask each other: 11 asks 12, and 12 asks 11 back. Visit refuses a location already
    // in visited, which ends that circle with false.
    if (!Visit(visited))
        return false;
    if (!m_bShowelTaken || !m_bStaleBreadTaken)
        return true;
    // Without the lantern the dark path does not count, since nothing can be done about it yet.
    if (!m_bScr05Opened && Carries(kLantern))
        return true;
    if (HasOpenTaskIn(kSwampState, visited))
        return true;
    // The forest is asked only under the condition that lets the player go there, so no hint leads
    // to a closed path.
    if (m_bScr05Opened && HasOpenTaskIn(kForestState, visited))
        return true;
    return HasOpenTaskIn(kCampState, visited);
}

// ---- the saved state ----

void TScreen_03::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bStaleBreadTaken", m_bStaleBreadTaken);
    save.Bool("m_bShowelTaken", m_bShowelTaken);
    save.Bool("m_bScr05Opened", m_bScr05Opened);
    save.Bool("m_bMonsterPlayed", m_bMonsterPlayed);
    // Takes the same callback as the PlayOnce in OnFadeInDone, since a restored sequence also has
    // to end with the targets added and the panel shown.
    save.PlayState("boy_fade", kBoyFade, this, &TScreen_03::OnBoyFadeDone);
    save.PlayState("monster3", kMonster);
    save.PlayState("use_lantern", kUseLantern);
}
