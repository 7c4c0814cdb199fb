/*
 * Runs a mini game on a chest: the player turns arrow pieces, starts them moving, and once the
 * board is clear unlocks the chest, moves the chains and takes the relief piece. The board object
 * holds the pieces' logical places and turns, and the scene copies them to widgets at each update.
 * m_iCurState leads through it all: 0 while the puzzle is unsolved, 1 once it is cleared, 2 with
 * the chest open, 3 when the relief piece is taken. Clicks change the flags and the state, while
 * UpdateScene alone notices that the groups have stopped or the board is clear.
 */
#include "game/panels/PanelWidgets.h"
#include "game/scenes/chapter1/Screen_01P1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/Saturate.h"
#include "game/app/GameApp.h"

#include <climits>

namespace {

const char* const kLayout = "screen\\Screen_01_p1\\layout.xml";
const char* const kLoopAfterStart = "screen\\Screen_01_p1\\loop_after_start.xml";
const char* const kUseKey = "screen\\Screen_01_p1\\use_key.xml";
const char* const kOpenChest = "screen\\Screen_01_p1\\open_chest.xml";
const char* const kClickChains = "screen\\Screen_01_p1\\click_chains.xml";
const char* const kRules =
    "Click on puzzle pieces and rotate them. After pressing the red button the puzzles will move in the arrow "
    "direction. Turn and direct them so that all the puzzles are gone through the 4 slots on the corners.";
const char* const kKey = "inventory_chest_key";
const int kCartState = 7;
const int kChainsSound = 156;
// Pieces whose arrows are fixed: they are never click targets.
const char* const kFixedPieces[] = {"1_2", "2_1", "2_4", "4_5", "5_2"};
// A saved turn beyond this is taken modulo 4, which keeps its direction and the float exact.
const int kAngleLimit = 1 << 20;

// "row_column" of a piece's home cell, both from 1.
std::string PieceName(const TArrowPiece& piece) {
    // Row comes first: homeRow 0 and homeColumn 1 give "1_2". The home cell is used, not x and y,
    // so a piece keeps its widgets while it travels.
    return std::to_string(piece.homeRow + 1) + "_" + std::to_string(piece.homeColumn + 1);
}

// Accepts exactly three characters, a digit from 1 to 5 on each side of the underscore, so names
// such as "button_Active" fall through to the rest of the click script.
bool IsPieceName(const std::string& name) {
    return name.size() == 3 && name[1] == '_' && name[0] >= '1' && name[0] <= '5' && name[2] >= '1' && name[2] <= '5';
}

bool IsFixedPiece(const std::string& name) {
    for (const char* fixed : kFixedPieces)
        if (name == fixed)
            return true;
    return false;
}

} // namespace

TScreen_01P1::TScreen_01P1() : TMiniGameScene("01P1", 1011, kLayout, kCartState, "s_01P1_skip") {
    HoldProgressIn(0, 3);
    tutorialSteps.emplace_back(
        Loc.GetMessage(SceneName().c_str(),
                       "Mini Games are puzzles you have to solve in order to move forward in the game. If you can't "
                       "solve a mini game, you can wait for the Skip button to charge up and skip the game. Also you "
                       "may always click on the reset button to reset the game."),
        "GAMEMENU_hint_zone");
}

// ---- entering ----

void TScreen_01P1::LoadLayouts() {
    // The base goes first, since the widgets looked up below come from the layouts. Entry i of
    // pieceWidgets_ and of shownPieces_ belongs to board.pieces[i], so the three must be kept in
    // the same order and rebuilt together.
    TMiniGameScene::LoadLayouts();
    pieceWidgets_.clear();
    for (const TArrowPiece& piece : board.pieces) {
        const std::string name = PieceName(piece);
        pieceWidgets_.emplace_back(OptionalWidget(name), OptionalWidget(name + "_b"));
    }
    shownPieces_.assign(pieceWidgets_.size(), ShownPiece());
}

void TScreen_01P1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    for (const TArrowPiece& piece : board.pieces) {
        const std::string name = PieceName(piece);
        if (!IsFixedPiece(name))
            AddTargetObject(name, 1);
    }
    AddTargetObject("button_Active", 14);
    AddTargetObject("Target_res", 1);
    GrantTesterItem("Chest Key", kKey);
}

void TScreen_01P1::BeforeLoadState() { PlayLooping(kLoopAfterStart); }

void TScreen_01P1::AfterLoadState() { Update(); }

