/*
 * Runs the safe puzzle as a chain of states in m_iCurState: 0 until the seal ring lying on the
 * lock is clicked, 1 while the handle is assembled, 2 once it is complete, 3 after the bas-relief
 * piece is taken. Clicks enter through OnTargetObjectClick, which hands loose pieces to TakePiece
 * and slots to PlacePiece. Both work on heldPiece_, whose length tells which of a piece's two
 * widgets is in use, and UpdateScene turns that name and m_bPartSet into visible, rotated widgets.
 * A finished handle and the skip button meet in OpenSafe, whose animation ends in OnSafeOpened,
 * where the reward appears.
 */
#include "game/panels/PanelWidgets.h"
#include "game/scenes/chapter1/Screen_07P1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxMath.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "platform/Random.h"

#include <cstdio>

namespace {

const int kTent = 20, kSafeId = 1071;
const int kSealRingSound = 162, kSafeOpensSound = 157;

const char* const kUseSealRing = "screen\\Screen_07_p1\\use_seal_ring.xml";
const char* const kClickSealRing = "screen\\Screen_07_p1\\click_seal_ring.xml";
const char* const kOpenSafe = "screen\\Screen_07_p1\\open_safe.xml";
const char* const kPentagramLight = "screen\\Screen_07_p1\\loop_pentagram_light.xml";
const char* const kRules = "Place all parts of the handle to open the safe. Notice the shape of the part edge - the "
                           "parts can be connected if they have the same shape. Use all piecess from the top of the "
                           "safe and assemble a handle. Good Luck!";

// A name without a widget is passed over, so callers may build names freely without testing them
// first.
void SetShown(const std::string& name, bool shown) {
    if (hxWidget* widget = OptionalWidget(name))
        widget->SetPropertyByName("Visible", shown ? "1" : "0", 0);
}

void SetRotate(const std::string& name, float degrees) {
    if (hxWidget* widget = OptionalWidget(name)) {
        char text[32];
        // %g drops trailing zeros, so 90 is written as "90"; its longest output for a float fits
        // well inside the 32 characters.
        std::snprintf(text, sizeof text, "%g", degrees);
        widget->SetPropertyByName("Rotate", text, 0);
    }
}

// "3bZ" gives slot 3 and the bottom layer; anything else false.
bool ParseLoosePiece(const std::string& name, int& slot, int& layer) {
    if (name.size() != 3 || name[0] < '1' || name[0] > '6' || (name[1] != 'b' && name[1] != 'c') || name[2] != 'Z')
        return false;
    // "5cZ" gives slot 4 and layer 1, the same indices m_bPartSet uses. On a refused name both
    // outputs keep their old values.
    slot = name[0] - '1';
    layer = name[1] == 'b' ? 0 : 1;
    return true;
}

} // namespace

// Before C++17 a static constexpr array indexed at run time also needs this definition outside the
// class, or the program does not link.
constexpr float TScreen_07P1::kBaseAngle[6];

TScreen_07P1::TScreen_07P1()
    : TMiniGameScene("07P1", kSafeId, "screen\\Screen_07_p1\\layout.xml", kTent, "s_07P1_skip") {
    HoldProgressIn(0, 3);
}

// ---- entering ----

void TScreen_07P1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_use_seal_ring", 2);
}

void TScreen_07P1::SetUp() {
    GrantTesterItem("Bucket with Sand", "inventory_bucket_with_sand");
    GrantTesterItem("Seal Ring", "inventory_seal_ring");
    UpdateScene();
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    // Coming back in the middle of the assembly sets the rules up again; in every other state the
    // final action is emptied.
    if (m_iCurState == 1)
        StartAssembly();
    else
        gGameApp->mInGameMenu.SetFinalAction(std::string());
}

void TScreen_07P1::StartAssembly() {
    // The skip button starts from empty on every entry: its time is not kept.
    StartPuzzle(kRules, false);
}

