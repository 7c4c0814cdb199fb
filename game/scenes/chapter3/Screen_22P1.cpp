/*
 * Plays the locker in three stages held in m_iCurState. In stage 0 each click or taken item
 * registers the next target, so the steps follow one order: penknife, keyhole, back_closed, saw,
 * missing piece. In stage 1 MouseDown turns or drops the piece on the cursor and writes the result
 * to m_Cell; RefreshSceneObjects moves the widgets to match, while UpdateScene turns them and
 * tests for the win. OnTimeSet leads to stage 2, from a solved board or from Skip. The geometry
 * and the fitting rules come from StationClock.
 */
#include "game/scenes/chapter3/Screen_22P1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/Utilities.h"
#include "framework/files/SaveAttributes.h"
#include "game/app/GameApp.h"

#include <tinyxml.h>

namespace {

const int kStationHall = 48, kStationClock = 49;
const int kRightButton = 1;
const char* const kLayout = "screen\\Screen_22_p1\\layout.xml";
const char* const kUseLockerKey = "screen\\Screen_22_P1\\use_locker_key.xml";
const char* const kClickLockerKey = "screen\\Screen_22_P1\\click_locker_key.xml";
const char* const kOpenLocker = "screen\\Screen_22_P1\\open_locker.xml";
const char* const kWin = "screen\\Screen_22_P1\\win.xml";
const char* const kRules =
    "The box opens when correct time is set. Click on puzzles and move them. Right click to rotate a puzzle. Put them "
    "on a palyfield to assemble time digits. Correct time could be seen on a clock near the station.";

const char* const kLockerKey = "inventory_locker_key";
const char* const kMetalPuzzle = "inventory_metal_puzzle";
// The keyhole keeps this name when its target is swapped, and SavedKeyInLock looks for the same
// name in the save.
const char* const kKeyhole = "Target_use_locker_key";
const char* const kMissingPiece = "Target_use_metal_puzzle";
// The hand pointer the keyhole gets when the key goes in.
const int kKeyInKind = 14;

bool Holds(const char* item) { return TScene::Carries(item); }

// Builds the name that ClockPieceOf takes apart again: piece 3 is SQUARE_3.
std::string PieceName(int n) { return "SQUARE_" + std::to_string(n); }

// Null without a manager; callers test the result before they use it.
hxWidget* Widget(const std::string& name) { return g_pHxManager ? g_pHxManager->FindWidget(name) : nullptr; }

} // namespace

TScreen_22P1::TScreen_22P1() : TMiniGameScene(StoryScene(kStationClock), kLayout, kStationHall) {
    HoldProgressIn(0, 2);
}

// ---- entering ----

void TScreen_22P1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddPickableObject("penknife", "inventory_penknife", Loc.GetInventoryName("Penknife"), "Particle_penknife", true,
                      false);
}

void TScreen_22P1::LoadState(bool stateOnly) {
    TMiniGameScene::LoadState(stateOnly);
    // The save lets through a rotate of whatever size, so the cells are brought into range before
    // the refresh draws them and before a turn adds 1 to one.
    for (TClockCell& cell : m_Cell)
        cell = HeldClockCell(cell);
    // The key in the lock is not saved; the keyhole's hand pointer in the saved registry
    // tells it, so that a restart does not leave the locker shut for good, and a turned
    // key is in the lock too (its sparkle stays off).
    if (m_bLockerKeyTurned || SavedKeyInLock())
        m_bKeyInLock = true;
    // A state-only load fills the fields and leaves the widgets alone.
    if (!stateOnly)
        RefreshSceneObjects();
}

// Goes down from section to scene to HiddenObjectGame and then along its TargetObject entries.
// Each step passes a null on, so an absent level ends as false. Name and pointer both have to
// match: a keyhole still waiting for its key is registered with 2, not 14, and does not count.
bool TScreen_22P1::SavedKeyInLock() const {
    TiXmlElement* section = gGameApp ? gGameApp->FindSaveSection(ElementName().c_str()) : nullptr;
    const TiXmlElement* scene = section ? section->FirstChildElement(SceneName().c_str()) : nullptr;
    const TiXmlElement* base = scene ? scene->FirstChildElement("HiddenObjectGame") : nullptr;
    for (const TiXmlElement* t = base ? base->FirstChildElement("TargetObject") : nullptr; t;
         t = t->NextSiblingElement("TargetObject")) {
        const char* widget = t->Attribute("Widget");
        if (widget && std::string(widget) == kKeyhole && Zestra::SaveInt(t, "Cursor") == kKeyInKind)
            return true;
    }
    return false;
}