void TScreen_01P1::SetUp() {
    if (m_iCurState == 0)
        StartPuzzle(kRules, false);
    else if (gGameApp)
        gGameApp->mInGameMenu.SetFinalAction(std::string());
    // A step of -1 becomes 0 and opens the window. A step already at 1 is left alone, so coming
    // back does not show the text again.
    if (FirstLocationTutorialRuns()) {
        if (m_iCurrentMessage < 0)
            m_iCurrentMessage = 0;
        ShowTutorialStep();
    }
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
}

// Past its one step the window closes.
void TScreen_01P1::ShowTutorialStep() { ShowTutorialStepOf(tutorialSteps, m_iCurrentMessage); }

// ---- the saved state ----

void TScreen_01P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    // The same code serves every pass. The locals start with the live values, and only in the
    // reading pass are they put back into the pieces.
    const bool reading = save.GetPass() == TSceneSave::Pass::ReadMembers;
    for (size_t i = 0; i < board.pieces.size(); ++i) {
        TArrowPiece& piece = board.pieces[i];
        const std::string n = std::to_string(i);
        int angle = Zestra::SaturateToInt(double(piece.angle.target));
        int x = Zestra::SaturateToInt(double(piece.targetX));
        int y = Zestra::SaturateToInt(double(piece.targetY));
        save.Int(("m_CellSpring_angle" + n).c_str(), angle, INT_MIN, INT_MAX);
        // The range reaches one cell beyond the board on each side, from -1 to kSize, because a
        // piece on its way out has a target outside the grid.
        save.Int(("m_CellSpring_x" + n).c_str(), x, -1, TArrowBoard::kSize);
        save.Int(("m_CellSpring_y" + n).c_str(), y, -1, TArrowBoard::kSize);
        if (!reading)
            continue;
        // For example 1048577 becomes 1 and -1048577 becomes -1, which is the same direction as 3.
        // Smaller turns are kept whole.
        if (angle > kAngleLimit || angle < -kAngleLimit)
            angle %= 4;
        // Position and target are set alike and the velocity is cleared, so a loaded piece stands
        // in its place at once instead of swinging there from its old one.
        piece.angle.position = piece.angle.target = float(angle);
        piece.angle.velocity = 0;
        piece.x = piece.targetX = float(x);
        piece.y = piece.targetY = float(y);
    }
    save.Bool("m_bKeyUsed", m_bKeyUsed);
    save.Bool("m_bGameStarted", m_bGameStarted);
    save.Bool("m_bGameStopped", m_bGameStopped);
    save.Bool("m_bChainsClicked", m_bChainsClicked);
    // The groups under way, so that a loaded board moves on as it stood.
    std::string chains[4];
    for (int c = 0; c < 4; ++c) {
        chains[c] = board.ChainText(c);
        save.Text(("m_Chain" + std::to_string(c)).c_str(), chains[c]);
    }
    // Must follow the loop above, so that the groups are read back onto pieces that already have
    // their loaded places.
    if (reading)
        board.ReadChains(chains);
    save.PlayState("loop_after_start", kLoopAfterStart);
    save.PlayState("click_chains", kClickChains);
    save.PlayState("open_chest", kOpenChest);
    save.PlayState("use_key", kUseKey);
}

void TScreen_01P1::LoadState(bool stateOnly) {
    TMiniGameScene::LoadState(stateOnly);
    TiXmlElement* section = gGameApp && !stateOnly ? gGameApp->FindSaveSection(ElementName().c_str()) : nullptr;
    if (!section)
        return;
    shownPieces_.assign(pieceWidgets_.size(), ShownPiece()); // all written anew
    // A step of zero time writes the loaded places to the widgets without moving anything on.
    AnimateArrowPieces(0);
    RefreshSceneObjects();
}

// ---- playing ----

void TScreen_01P1::UpdateScene() {
    const float now = hxGetGameTime();
    float dt = now - lastUpdateTime;
    lastUpdateTime = now;
    // Written as a negation so that a clock that stands still, runs back or yields NaN all give
    // zero.
    if (!(dt > 0))
        dt = 0;
    // The step is capped: after a pause of 2 seconds the pieces move on by 0.1 second, not by the
    // whole gap.
    AnimateArrowPieces(dt < 0.1f ? dt : 0.1f);
    if (m_iCurState == 0) {
        board.AdvanceGroups();
        if (m_bGameStarted && !m_bGameStopped) {
            // Set once per run, and the condition above then fails, so the message appears a
            // single time. The check for a cleared board below stands outside this block because
            // it may come true some updates later.
            m_bGameStopped = board.GroupsAtRest();
            if (m_bGameStopped)
                ShowMessage(board.Cleared() ? "Now I may open a chest... if only I'll have a key."
                                            : "ALL the puzzle pieces should be removed. I'd better try again and "
                                              "correct the arrow directions.");
        }
        // The last pieces may still be on their way out.
        if (board.Cleared())
            OnArrowBoardSolved();
    }
    RefreshSceneObjects();
}