void TScreen_07P1::Describe(TSceneSave& save) {
    // The skip time is neither written nor read: the frame's part is left out.
    for (int slot = 0; slot < 6; ++slot)
        for (int layer = 0; layer < 2; ++layer) {
            // Indices count from 0 here while widget names count from 1: the top piece "3c" is
            // saved as "m_bPartSet21". These names are the save's keys, so changing them cuts off
            // existing saves.
            const std::string name = "m_bPartSet" + std::to_string(slot) + std::to_string(layer);
            save.Bool(name.c_str(), m_bPartSet[slot][layer]);
        }
    save.Bool("m_bSealRingSet", m_bSealRingSet);
    save.PlayState("loop_pentagram_light", kPentagramLight);
    save.PlayState("use_seal_ring", kUseSealRing);
    save.PlayState("click_seal_ring", kClickSealRing);
    // The callback is the same one OpenSafe gives. It has to be named here too, since OnSafeOpened
    // is what adds the bas-relief piece and the pentagram.
    save.PlayState("open_safe", kOpenSafe, this, &TScreen_07P1::OnSafeOpened);
}

// ---- every update ----

void TScreen_07P1::UpdateScene() {
    // Three characters mean the loose widget is carried, two mean the handle-shaped one is. One of
    // the pair is shown and the other hidden, so the same piece is not seen twice.
    if (OptionalWidget(heldPiece_)) {
        if (heldPiece_.size() == 3) {
            SetShown(heldPiece_, true);
            SetShown(heldPiece_.substr(0, 2), false);
        } else {
            SetShown(heldPiece_, true);
            SetShown(heldPiece_ + "Z", false);
            Zestra::WidgetManager* widgets = gGameApp ? gGameApp->GetWidgetManager() : nullptr;
            const float v[2] = {float(GetLayoutMouseX() - kCentreX),
                                float((widgets ? widgets->lastPointerY : 0) - kCentreY)};
            // The factor turns radians into degrees. At an angle of 180 the piece gets exactly its
            // base angle; slot 3, with base 180, gets 270 when the angle is 90.
            const float a = GetVectorAngle(v) * 57.29578f;
            const int slot = heldPiece_[0] - '1';
            if (slot >= 0 && slot < 6)
                SetRotate(heldPiece_, kBaseAngle[slot] - a + 180);
        }
    }
    // This must follow the held-piece block. heldPiece_ keeps its name after a piece is placed, so
    // the block above still shows the loose widget, and this loop hides it again and sets the
    // fixed piece upright.
    for (int slot = 0; slot < 6; ++slot) {
        const std::string digit(1, char('1' + slot));
        if (m_bPartSet[slot][0]) {
            SetShown(digit + "bZ", false);
            SetShown(digit + "b", true);
            SetRotate(digit + "b", 0);
        }
        if (m_bPartSet[slot][1]) {
            SetShown(digit + "cZ", false);
            SetShown(digit + "c", true);
            SetRotate(digit + "c", 0);
            SetShown("Target_" + digit, false);
        }
    }
}

// ---- the pieces ----

bool TScreen_07P1::MouseDown(int x, int y, int button, int clicks) {
    // The piece turned toward the pointer becomes the loose piece with the first press.
    if (gGameApp && gGameApp->mCursor.GetAttachedWidget() && heldPiece_.size() == 2) {
        // "3b" becomes "3bZ" before the base class handles the press, so PlacePiece finds the
        // three characters it asks for. The length test keeps further presses from adding letters,
        // and the cursor test passes over the name left from a piece no longer carried.
        heldPiece_ += "Z";
        if (hxWidget* loose = OptionalWidget(heldPiece_))
            gGameApp->mCursor.AttachWidget(loose, TGameCursor::kFlyHome, false);
    }
    return TMiniGameScene::MouseDown(x, y, button, clicks);
}