void TScreen_22P1::SetUp() {
    GrantTesterItem("Locker Key", kLockerKey);
    GrantTesterItem("Metal Puzzle", kMetalPuzzle);
    GrantTesterItem("Train Lever", "inventory_train_lever");
    if (!gGameApp)
        return;
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    // The skip starts afresh on every entry.
    if (m_iCurState == 1)
        StartPuzzle(kRules, false);
}

void TScreen_22P1::RefreshSceneObjects() {
    RefreshObjectWidgets();
    const bool sparkles = CurrentDifficulty() < 2;
    // Goes out when the key is in, not when it is turned, which is why LoadState settles
    // m_bKeyInLock before it refreshes.
    SetVisible("Particle_use_locker_key", sparkles && !m_bKeyInLock);
    SetVisible("Particle_use_metal_puzzle", sparkles && !m_bMetalPuzzleUsed);
    SetVisible(kMissingPiece, !m_bMetalPuzzleUsed);
    // Puts each piece on the cell that m_Cell has for it. After a drop this snaps the widget into
    // place, or returns it if the drop was refused.
    for (int n = 0; n < kClockPieces; ++n)
        if (hxWidget* piece = Widget(PieceName(n))) {
            piece->SetFloatByName("Left", float(ClockPieceLeft(m_Cell[size_t(n)])), 0);
            piece->SetFloatByName("Top", float(ClockPieceTop(m_Cell[size_t(n)])), 0);
        }
}

void TScreen_22P1::UpdateScene() {
    // The turn is written here and not in the refresh, so a piece turned in the hand shows it with
    // no refresh. A rotate of 3 gives 270.
    for (int n = 0; n < kClockPieces; ++n)
        if (hxWidget* piece = Widget(PieceName(n)))
            piece->SetFloatByName("Rotate", float(m_Cell[size_t(n)].rotate * 90), 0);
    // OnTimeSet moves the state on to 2, so the win does not run again on the next update.
    if (m_iCurState == 1 && IsTimeSet())
        OnTimeSet();
}

// ---- the locker ----

void TScreen_22P1::OnTargetObjectClick(const std::string& target) {
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        TMiniGameScene::OnTargetObjectClick(target);
    } else if (target == kKeyhole) {
        if (held == kLockerKey) {
            m_bKeyInLock = true;
            // Removed and added again under the same name to change its pointer from 2 to 14.
            // SavedKeyInLock later recognises the inserted key by that number, so the two have to
            // agree.
            RemoveTargetObject(kKeyhole);
            AddTargetObject(kKeyhole, kKeyInKind);
            PlayOnce(kUseLockerKey);
            UseUp(kLockerKey);
            RefreshSceneObjects();
        } else if (held.empty()) {
            // The keyhole takes two clicks: one with the key in hand, then one with an empty hand
            // that turns it and replaces the keyhole by back_closed.
            if (m_bKeyInLock) {
                m_bLockerKeyTurned = true;
                PlayOnce(kClickLockerKey);
                RemoveTargetObject(kKeyhole);
                AddTargetObject("back_closed", 14);
            } else {
                ShowMessage("You could not open a locker without a key.");
            }
        }
    } else if (target == "back_closed") {
        m_bDoorOpened = true;
        // The saw can be taken from now on, and taking it adds the target for the missing piece.
        AddPickableObject("metal-working_saw", "inventory_metal-working_saw", Loc.GetInventoryName("Metal Working Saw"),
                          "", true, false);
        PlayOnce(kOpenLocker);
        RemoveTargetObject(target);
        RefreshSceneObjects();
    } else if (target == kMissingPiece) {
        if (held == kMetalPuzzle) {
            m_bMetalPuzzleUsed = true;
            RemoveTargetObject(target);
            // Makes the pieces clickable and enters stage 1, so the clock cannot be played while a
            // piece is missing.
            StartClockPuzzle();
            UseUp(kMetalPuzzle);
            RefreshSceneObjects();
        } else if (held.empty()) {
            ShowMessage("What an intricate box. One of the metal puzzles is missing I have to put it back to try to "
                        "open the box.");
        }
    } else if (target.find("SQUARE_") != std::string::npos) {
        // The test above accepts the text anywhere in the name. ClockPieceOf wants it at the start
        // with a piece number after it and gives -1 otherwise.
        const int n = ClockPieceOf(target);
        hxWidget* piece = Widget(target);
        if (n < 0 || n == kFixedClockPiece || !piece || !gGameApp)
            return;
        // Kept so that Drop can undo turns made in the hand when the piece does not fit.
        m_iTakeUpRotate = m_Cell[size_t(n)].rotate;
        gGameApp->mCursor.AttachWidget(piece, TGameCursor::kStay, false);
    }
}

