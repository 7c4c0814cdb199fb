/*
 * Runs the cross through four values of m_iCurState: 0 while the moss is dug and the hollow is
 * empty, 1 while the board is in play, 2 once it is solved, 3 once the picklock is taken. A click
 * reaches OnTargetObjectClick, which starts a dig, fits the snowflake or passes a cell to
 * MovePiece. The numbers of the board live in m_iGrid; RegisterCellTargets derives the clickable
 * cells from them and RefreshGrid the pictures, so a move has to be followed by both. Playing to
 * the end and skipping meet in CompletePuzzle. The same state, dig count and grid feed the save
 * and the hints.
 */
#include "game/panels/PanelWidgets.h"
#include "game/scenes/chapter1/Screen_05P1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"

namespace {

const char* const kLayout = "screen\\Screen_05_p1\\layout.xml";
const char* const kLoops[] = {
    "screen\\Screen_05_p1\\loop_after_start.xml",  "screen\\Screen_05_p1\\loop_after_start1.xml",
    "screen\\Screen_05_p1\\loop_after_start2.xml", "screen\\Screen_05_p1\\loop_after_start3.xml",
    "screen\\Screen_05_p1\\loop_after_start4.xml", "screen\\Screen_05_p1\\loop_after_start5.xml",
};
const char* const kDigs[] = {
    "screen\\Screen_05_p1\\use_inventory_trowel_1.xml",
    "screen\\Screen_05_p1\\use_inventory_trowel_2.xml",
    "screen\\Screen_05_p1\\use_inventory_trowel_3.xml",
};
const char* const kSnowflakeIn = "screen\\Screen_05_p1\\use_snowflake_puzzle.xml";
const char* const kWin = "screen\\Screen_05_p1\\win.xml";
const char* const kRules = "Place puzzle pieces so that each of them touches the number of pieces written on puzzle "
                           "piece. The yellow colour indicates the correct puzzle placement...";
const char* const kTrowel = "inventory_trowel";
const char* const kSnowflake = "inventory_snowflake_puzzle";
const int kForestState = 14;
// Has to equal the number of entries in kDigs, because the click script and Describe both index
// that table within this limit.
const int kDigCount = 3;
// The cells hidden by name once the cross is open, with their glows.
const char* const kOpenedCells[] = {"x2y2", "x4y2", "x2y8", "x4y8", "x1y5", "x5y5"};

// The picture prefix and the letters of a satisfied and of an unsatisfied piece.
struct PiecePictures {
    int value;
    const char* prefix;
    const char* satisfied;
    const char* unsatisfied;
    const char* glow;
};
// The image name is the prefix plus one letter: a satisfied 4 shows "4_y", an unsatisfied one
// "4_r", while an unsatisfied 1 ends in "g" instead. The glow is a full name, as it is shown only
// for a satisfied piece.
const PiecePictures kPictures[] = {
    {1, "Screen\\Screen_05_p1\\1_", "y", "g", "Screen\\Screen_05_p1\\1_y_g"},
    {4, "Screen\\Screen_05_p1\\4_", "y", "r", "Screen\\Screen_05_p1\\4_y_g"},
    {6, "Screen\\Screen_05_p1\\6_", "y", "r", "Screen\\Screen_05_p1\\6_y_g"},
};

// Gives null for a number without pictures, such as 0 or 5. RefreshGrid relies on that and then
// leaves the look of the cell alone.
const PiecePictures* PicturesOf(int value) {
    for (const PiecePictures& pictures : kPictures)
        if (pictures.value == value)
            return &pictures;
    return nullptr;
}

} // namespace

TScreen_05P1::TScreen_05P1() : TMiniGameScene("05P1", 1051, kLayout, kForestState, "s_1_5P1_skip") {
    HoldProgressIn(0, 3);
}

// ---- entering ----

void TScreen_05P1::RegisterObjects() {
    // The target for the snowflake is not among these: OnTrowelAnimationEnd adds it after the
    // third dig, so the hollow cannot be tried while moss still covers it.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_use_trowel", 2);
    GrantTesterItem("Trowel", kTrowel);
    GrantTesterItem("Snowflake Puzzle", kSnowflake);
}