void TScreen_01P1::AnimateArrowPieces(float dt) {
    board.Animate(dt);
    // A piece whose place, turn and layer stay writes nothing: a board at rest does no
    // work per piece and leaves its part of the screen unpainted. A layer written puts the
    // widget in front of its equals, so when one piece changes layer every piece's is
    // written again, in order, as when all were written at every update.
    bool relayer = false;
    // Decided in a loop of its own, before any write, because the loop below overwrites the shown
    // values it compares with.
    for (size_t i = 0; i < board.pieces.size() && i < pieceWidgets_.size(); ++i)
        relayer = relayer || !shownPieces_[i].valid || shownPieces_[i].moving != board.pieces[i].moving;
    for (size_t i = 0; i < board.pieces.size() && i < pieceWidgets_.size(); ++i) {
        const TArrowPiece& piece = board.pieces[i];
        ShownPiece& shown = shownPieces_[i];
        const auto [top, under] = pieceWidgets_[i];
        // Cells are 106 apart from an origin of 198, 47: x = 2 and y = 1 give Left 410 and Top
        // 153. Fractions between cells occur during a move.
        const float left = 198.0f + 106.0f * piece.x, topEdge = 47.0f + 106.0f * piece.y;
        // One unit of angle is a quarter turn, so 3 gives 270 degrees.
        const float rotate = 90.0f * piece.angle.position;
        const bool moved = !shown.valid || shown.left != left || shown.top != topEdge;
        for (hxWidget* widget : {top, under}) {
            if (!widget || !moved)
                continue;
            widget->SetFloatByName("Left", left, 0);
            widget->SetFloatByName("Top", topEdge, 0);
        }
        if (top) {
            if (!shown.valid || shown.rotate != rotate)
                top->SetFloatByName("Rotate", rotate, 0);
            // Moving pieces take layers 49 and 48, resting ones 51 and 50, so a piece in motion
            // passes beneath those that stand.
            if (relayer)
                top->SetIntByName("zOrder", piece.moving ? 49 : 51, 0);
            // While moving, only the under widget is seen. Nothing here shows the top one again;
            // ResetArrowBoard does that.
            if (piece.moving)
                top->SetIntByName("Visible", 0, 0);
        }
        if (under && relayer)
            under->SetIntByName("zOrder", piece.moving ? 48 : 50, 0);
        shown = ShownPiece{left, topEdge, rotate, piece.moving, true};
    }
}

void TScreen_01P1::RefreshSceneObjects() {
    TMiniGameScene::RefreshSceneObjects();
    SetVisible("Target_lock", m_iCurState <= 1);
    // The reset target appears only after a run has come to rest with the puzzle still unsolved;
    // the start button returns once the reset has cleared m_bGameStarted.
    SetVisible("Target_res", m_bGameStarted && m_bGameStopped && m_iCurState == 0);
    SetVisible("button_Active", !m_bGameStarted && m_iCurState <= 0);
}

bool TScreen_01P1::MouseDown(int x, int y, int button, int clicks) {
    if (m_iCurrentMessage == 0) {
        // The tutorial's step takes the press.
        if (FirstLocationTutorialRuns()) {
            m_iCurrentMessage = 1;
            ShowTutorialStep();
        }
        RefreshSceneObjects();
        // The press ends here, so the click that closes the window cannot also turn a piece or
        // start the board.
        return true;
    }
    return TMiniGameScene::MouseDown(x, y, button, clicks);
}

// ---- the board ----

void TScreen_01P1::StartArrowBoard() {
    // A second start during a run, or after it, does nothing until ResetArrowBoard clears the
    // flag.
    if (m_bGameStarted)
        return;
    m_bGameStarted = true;
    m_bGameStopped = false;
    board.Start();
}

void TScreen_01P1::ResetArrowBoard() {
    // Clearing this flag also lets pieces be turned again, as clicks on them are ignored while it
    // is set.
    m_bGameStarted = false;
    m_bGameStopped = false;
    board.Reset();
    for (const TArrowPiece& piece : board.pieces)
        if (hxWidget* widget = OptionalWidget(PieceName(piece)))
            widget->SetIntByName("Visible", 1, 0);
    RefreshSceneObjects();
}