void TScreen_22P1::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    if (name == "penknife") {
        // Each item taken here opens what follows: the penknife the keyhole, the saw the gap in
        // the clock, the lever the way out.
        m_bPenknifeTaken = true;
        AddTargetObject(kKeyhole, 2);
        RefreshSceneObjects();
    } else if (name == "metal-working_saw") {
        m_bMetalWorkingSawTaken = true;
        AddTargetObject(kMissingPiece, 2);
        RefreshSceneObjects();
    } else if (name == "train_lever") {
        m_bTrainLeverTaken = true;
        LeaveAfter(2.0f, kStationHall);
        RefreshSceneObjects();
    }
    TMiniGameScene::OnPickableTaken(widget, pickable);
}

// ---- the clock ----

void TScreen_22P1::StartClockPuzzle() {
    for (int n = 0; n < kClockPieces; ++n)
        if (n != kFixedClockPiece)
            AddTargetObject(PieceName(n), 14);
    // From here on UpdateScene tests for the win, and SetUp starts the puzzle again when the scene
    // is entered in this stage.
    m_iCurState = 1;
    StartPuzzle(kRules, false);
}

// Steps in while a clock piece hangs on the cursor. With nothing there, or some other widget, n is
// -1 and the press goes straight to the base.
bool TScreen_22P1::MouseDown(int x, int y, int button, int clicks) {
    hxWidget* held = gGameApp ? gGameApp->mCursor.GetAttachedWidget() : nullptr;
    const int n = held ? ClockPieceOf(held->GetName()) : -1;
    if (n < 0)
        return TMiniGameScene::MouseDown(x, y, button, clicks);
    if (button == kRightButton) {
        TClockCell& cell = m_Cell[size_t(n)];
        // A quarter turn, with 3 wrapping to 0. Whether the piece fits is not tested in the hand;
        // that waits for Drop.
        cell.rotate = (cell.rotate + 1) % 4;
        return false;
    }
    // Comes before the base call, so that the base handles the press with the piece already let
    // go.
    Drop(n, y);
    const bool taken = TMiniGameScene::MouseDown(x, y, button, clicks);
    // The press that dropped the piece goes no further: the widget under the pointer
    // would take it up again at once.
    return button == 0 || taken;
}

void TScreen_22P1::Drop(int n, int y) {
    // The cursor lets go first, so that the refresh at the end can set the widget's place.
    gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, false);
    TClockCell& cell = m_Cell[size_t(n)];
    const int row = ClockRow(y);
    const int x = GetLayoutMouseX();
    const bool rowOn = row >= 0 && row <= 1;
    int column = 0;
    // Both boards are tried, but at most one can match: three columns of 62 reach from 335 to
    // about 520 on one and from 610 to about 795 on the other.
    for (bool alt : {false, true}) {
        column = ClockColumn(x, alt);
        if (column < 0 || column > 2 || !rowOn)
            continue;
        // A piece that fits takes the new cell with the turn it got in the hand. Otherwise its
        // place stays and the turn goes back: taken up at 1, turned to 3 and refused, it lies at 1
        // again.
        if (CanPlacePiece(m_Cell, n, column, row, alt)) {
            cell.x = column;
            cell.y = row;
            cell.bAlt = alt;
        } else {
            cell.rotate = m_iTakeUpRotate;
        }
    }
    RefreshSceneObjects();
    Zestra::DebugPrintf("x = %d; y = %d\n", column, row);
}

// A piece in the hand still has its old cell in m_Cell, and turning it changes its bars there, so
// the board is judged with nothing held.
bool TScreen_22P1::IsTimeSet() const { return NothingHeld() && ClockShowsTime(m_Cell); }