// The cell targets depend on both the state and the grid, so they are worked out only here, after
// the saved values are in the members.
void TScreen_05P1::AfterLoadState() {
    RegisterCellTargets();
    Update();
}

void TScreen_05P1::SetUp() {
    if (!gGameApp)
        return;
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    // The skip button fills from nothing on every entry.
    if (m_iCurState == 1)
        StartPuzzle(kRules, false);
    else
        gGameApp->mInGameMenu.SetFinalAction(std::string());
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

// ---- the saved state ----

void TScreen_05P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    save.Int("m_iTrowelCnt", m_iTrowelCnt, 0, kDigCount);
    for (int row = 1; row <= THexGrid::kRows; ++row)
        for (int column = 1; column <= THexGrid::kColumns; ++column) {
            // The grid is reached through At and Set, so the save works on a local copy. Only the
            // pass that reads members writes the copy back; in the others the board stays
            // untouched. The cell in row 3, column 5 is stored as "m_iGrid35".
            int value = m_iGrid.At(row, column);
            const std::string name = "m_iGrid" + std::to_string(row) + std::to_string(column);
            save.Int(name.c_str(), value, 0, 6);
            if (save.GetPass() == TSceneSave::Pass::ReadMembers)
                m_iGrid.Set(row, column, value);
        }
    // The callback goes with the play state of each dig, because the return of the trowel and the
    // target for the snowflake both hang on the end of that animation.
    for (int dig = 0; dig < kDigCount; ++dig) {
        const std::string name = "use_inventory_trowel_" + std::to_string(dig + 1);
        save.PlayState(name.c_str(), kDigs[dig], this, &TScreen_05P1::OnTrowelAnimationEnd);
    }
    save.PlayState("use_snowflake_puzzle", kSnowflakeIn);
    save.PlayState("win", kWin);
}

// ---- playing ----

void TScreen_05P1::RegisterCellTargets() {
    // Before the snowflake is in, no cell may take a click. Callers must therefore set state 1
    // before they call this.
    if (m_iCurState == 0)
        return;
    // Everything is taken off first, since a move swaps the cursor kinds of two cells. It also
    // means that a solved board, which returns just below, is left with no clickable cell.
    for (int row = 1; row <= THexGrid::kRows; ++row)
        for (int column = 1; column <= THexGrid::kColumns; ++column)
            RemoveTargetObject(THexGrid::CellName(row, column));
    if (SnowflakeSolved())
        return;
    for (int row = 1; row <= THexGrid::kRows; ++row)
        for (int column = 1; column <= THexGrid::kColumns; ++column) {
            const std::string name = THexGrid::CellName(row, column);
            // Not every row and column pair has a widget in the layout; a pair without one is no
            // cell of the board.
            if (OptionalWidget(name))
                AddTargetObject(name, m_iGrid.At(row, column) > 0 ? 14 : 2);
        }
}

