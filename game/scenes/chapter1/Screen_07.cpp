/*
 * Drives the tent's main view and its three close-ups through one click script, in which a
 * target's name picks a way out, a close-up, an animation or a message. Progress lies in saved
 * flags: clicks, taken items and animation ends set them, and RefreshSceneObjects derives the
 * pictures from them, so it has to run after a flag that changes a picture. MakeHint and
 * HasOpenTask read the same flags to find what is left to do. m_iCurState only separates the first
 * arrival (0) from the time after it (1). The states of the safe and of the rings' lock are read
 * from outside and decide what the tent shows or still offers.
 */
#include "game/scenes/chapter1/Screen_07.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "game/panels/ZoomScreenFrame.h"

namespace {

// Game states, as LeaveTo, ProgressOf and HasOpenTaskFromHere take them.
const int kCamp = 9, kRingsLock = 19, kTent = 20, kSafe = 21, kTentSearch = 22, kRiver = 23;
// The scene's id for the base constructor, not a game state: kTent is the one to compare with
// GetState.
const int kTentId = 107;
const int kWrenchSound = 165;

// One constant serves both to play an animation and to save its play state in Describe, so the two
// cannot drift apart.
const char* const kArrival = "screen\\Screen_07\\play_after_start.xml";
const char* const kClickQuill = "screen\\Screen_07\\zoom_3\\click_quill.xml";
const char* const kTakeSecretNote = "screen\\Screen_07\\zoom_3\\take_secret_note.xml";
// Written with a small "s" as the story names them; the registry finds them either way.
const char* const kUseWrench = "screen\\screen_07\\zoom_2\\use_wrench.xml";
const char* const kClickFurajk = "screen\\screen_07\\zoom_1\\click_furajk.xml";
const char* const kFurajk = "screen\\screen_07\\zoom_1\\furajk.xml";
const char* const kUseLetter = "screen\\screen_07\\zoom_1\\use_letter.xml";
const char* const kUseMagnifyingGlass = "screen\\screen_07\\zoom_1\\use_magnifying_glass.xml";
// All are started together in SetUp, those of the close-ups too, whether or not a close-up is
// open.
const char* const kLoops[] = {
    "screen\\Screen_07\\loop_after_start.xml",
    "screen\\Screen_07\\zoom_3\\loop_after_start.xml",
    "screen\\Screen_07\\zoom_2\\z2_loop_after_start.xml",
    "screen\\Screen_07\\zoom_1\\z1_loop_after_start.xml",
};
const char* const kPegMessage = "I may find a better use for this peg - it can hold something on the light.";

} // namespace