void TScreen_22P1::OnTimeSet() {
    PlayOnce(kWin);
    // Added at the win, so the lever cannot be taken earlier. Until it is taken, stage 2 counts as
    // an open task.
    AddPickableObject("train_lever", "inventory_train_lever", Loc.GetInventoryName("Train Lever"),
                      "Particle_train_lever", true, false);
    m_iCurState = 2;
    EndPuzzle();
    RefreshSceneObjects();
}

void TScreen_22P1::Skip() {
    // Lays out the finished board and then declares the win itself, without waiting for the test
    // in UpdateScene.
    m_Cell = ClockSkip();
    RefreshSceneObjects();
    OnTimeSet();
}

void TScreen_22P1::ResetPuzzle() {
    m_Cell = ClockStart();
    RefreshSceneObjects();
}

// ---- hints ----

bool TScreen_22P1::MakeHint() {
    // The steps below stand in the order in which they unlock one another, so the first open one
    // is the one to do. Those that need the locker key or the metal puzzle count while that item
    // is carried.
    if (HintPickableObject())
        return true;
    if (!m_bPenknifeTaken) {
        HintAtWidget("Target_Back");
        return false;
    }
    if (!m_bKeyInLock && Holds(kLockerKey)) {
        ShowMessage("The locker key should be used here...");
        HintAtWidget(kKeyhole);
        return true;
    }
    if (m_bKeyInLock && !m_bLockerKeyTurned) {
        HintAtWidget(kKeyhole);
        return true;
    }
    if (m_bLockerKeyTurned && !m_bDoorOpened) {
        HintAtWidget("back_closed");
        return true;
    }
    if (m_bDoorOpened && !m_bMetalWorkingSawTaken) {
        HintAtWidget("Target_Back");
        return false;
    }
    if (m_bMetalWorkingSawTaken && !m_bMetalPuzzleUsed && Holds(kMetalPuzzle)) {
        ShowMessage("The metal puzzle should be used here...");
        HintAtWidget(kMissingPiece);
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_22P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // Much the same steps as in MakeHint, plus the clock in play and a lever left lying. With the
    // penknife taken, the lock empty and no key carried, nothing is open and the answer is false.
    return !m_bPenknifeTaken || (!m_bKeyInLock && Holds(kLockerKey)) || (m_bKeyInLock && !m_bLockerKeyTurned) ||
           (m_bLockerKeyTurned && !m_bDoorOpened) || (m_bDoorOpened && !m_bMetalWorkingSawTaken) ||
           (m_bMetalWorkingSawTaken && !m_bMetalPuzzleUsed && Holds(kMetalPuzzle)) || m_iCurState == 1 ||
           (m_iCurState == 2 && !m_bTrainLeverTaken);
}

// ---- the saved state ----

void TScreen_22P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    save.Bool("m_bPenknifeTaken", m_bPenknifeTaken);
    save.Bool("m_bMetalWorkingSawTaken", m_bMetalWorkingSawTaken);
    save.Bool("m_bTrainLeverTaken", m_bTrainLeverTaken);
    save.Bool("m_bMetalPuzzleUsed", m_bMetalPuzzleUsed);
    save.Bool("m_bLockerKeyTurned", m_bLockerKeyTurned);
    save.Bool("m_bDoorOpened", m_bDoorOpened);
    for (int n = 0; n < kClockPieces; ++n) {
        // The bars are not written: m_Cell begins as ClockStart, which gives them by piece number,
        // and a load changes place and turn alone. Piece 3 is stored as m_Cell3_x, m_Cell3_y and
        // so on.
        TClockCell& cell = m_Cell[size_t(n)];
        const std::string prefix = "m_Cell" + std::to_string(n) + "_";
        save.Int((prefix + "x").c_str(), cell.x, 0, 2);
        save.Int((prefix + "y").c_str(), cell.y, 0, 1);
        // Held modulo 4 once read.
        save.Int((prefix + "rotate").c_str(), cell.rotate, -2147483647 - 1, 2147483647);
        save.Bool((prefix + "bAlt").c_str(), cell.bAlt);
    }
    save.PlayState("click_locker_key", kClickLockerKey, 1);
    save.PlayState("use_locker_key", kUseLockerKey);
    save.PlayState("open_locker", kOpenLocker, 1);
    save.PlayState("win", kWin, 1);
}