void TScreen_05P1::RefreshGrid() {
    // Comes before the cell settings, so that those below have the last word on any widget both of
    // them touch.
    RefreshObjectWidgets();
    if (m_iCurState >= 2) {
        for (const char* cell : kOpenedCells) {
            SetVisible(cell, false);
            SetVisible(std::string(cell) + "_g", false);
        }
        // The early return after this loop matters: the code further down would set pictures and
        // glows again from the solved grid.
        for (int row = 1; row <= THexGrid::kRows; ++row)
            for (int column = 1; column <= THexGrid::kColumns; ++column)
                if (hxWidget* cell = OptionalWidget(THexGrid::CellName(row, column)))
                    cell->SetIntByName("Visible", 0, 0);
        return;
    }
    for (int row = 1; row <= THexGrid::kRows; ++row)
        for (int column = 1; column <= THexGrid::kColumns; ++column) {
            const std::string name = THexGrid::CellName(row, column);
            hxWidget* cell = OptionalWidget(name);
            // The centre lies under the moss until the snowflake is in.
            if (row == 3 && column == 5 && m_iCurState == 0) {
                if (cell)
                    cell->SetPropertyByName("Color", "0", 0);
                continue;
            }
            hxWidget* glow = OptionalWidget(name + "_g");
            if (!cell || !glow)
                continue;
            const int value = m_iGrid.At(row, column);
            // An empty cell gets colour 0 and keeps its Visible setting, because it is still a
            // target on which a held piece can be put down.
            if (value == 0) {
                cell->SetPropertyByName("Color", "0", 0);
                glow->SetIntByName("Visible", 0, 0);
            } else if (const PiecePictures* pictures = PicturesOf(value)) {
                // Worked out anew for each piece, since one move changes the neighbour counts
                // around both the old and the new cell. A 4 that touches four pieces shows "4_y"
                // with its glow on; with three it shows "4_r" and the glow is off.
                const bool satisfied = HexPieceSatisfied(row, column);
                cell->SetPropertyByName("Color", "0xFFFFFFFF", 0);
                const std::string image =
                    std::string(pictures->prefix) + (satisfied ? pictures->satisfied : pictures->unsatisfied);
                cell->SetPropertyByName("Image", image.c_str(), 0);
                glow->SetPropertyByName("Color", "0xFFFFFFFF", 0);
                glow->SetPropertyByName("Image", pictures->glow, 0);
                glow->SetIntByName("Visible", satisfied ? 1 : 0, 0);
            }
        }
    // The glow stays behind while its piece is in the hand.
    const std::string held = HeldItemName();
    if (held.size() >= 3 && held[0] == 'x' && held[2] == 'y')
        if (hxWidget* glow = OptionalWidget(held + "_g"))
            glow->SetPropertyByName("Color", "0", 0);
}

void TScreen_05P1::CompletePuzzle() {
    // After a skip the pieces may lie anywhere, so the solved layout is set outright. State 2 has
    // to be in place before the refresh, which hides the cells only from that state on.
    m_iGrid.SetSolvedLayout();
    m_iCurState = 2;
    RefreshGrid();
    EndPuzzle();
    PlayOnce(kWin);
    AddPickableObject("picklock", "inventory_lockpick", Loc.GetInventoryName("Picklock"), "Particle_picklock", true,
                      false);
    // The picklock shows at once.
    RefreshGrid();
}

void TScreen_05P1::OnTrowelAnimationEnd(void*) {
    if (!gGameApp)
        return;
    // The count already includes the dig that has just ended: 1 and 2 bring the trowel back, 3
    // opens the hollow to the snowflake.
    if (m_iTrowelCnt < kDigCount) {
        // The trowel back in the hand for the next dig.
        gGameApp->mInventory.AddItem(Loc.GetInventoryName("Trowel"), kTrowel);
        AddTargetObject("Target_use_trowel", 2);
        gGameApp->mCursor.AttachWidget(OptionalWidget(kTrowel), 1, true);
    } else {
        AddTargetObject("Target_use_snowflake_puzzle", 2);
    }
}

void TScreen_05P1::ResetPuzzle() {
    m_iGrid.SetStartLayout();
    RefreshGrid();
}

// ---- the click script ----