TScreen_07::TScreen_07()
    : TLocationScene("07", kTentId, "screen\\Screen_07\\layout.xml"),
      story_(std::make_unique<TTrailer>(kTent, 1070, "screen\\Trailer_101", false)) {
    // The order of these calls gives the close-ups their indices: OpenZoom1, IsZoomOpen(0) and the
    // rest count from 0, so FrameOf(1) is zoom_2. Swapping two calls would open and hint the wrong
    // one.
    AddCloseUp({"screen\\Screen_07\\zoom_1\\layout.xml", "S07_ZOOM1_CLOSE", 163, 161, {}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_07\\zoom_2\\layout.xml", "S07_ZOOM2_CLOSE", 580, 591, {"z2_wooden_bars"}, &m_bZoom2});
    AddCloseUp(
        {"screen\\Screen_07\\zoom_3\\layout.xml", "S07_ZOOM3_CLOSE", 882, 356, {"z3_bucket_with_sand"}, &m_bZoom3});
    UpdateOnceAfterLoad();
}

// Defined here and not in the header, where TTrailer is only declared: unique_ptr needs the
// complete type to delete it.
TScreen_07::~TScreen_07() = default;

// ---- entering ----

void TScreen_07::RegisterObjects() {
    // "z1_letter" and "z1_magnifying_glass" are absent on purpose: the click script adds them when
    // the note and the glass are put in place, which keeps the steps in order.
    static const std::pair<const char*, int> kTargets[] = {
        {"Target_Back", 5},          {"Target_Screen_07_h1", 13}, {"Target_Screen_07_p1", 13},
        {"Target_Screen_08", 6},     {"Target_zoom_1", 13},       {"Target_zoom_2", 13},
        {"Target_zoom_3", 13},       {"z3_Target_info_1", 1},     {"z3_Target_info_2", 1},
        {"z3_quill", 14},            {"z3_secret_note", 14},      {"z2_Target_info", 1},
        {"z2_Target_use_wrench", 2}, {"z1_furajk", 1},            {"z1_prish_up", 14},
        {"z1_Target_use_letter", 2},
    };
    for (const auto& [name, kind] : kTargets)
        AddTargetObject(name, kind);
    // Only the bucket can be taken from the start. The wooden bars and the secret note are added
    // later, by the wrench and by the end of the note's animation.
    AddPickableObject("z3_bucket_with_sand", "inventory_bucket_with_sand", Loc.GetInventoryName("Bucket with Sand"),
                      "z3_Particle_bucket_with_sand", true, false);
}

void TScreen_07::AfterLoadState() {
    TLocationScene::AfterLoadState();
    // Once the arrival has played, the tent's first picture gives way to the layout's own.
    if (m_iCurState >= 1)
        if (hxWidget* render = g_pHxManager ? g_pHxManager->FindWidgetIfAny("07_Tent_render2") : nullptr)
            RemovePicture(render);
}

void TScreen_07::SetUp() {
    if (ProgressOf(kRingsLock) >= 1)
        RetireTarget("Target_zoom_3");
    // The panel stays hidden during the first arrival; OnIntroPlayed is what brings it back.
    if (m_iCurState == 0)
        gGameApp->mInventory.HidePanel();
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(5);
    GrantTesterItem("Wrench", "inventory_wrench");
    GrantTesterItem("Magnifying Glass", "inventory_magnifying_glass");
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

// The arrival waits for the end of the fade. The state stays 0 while it plays and moves on only in
// OnIntroPlayed, so the later visits stop at the check below.
void TScreen_07::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (m_iCurState != 0)
        return;
    gGameApp->PlayMusic(9);
    gGameApp->PlayAmbience(1);
    PlayOnce(kArrival, this, &TScreen_07::OnIntroPlayed);
}

// Undoes what the first visit set up: SetUp's music and ambience replace those of the arrival, and
// the hidden panel returns. State 1 then keeps the arrival from being played again.
void TScreen_07::OnIntroPlayed(void*) {
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(5);
    gGameApp->mInventory.ShowPanel();
    m_iCurState = 1;
    ShowMessage("What a...?! The demonic entiety haunts us - it pushed something from table to bucket...");
}

// The sequence advances only while the tent is the current game state.
void TScreen_07::UpdateScene() {
    if (gGameApp && gGameApp->GetState() == kTent)
        story_->Update();
}

// The strings are the names handed to the save, independent of the members, so a member can be
// renamed while its string stays.
void TScreen_07::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bBucketWithSandTaken", m_bBucketWithSandTaken);
    save.Bool("m_bSecretNoteTaken", m_bSecretNoteTaken);
    save.Bool("m_bWrenchPlayed", m_bWrenchPlayed);
    save.Bool("m_bCraneHandleUsed", m_bCraneHandleUsed);
    save.Bool("m_bSecretNoteUsed", m_bSecretNoteUsed);
    save.Bool("m_bMagnifyingGlassUsed", m_bMagnifyingGlassUsed);
    save.Bool("m_bWoodenBarsTaken", m_bWoodenBarsTaken);
    save.Bool("m_bFurajkPlayed", m_bFurajkPlayed);
    // The arrival and the taking of the note carry the same end handlers here as in their PlayOnce
    // calls. Without them, a game saved in the middle of either would come back with the panel
    // still hidden, or with the note's target gone and no note given.
    save.PlayState("play_after_start", kArrival, this, &TScreen_07::OnIntroPlayed);
    save.PlayState("click_quill", kClickQuill);
    save.PlayState("take_secret_note", kTakeSecretNote, this, &TScreen_07::OnSecretNoteTaken);
    save.PlayState("use_wrench", kUseWrench);
    save.PlayState("click_furajk", kClickFurajk);
    save.PlayState("furajk", kFurajk);
    save.PlayState("use_letter", kUseLetter);
    save.PlayState("use_magnifying_glass", kUseMagnifyingGlass);
}

// ---- the click script ----

void TScreen_07::OnTargetObjectClick(const std::string& target) {
    if (!gGameApp)
        return;
    // An empty name means a free hand. The spots that take an item tell three cases apart: a free
    // hand gets a message, the right item does the work, and a wrong item does nothing.
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kCamp);
    } else if (target == "Target_Screen_08") {
        LeaveTo(kRiver, target);
    } else if (target == "Target_Screen_07_h1") {
        LeaveTo(kTentSearch, target);
    } else if (target == "Target_Screen_07_p1") {
        LeaveTo(kSafe, target);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_zoom_3") {
        OpenZoom3(true, true);
    } else if (target == "z3_quill") {
        PlayOnce(kClickQuill);
    } else if (target == "z3_secret_note") {
        PlayOnce(kTakeSecretNote, this, &TScreen_07::OnSecretNoteTaken);
        // Removed at once, while the animation still plays, so that a second press cannot start it
        // again. The note itself is given by OnSecretNoteTaken.
        RemoveTargetObject("z3_secret_note");
    } else if (target == "z3_Target_info_1") {
        ShowMessage("Hmm... What's this? Transparent ink?! I've heart that they are used for cryptographic writing - "
                    "I'll see the inscription looking on the light through the note.");
    } else if (target == "z3_Target_info_2") {
        ShowMessage("I think this is an archeologyst's notebook. Maybe this is images from ruins in the deep wood - I "
                    "think they are worse visiting.");
    } else if (target == "z2_Target_info") {
        ShowMessage("What a big scratches?! I wonder who, or... What could cause such marks?");
    } else if (target == "z2_Target_use_wrench") {
        if (held.empty()) {
            ShowMessage("This nuts seem loose - it would be easy to unscrew them if I need wooden bars.");
        } else if (held == "inventory_wrench") {
            gGameApp->mSoundBank.Play(kWrenchSound, false);
            // The bars become an object to take only now that the nuts are undone. The flag below
            // must be set before the refresh, which reads it to swap the stool for the fallen one
            // and to show the bars.
            AddPickableObject("z2_wooden_bars", "inventory_wooden_bars", Loc.GetInventoryName("Wooden Bars"), "", true,
                              false);
            m_bWrenchPlayed = true;
            PlayOnce(kUseWrench);
            UseUp("inventory_wrench");
            RefreshSceneObjects();
        }
    } else if (target == "z1_furajk") {
        PlayOnce(kClickFurajk);
        ShowMessage("I'd better push on a clothes-peg.");
    } else if (target == "z1_prish_up") {
        // Pressing the peg ends both targets: with the jacket picture gone, its advice to push the
        // peg would make no sense.
        RemoveTargetObject("z1_furajk");
        RemoveTargetObject("z1_prish_up");
        m_bFurajkPlayed = true;
        PlayOnce(kFurajk);
        RefreshSceneObjects();
        ShowMessage(kPegMessage);
    } else if (target == "z1_Target_use_letter") {
        if (held.empty()) {
            ShowMessage(kPegMessage);
        } else if (held == "inventory_secret_note") {
            // Laying the note down creates the target that takes the magnifying glass, so the
            // glass cannot be used before the note.
            AddTargetObject("z1_letter", 2);
            m_bSecretNoteUsed = true;
            PlayOnce(kUseLetter);
            UseUp("inventory_secret_note");
        }
    } else if (target == "z1_letter") {
        if (held.empty()) {
            ShowMessage("Indeed, this is a secret note. But the letters are so tiny - could not read it. I wonder how "
                        "could I magnify an image.");
        } else if (held == "inventory_magnifying_glass") {
            gGameApp->AddTask("task_loc_07_code2_saint_statue");
            AddTargetObject("z1_magnifying_glass", 2);
            m_bMagnifyingGlassUsed = true;
            PlayOnce(kUseMagnifyingGlass);
            UseUp("inventory_magnifying_glass");
        }
    } else if (target == "z1_magnifying_glass") {
        ShowMessage("Crymson crystal?! Vile ritual praising the ancient demon?! I'd better hurry to the ruins in the "
                    "forest. Jacob is in danger, indeed.");
    }
}