// "3bZ" is cut to "3b", which puts the handle-shaped widget on the cursor and makes UpdateScene
// turn it toward the pointer until the next press.
void TScreen_07P1::TakePiece(const std::string& loosePiece) {
    heldPiece_ = loosePiece.substr(0, 2);
    if (hxWidget* piece = OptionalWidget(heldPiece_))
        gGameApp->mCursor.AttachWidget(piece, TGameCursor::kFlyHome, false);
    Update();
    gGameApp->mCursor.TickFraction(0);
}

// Takes a slot index from 0 to 5. Every refusal returns before the cursor is emptied, so the
// player goes on carrying the piece.
void TScreen_07P1::PlacePiece(int slot) {
    if (!gGameApp->mCursor.GetAttachedWidget()) {
        ShowMessage("Something is missing here...");
        return;
    }
    if (heldPiece_.size() != 3)
        return;
    // Slot index 2 accepts only names starting with '3'; either layer may be offered at this
    // point.
    if (heldPiece_[0] != char('1' + slot)) {
        ShowMessage("I don't think this piece fits in here.");
        return;
    }
    if (heldPiece_[1] == 'b') {
        m_bPartSet[slot][0] = true;
    } else {
        // A top piece waits for its bottom piece; the cursor takes it back.
        if (!m_bPartSet[slot][0])
            return;
        m_bPartSet[slot][1] = true;
        // With both layers in place the slot has nothing more to accept, so it stops being a
        // target.
        RemoveTargetObject("Target_" + std::string(1, char('1' + slot)));
        // Testing after top pieces is enough: a top piece is refused until its bottom piece is in,
        // so the twelfth piece placed is a top one.
        if (IsHandleComplete())
            OpenSafe();
    }
    gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
    gGameApp->mCursor.NoteClickHandled();
    Update();
    RefreshSceneObjects();
}

bool TScreen_07P1::IsHandleComplete() const {
    for (const auto& slot : m_bPartSet)
        if (!slot[0] || !slot[1])
            return false;
    return true;
}

void TScreen_07P1::OpenSafe() {
    // After a normal finish this changes nothing; after a skip it fills the slots still empty, and
    // the Update that follows can show them.
    for (auto& slot : m_bPartSet)
        slot[0] = slot[1] = true;
    Update();
    gGameApp->mHintManager.StopSkipMode();
    // Picks one of the three sounds 66, 67 and 68.
    gGameApp->mSoundBank.Play(66 + platform::Rand() % 3, false);
    m_iCurState = 2;
    PlayOnce(kOpenSafe, this, &TScreen_07P1::OnSafeOpened);
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    gGameApp->mSoundBank.Play(kSafeOpensSound, false);
}

// The reward is added only here, at the end of the opening animation, so it cannot be taken while
// the safe is still opening.
void TScreen_07P1::OnSafeOpened(void*) {
    PlayLooping(kPentagramLight);
    AddPickableObject("bas-relief_piece_3", "inventory_bas-relief_piece_3", Loc.GetInventoryName("Third Bas-relief"),
                      "", true, false);
    AddTargetObject("pentagram", 1);
    RefreshSceneObjects();
}

void TScreen_07P1::Skip() {
    OpenSafe();
    RefreshSceneObjects();
}

// ---- the click script ----