void TScreen_05P1::OnTargetObjectClick(const std::string& target) {
    const std::string held = HeldItemName();
    int row = 0, column = 0;
    if (target == "Target_use_trowel") {
        if (held.empty()) {
            ShowMessage("This celtic cross seems very old. I wonder what is beneath the thik moss?");
        } else if (held == kTrowel && m_iTrowelCnt < kDigCount && gGameApp) {
            // The hand is emptied and the target removed before the animation starts, so no second
            // dig can begin while one plays. The count goes up first and the index is one less:
            // the first dig makes it 1 and plays kDigs[0].
            gGameApp->mCursor.AttachWidget(nullptr, 0, true);
            RemoveTargetObject("Target_use_trowel");
            ++m_iTrowelCnt;
            PlayOnce(kDigs[m_iTrowelCnt - 1], this, &TScreen_05P1::OnTrowelAnimationEnd);
        }
    } else if (target == "Target_use_snowflake_puzzle") {
        if (held.empty()) {
            ShowMessage("A hexagonal hollow. I think it is a tricky lock, but where can I find or make some tool like "
                        "a snowflake to open it?");
        } else if (held == kSnowflake && gGameApp) {
            // Has to precede RegisterCellTargets, which does nothing in state 0.
            m_iCurState = 1;
            StartPuzzle(kRules, false);
            RegisterCellTargets();
            gGameApp->mInventory.RemoveItem(kSnowflake);
            PlayOnce(kSnowflakeIn);
            RemoveTargetObject("Target_use_snowflake_puzzle");
        }
    } else if (THexGrid::ParseCellName(target, row, column)) {
        MovePiece(target, row, column);
    } else {
        TMiniGameScene::OnTargetObjectClick(target);
    }
}

// A move takes two clicks. The first, with an empty hand, hangs the widget of the cell on the
// cursor and leaves the grid as it is; the second, on an empty cell, changes the grid. The name of
// the held widget tells where the piece came from.
void TScreen_05P1::MovePiece(const std::string& cell, int row, int column) {
    if (!gGameApp)
        return;
    const std::string held = HeldItemName();
    if (held.empty()) {
        if (m_iGrid.At(row, column) > 0) {
            gGameApp->mCursor.AttachWidget(OptionalWidget(cell), 2, false);
            RefreshGrid();
        }
        return;
    }
    // Anything else in the hand, or a move the board refuses, leaves the hand as it is.
    int fromRow = 0, fromColumn = 0;
    if (!THexGrid::IsCellPieceName(held) || !THexGrid::ParseCellName(held, fromRow, fromColumn))
        return;
    // The cell a piece was lifted from still holds its number, so it counts as occupied and is
    // refused like any other taken cell.
    if (m_iGrid.At(fromRow, fromColumn) == 0 || m_iGrid.At(row, column) != 0)
        return;
    // The hand must be empty before RefreshGrid runs, or the refresh would still treat the old
    // cell as the origin of a held piece. Widgets stay with their cells and only the number moves,
    // so both cells need new targets and pictures before the check for a win.
    gGameApp->mCursor.AttachWidget(nullptr, 0, true);
    m_iGrid.Move(fromRow, fromColumn, row, column);
    RegisterCellTargets();
    RefreshGrid();
    if (SnowflakeSolved())
        CompletePuzzle();
}

void TScreen_05P1::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "picklock") {
        // State 3 ends the scene's work: HasOpenTask no longer counts it as open. The return to
        // the forest is timed here, and the base still handles the pickable itself.
        m_iCurState = 3;
        if (gGameApp)
            gGameApp->mSoundBank.PlayRandomSuccess();
        LeaveAfter(1.0f, kForestState);
    }
    TMiniGameScene::OnPickableTaken(widget, pickable);
}

void TScreen_05P1::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshGrid();
}

// ---- hints ----

bool TScreen_05P1::MakeHint() {
    // Something lying ready to be taken goes before the tools. The result is true only when the
    // hint shows something to do here; pointing to the way back gives false.
    if (HintPickableObject())
        return true;
    if (m_iTrowelCnt < kDigCount && Carries(kTrowel)) {
        ShowMessage("I should use trowel here...");
        HintAtWidget("Target_use_trowel");
        return true;
    }
    if (m_iCurState == 0 && m_iTrowelCnt >= kDigCount && Carries(kSnowflake)) {
        ShowMessage("I should use snow flake here...");
        HintAtWidget("Target_use_snowflake_puzzle");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_05P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    if (m_iTrowelCnt < kDigCount && Carries(kTrowel))
        return true;
    if (m_iCurState == 0 && m_iTrowelCnt >= kDigCount && Carries(kSnowflake))
        return true;
    // State 1 leaves a board to solve and state 2 a picklock to take. State 3 leaves nothing.
    return m_iCurState == 1 || m_iCurState == 2;
}