// The note is registered as an object to take and taken in the same breath, so it goes the way of
// the other items. m_bSecretNoteTaken is not set here but in OnPickableTaken, under the same
// widget name.
void TScreen_07::OnSecretNoteTaken(void*) {
    ShowMessage("I hadn't encountered such secret notes for many years. The inscription on them is visible only when "
                "you look through it on light.");
    AddPickableObject("z3_secret_note", "inventory_secret_note", Loc.GetInventoryName("Secret Note"),
                      "z3_Particle_secret_note", true, false);
    TakePickableObject("z3_secret_note");
    gGameApp->AddTask("task_loc_07_secret_note");
}

// The bucket and the note can be taken in either order, and the second one closes their close-up.
// With the note first, the bucket's flag is still false and the close-up stays open; taking the
// bucket then finds m_bSecretNoteTaken set and closes it. The flags are set before the refresh
// that reads them, and the base handles every item last.
void TScreen_07::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    if (name == "z3_bucket_with_sand") {
        m_bBucketWithSandTaken = true;
        if (m_bSecretNoteTaken) {
            OpenZoom3(false, true);
            RefreshSceneObjects();
        }
    } else if (name == "z3_secret_note") {
        m_bSecretNoteTaken = true;
        if (m_bBucketWithSandTaken) {
            OpenZoom3(false, true);
            RefreshSceneObjects();
        }
    } else if (name == "z2_wooden_bars") {
        // With no frame there is nothing to close, but the target is still retired and the taking
        // recorded.
        if (TZoomScreenFrame* frame = FrameOf(1))
            frame->StartClose(); // it closes through "S07_ZOOM2_CLOSE"
        RetireTarget("Target_zoom_2");
        m_bWoodenBarsTaken = true;
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_07::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

// ---- the widgets ----

void TScreen_07::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    // The safe's way and sparkle follow the safe's state, below.
    const bool searchOpen = HasOpenTaskFromHere(kTentSearch);
    // From difficulty 2 up these four sparkles stay off. Below that, those of the second and third
    // close-ups last until their items are taken, and the search's as long as it has an open task.
    if (CurrentDifficulty() >= 2) {
        for (const char* sparkle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3", "Particle_Screen_07_h1"})
            SetVisible(sparkle, false);
    } else {
        SetVisible("Particle_zoom_2", !m_bWoodenBarsTaken);
        SetVisible("Particle_zoom_3", !(m_bSecretNoteTaken && m_bBucketWithSandTaken));
        SetVisible("Particle_Screen_07_h1", searchOpen);
    }
    SetVisible("Target_Screen_07_h1", searchOpen);
    SetVisible("bucket_with_sand", !m_bBucketWithSandTaken);
    SetVisible("secret_note", !m_bSecretNoteTaken);
    // There is no branch for the other case: until the wrench is used, the stool's two pictures
    // are left as they are.
    if (m_bWrenchPlayed) {
        SetVisible("stool", false);
        SetVisible("stool_fall", true);
    }
    // True only between the wrench and the taking of the bars.
    SetVisible("wooden_bars", m_bWrenchPlayed && !m_bWoodenBarsTaken);
    SetVisible("furajk", !m_bFurajkPlayed);
    SetVisible("secret_note_vis", m_bSecretNoteUsed);
    // The safe's progress picks the pictures: 0 hides the closed door, 1 shows it, 2 shows it open
    // with the bas-relief piece inside. At 3 the door stays open, the piece is gone, and the
    // target and sparkle below go as well.
    const int safe = ProgressOf(kSafe);
    if (safe == 0) {
        SetVisible("door_closed", false);
    } else if (safe == 1) {
        SetVisible("door_closed", true);
    } else {
        SetVisible("door_closed", false);
        SetVisible("rukojatki", false);
        SetVisible("door_open", true);
        SetVisible("safe_light", true);
        SetVisible("bas-relief_piece_3", safe < 3);
    }
    // The safe's way and sparkle follow its state whatever the difficulty said.
    SetVisible("Target_Screen_07_p1", safe < 3);
    SetVisible("Particle_Screen_07_p1", safe < 3);
}

// ---- hints ----

bool TScreen_07::MakeHint() {
    // Points at a fixed spot, for an open close-up in which nothing is left to do.
    auto hintOutside = [] {
        if (gGameApp)
            gGameApp->mHintManager.HintAt(100, 270, 0);
    };
    // Steps that need an item count only while it is carried: with the peg off and no note in hand
    // this is false, and the hint moves on to other work. HasOpenTask and the branch for the first
    // close-up repeat these conditions, so a change belongs in all three.
    const bool noteWork = !m_bFurajkPlayed ||
                          (!m_bSecretNoteUsed && Carries("inventory_secret_note")) ||
                          (m_bSecretNoteUsed && !m_bMagnifyingGlassUsed && Carries("inventory_magnifying_glass"));
    // An open close-up answers alone; each of the three branches returns before the main view is
    // considered.
    if (IsZoomOpen(0)) {
        if (HintPickableObject())
            return true;
        if (!m_bFurajkPlayed) {
            HintAtWidget("z1_prish_up");
            return true;
        }
        if (!m_bSecretNoteUsed && Carries("inventory_secret_note")) {
            ShowMessage("I should use secret note here...");
            HintAtWidget("z1_Target_use_letter");
            return true;
        }
        if (m_bSecretNoteUsed && !m_bMagnifyingGlassUsed && Carries("inventory_magnifying_glass")) {
            ShowMessage("I should use magnifying glass here...");
            HintAtWidget("z1_letter");
            return true;
        }
        hintOutside();
        return false;
    }
    if (IsZoomOpen(1)) {
        if (HintPickableObject())
            return true;
        if (!m_bWrenchPlayed && Carries("inventory_wrench")) {
            ShowMessage("I should use wrench here...");
            HintAtWidget("z2_Target_use_wrench");
            return true;
        }
        // The bars are loose but not yet taken, so there is still work here and the hint must not
        // send the player outside.
        if (m_bWrenchPlayed && !m_bWoodenBarsTaken)
            return false;
        hintOutside();
        return false;
    }
    if (IsZoomOpen(2)) {
        if (HintPickableObject())
            return true;
        if (!m_bSecretNoteTaken) {
            HintAtWidget("z3_secret_note");
            return true;
        }
        if (!m_bBucketWithSandTaken)
            return false;
        hintOutside();
        return false;
    }
    if (HintPickableObject())
        return true;
    // The main view names a close-up or a way out, not the action itself, and so ends in false, as
    // the close-ups do when they point outside. Work in the tent comes before that of its
    // neighbours.
    if (noteWork) {
        HintAtWidget("Target_zoom_1");
    } else if ((!m_bWrenchPlayed && Carries("inventory_wrench")) || (m_bWrenchPlayed && !m_bWoodenBarsTaken)) {
        HintAtWidget("Target_zoom_2");
    } else if (!m_bSecretNoteTaken || !m_bBucketWithSandTaken) {
        HintAtWidget("Target_zoom_3");
    } else if (HasOpenTaskFromHere(kTentSearch)) {
        HintAtWidget("Target_Screen_07_h1");
    } else if (HasOpenTaskFromHere(kSafe)) {
        HintAtWidget("Target_Screen_07_p1");
    } else if (HasOpenTaskFromHere(kRiver)) {
        HintAtWidget("Target_Screen_08");
    } else if (HasOpenTaskFromHere(kCamp)) {
        HintAtWidget("Target_Back");
    }
    return false;
}

bool TScreen_07::HasOpenTask(std::vector<int>& visited) {
    // The list of visited scenes travels on to the neighbours below. A scene that Visit refuses
    // answers false, so scenes that lead to each other, like the tent and the camp, do not ask in
    // circles.
    if (!Visit(visited))
        return false;
    if (!m_bFurajkPlayed || (!m_bSecretNoteUsed && Carries("inventory_secret_note")) ||
        (m_bSecretNoteUsed && !m_bMagnifyingGlassUsed && Carries("inventory_magnifying_glass")) ||
        (!m_bWrenchPlayed && Carries("inventory_wrench")) || (m_bWrenchPlayed && !m_bWoodenBarsTaken) ||
        !m_bSecretNoteTaken || !m_bBucketWithSandTaken)
        return true;
    // Reached only when the tent has nothing left itself; the first neighbour with an open task
    // settles the answer.
    return HasOpenTaskIn(kTentSearch, visited) || HasOpenTaskIn(kSafe, visited) || HasOpenTaskIn(kRiver, visited) ||
           HasOpenTaskIn(kCamp, visited);
}