void TScreen_07P1::OnTargetObjectClick(const std::string& target) {
    // The order of the tests matters: "Target_use_seal_ring" also contains "Target_", so it has to
    // be matched before the general slot branch.
    if (!gGameApp)
        return;
    const std::string held = HeldItemName();
    int slot = 0, layer = 0;
    if (target == "Target_Back") {
        TMiniGameScene::OnTargetObjectClick(target);
    } else if (target == "Target_use_seal_ring") {
        if (held.empty()) {
            ShowMessage("Archeologist's safe has an intricate lock. I think it may be opened by a special seal ring. "
                        "Maybe the one ring that fell to the bucket with sand near the safe.");
        } else if (held == "inventory_bucket_with_sand") {
            ShowMessage("I have to sift the sand first and get a ring to open the safe.");
        } else if (held == "inventory_seal_ring") {
            // The state stays 0 here. The slots become targets at once, but the loose pieces come
            // only after the ring is clicked, so a slot clicked with an empty cursor in between
            // answers that something is missing.
            m_bSealRingSet = true;
            for (int d = 1; d <= 6; ++d)
                AddTargetObject("Target_" + std::to_string(d), 2);
            gGameApp->mInventory.RemoveItem("inventory_seal_ring");
            gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
            gGameApp->mCursor.NoteClickHandled();
            PlayOnce(kUseSealRing);
            AddTargetObject("seal_ring", 14);
            RefreshSceneObjects();
        }
    } else if (target.find("pentagram") != std::string::npos) {
        if (platform::Rand() % 2)
            ShowMessage("What a blasphemous drawing?! Only possesed person could draw such a thing.");
        else
            ShowMessage("I feel a touch of ruinous powers here. It's better to find a way to get rid of this pentagram "
                        "and quickly.");
    } else if (target.find("Target_") != std::string::npos) {
        // "Target_4" leads to PlacePiece(3). Other names containing "Target_" end here without a
        // message.
        if (target.size() == 8 && target.compare(0, 7, "Target_") == 0 && target[7] >= '1' && target[7] <= '6')
            PlacePiece(target[7] - '1');
    } else if (target == "seal_ring") {
        gGameApp->mSoundBank.Play(kSealRingSound, false);
        PlayOnce(kClickSealRing);
        RemoveTargetObject("seal_ring");
        // The state is raised before the pieces are added; from now on MakeHint stops pointing at
        // the ring and SetUp restarts the assembly on entry.
        m_iCurState = 1;
        StartAssembly();
        for (int d = 1; d <= 6; ++d) {
            AddTargetObject(std::to_string(d) + "bZ", 14);
            AddTargetObject(std::to_string(d) + "cZ", 14);
        }
        RefreshSceneObjects();
    } else if (ParseLoosePiece(target, slot, layer)) {
        // The parser serves as a name test, and TakePiece works from the name itself. With an
        // inventory item in hand the piece stays where it lies.
        if (held.empty())
            TakePiece(target);
    }
}

void TScreen_07P1::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "bas-relief_piece_3") {
        // State 3 closes the scene's task for HasOpenTask. The "_l" widget is hidden after the
        // refresh so that the hiding has the last word, an order RefreshSceneObjects repeats.
        m_iCurState = 3;
        RefreshObjectWidgets();
        SetShown("bas-relief_piece_3_l", false);
        LeaveAfter(2.0f, kTent);
    }
    TMiniGameScene::OnPickableTaken(widget, pickable);
}

void TScreen_07P1::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

void TScreen_07P1::RefreshSceneObjects() {
    RefreshObjectWidgets();
    if (m_iCurState >= 3)
        SetShown("bas-relief_piece_3_l", false);
}

// ---- hints ----

bool TScreen_07P1::MakeHint() {
    // Things that can be taken or used come first, then the ring in the inventory, then the ring
    // on the lock. During the assembly the last two do not apply, and the answer is false.
    if (HintPickableObject() || HintUsableObject())
        return true;
    if (!m_bSealRingSet && gGameApp && gGameApp->mInventory.HasItem("inventory_seal_ring")) {
        ShowMessage("I should use seal ring here...");
        HintAtWidget("Target_use_seal_ring");
        return true;
    }
    if (m_bSealRingSet && m_iCurState <= 0) {
        HintAtWidget("seal_ring");
        return true;
    }
    return false;
}

bool TScreen_07P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // States 1 and 2 are open work and 3 is done. In state 0 there is work only once the player
    // has the ring or has set it.
    if (m_iCurState != 0)
        return m_iCurState < 3;
    return m_bSealRingSet || (gGameApp && gGameApp->mInventory.HasItem("inventory_seal_ring"));
}