void TScreen_01P1::BuildArrowBoard() {
    // The solution is played, not jumped over: the state moves on only when UpdateScene finds the
    // board cleared. The reset must come before the start, since StartArrowBoard returns at once
    // if an earlier run left its flag set.
    board.Build(TArrowBoard::kSolutionLayout);
    ResetArrowBoard();
    StartArrowBoard();
    if (gGameApp)
        gGameApp->mHintManager.StopSkipMode();
}

void TScreen_01P1::OnArrowBoardSolved() {
    // Leaving state 0 closes the game branch of UpdateScene, so this runs once for a solved board.
    m_iCurState = 1;
    EndPuzzle();
    RemoveTargetObject("button_Active");
    AddTargetObject("Target_lock", 2);
}

// ---- the click script ----

void TScreen_01P1::OnTargetObjectClick(const std::string& target) {
    if (IsPieceName(target)) {
        if (!m_bGameStarted)
            board.Turn(target[2] - '1', target[0] - '1');
        return;
    }
    if (target == "button_Active") {
        StartArrowBoard();
    } else if (target == "Target_res") {
        ResetArrowBoard();
    } else if (target == "chains_up") {
        if (gGameApp)
            gGameApp->mSoundBank.Play(kChainsSound, false);
        m_bChainsClicked = true;
        StopAnimation(kLoopAfterStart);
        PlayOnce(kClickChains);
        AddPickableObject("bas-relief_piece_1", "inventory_bas-relief_piece_1", Loc.GetInventoryName("Bas-relief piece"),
                          "", true, false);
        ShowMessage("I have a bad feeling. I think, it would be better if I did not do this.");
    } else if (target == "Target_lock") {
        const std::string held = HeldItemName();
        // The lock takes two clicks: one with the key in hand, which sets m_bKeyUsed, and then one
        // with an empty hand, which opens the chest. Another held item does nothing here.
        if (held.empty()) {
            if (!m_bKeyUsed) {
                ShowMessage(m_iCurState == 0 ? "We should remove ALL the puzzle pieces first to open this chest with a key."
                                             : "This lock may be opened with a chest key.");
            } else {
                m_iCurState = 2;
                RemoveTargetObject("Target_lock");
                PlayOnce(kOpenChest);
                AddTargetObject("chains_up", 14);
                RefreshSceneObjects();
                ShowMessage("Oh! It seems... alive!");
            }
        } else if (held == kKey) {
            if (gGameApp)
                gGameApp->mInventory.RemoveItem(kKey);
            // Removed and added again to register the same target with a different second
            // argument. The state stays 1 until the next click opens the chest.
            RemoveTargetObject("Target_lock");
            AddTargetObject("Target_lock", 14);
            m_bKeyUsed = true;
            PlayOnce(kUseKey);
        }
    } else {
        TMiniGameScene::OnTargetObjectClick(target);
    }
}

void TScreen_01P1::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "bas-relief_piece_1") {
        if (gGameApp)
            gGameApp->mSoundBank.PlayRandomSuccess();
        // State 3 hides nothing by itself, but it ends the open tasks of this scene; the return to
        // the cart's location follows after 2 seconds.
        m_iCurState = 3;
        LeaveAfter(2.0f, kCartState);
    }
    TMiniGameScene::OnPickableTaken(widget, pickable);
}

void TScreen_01P1::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

// ---- hints ----

bool TScreen_01P1::MakeHint() {
    // The order matters: an object that can be picked up comes before the lock, and the lock
    // before the chains. When none applies the hint points to the way back and the result is
    // false.
    if (HintPickableObject())
        return true;
    const bool keyCarried = gGameApp && gGameApp->mInventory.HasItem(kKey);
    if (m_iCurState == 1 && keyCarried) {
        ShowMessage("The should use chest key here...");
        HintAtWidget("Target_lock");
        return true;
    }
    if (m_bKeyUsed && m_iCurState < 2) {
        HintAtWidget("Target_lock");
        return true;
    }
    if (m_iCurState == 2 && !m_bChainsClicked) {
        HintAtWidget("chains_up");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_01P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    const bool keyCarried = gGameApp && gGameApp->mInventory.HasItem(kKey);
    // State 1 counts only while the key is in the inventory, since without it the player has to
    // look elsewhere first.
    return m_iCurState == 0 || (m_iCurState == 1 && keyCarried) || m_iCurState == 2;
}
