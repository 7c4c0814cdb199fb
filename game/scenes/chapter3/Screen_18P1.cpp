/*
 * Plays the cellar door's board, in which a token travels between nodes, turns and carries pieces
 * on two arms. Player presses mostly set targets: an arrow starts a timed move, the rotate button
 * raises the turn's target and a click on the token changes the arms' targets. AdvanceBoard then
 * does the work over time, stepping the springs, letting pieces settle, redrawing and checking for
 * the win. The rules of the board live in CellarDoorRules; this scene supplies timing, drawing and
 * saving. m_iCurState decides which presses count and keeps the win from firing twice.
 */
#include "game/scenes/chapter3/Screen_18P1.h"

#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const int kHouse = 41, kCellarDoor = 42;
const char* const kLayout = "screen\\Screen_18_p1\\layout.xml";
const char* const kUseHandle = "screen\\Screen_18_p1\\use_handle.xml";
const char* const kWin = "screen\\Screen_18_p1\\win.xml";
const char* const kClickHandle0 = "screen\\Screen_18_p1\\click_handle0.xml";
const char* const kClickHandle = "screen\\Screen_18_p1\\click_handle.xml";
const char* const kCellarHandle = "inventory_cellar_handle";
const char* const kRules =
    "Exchange the puzzles so that ALL the dark pieces are to the left and ALL white pieces are to the right. Use "
    "arrow and rotate buttons to move a puzzle. Click on a puzzle to attach or detach pieces to it.";
const char* const kArrows[] = {"r_d", "r_u", "l_d", "l_u"};
// Save keys in the order of the board's places; reordering them would put saved pieces in the
// wrong places.
const char* const kSavedPlaces[kDoorPlaces] = {
    "m_Brick_wname0", "m_Brick_wname1", "m_Brick_wname2", "m_Brick_wname3", "m_Brick_wname4",  "m_Brick_wname5",
    "m_Brick_wname6", "m_Brick_wname7", "m_Brick_wname8", "m_Brick_wname9", "m_Brick_wname10", "m_Brick_wname11",
};
// A move between two nodes takes a second of game time.
const float kMoveSeconds = 1.0f;
// A click asks for a closer fit than landing and drawing do. An arm at 0.992 on its way to 1 is
// 0.008 off, which is settled for the pieces but not yet for a click.
const float kSettled = 0.01f, kSettledForClick = 0.005f;

void SetUpSpring(hxSpring& spring) {
    spring.stiffness = 500;
    // Twice the root of the stiffness, about 44.7, is critical damping for a unit mass: the spring
    // arrives quickly without swinging past.
    spring.damping = 2 * std::sqrt(500.0f);
    spring.positionTolerance = 0.001f;
    spring.velocityTolerance = 1e10f;
    spring.stopAtTarget = true;
}

// Does nothing for an empty name or a widget that is not found, so callers can pass places that
// hold no piece.
void SetFloat(const std::string& widget, const char* property, float value) {
    if (hxWidget* w = g_pHxManager && !widget.empty() ? g_pHxManager->FindWidgetIfAny(widget) : nullptr)
        w->SetFloatByName(property, value, 0);
}

bool Unsettled(const hxSpring& spring, float tolerance) { return std::fabs(spring.target - spring.position) > tolerance; }

} // namespace

TScreen_18P1::TScreen_18P1() : TMiniGameScene(StoryScene(kCellarDoor), kLayout, kHouse) {
    HoldProgressIn(0, 3);
    SetUpSpring(m_TokenRotate);
    SetUpBoard();
}

// ---- the board ----

void TScreen_18P1::SetUpBoard() {
    SetUpSpring(m_TokenRotate);
    // Position and target are set together, so the arms stand fully out at once instead of sliding
    // there.
    for (hxSpring* arm : {&m_TokenSpring0, &m_TokenSpring1}) {
        SetUpSpring(*arm);
        arm->position = arm->target = 1;
        arm->velocity = 0;
    }
    m_Board = DoorStartBoard();
    m_iTokenNode = m_iTokenNodeTo = 0;
    m_fMoveStart = 0;
}

// Besides giving the position, this ends a move whose time is up, by making the destination the
// current node and clearing the start time. Progress is the elapsed seconds used directly as a
// fraction, which works because a move lasts one second: from x 100 to x 300, after 0.25 seconds,
// gives 150. Another duration would need a division here.
TDoorPoint TScreen_18P1::GetTokenPosition() {
    const TDoorPoint to = kDoorNodeAt[m_iTokenNodeTo];
    if (!IsTokenMoving())
        return to;
    const float t = hxGetGameTime() - m_fMoveStart;
    if (t > kMoveSeconds) {
        m_fMoveStart = 0;
        m_iTokenNode = m_iTokenNodeTo;
        return to;
    }
    if (t <= 0)
        return to;
    const TDoorPoint from = kDoorNodeAt[m_iTokenNode];
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

bool TScreen_18P1::ArmSettled(int arm, float tolerance) const {
    return !Unsettled(arm == 0 ? m_TokenSpring0 : m_TokenSpring1, tolerance);
}

void TScreen_18P1::AdvanceBoard() {
    const float now = hxGetGameTime();
    bool redraw = false;
    if (IsTokenMoving()) {
        // Called for its side effect of ending a finished move. The redraw is requested even then,
        // so the token is drawn at its final node.
        GetTokenPosition();
        redraw = true;
    }
    // Caps the spring step after a stall: a gap of 2 seconds counts as 0.1. Token moves are timed
    // by the game clock and are not slowed by this.
    const float dt = std::min(now - lastUpdate_, 0.1f);
    lastUpdate_ = now;
    // Two steps per call make the turn run at twice the pace of the arms.
    m_TokenRotate.Update(dt);
    m_TokenRotate.Update(dt);
    m_TokenSpring0.Update(dt);
    m_TokenSpring1.Update(dt);
    for (const hxSpring* spring : {&m_TokenRotate, &m_TokenSpring0, &m_TokenSpring1})
        redraw = redraw || Unsettled(*spring, kSettled);
    // Settling depends on where the token is headed, its current turn and which arms have stopped,
    // so it must follow the spring updates. A true result means the pictures need redrawing.
    if (SettleDoorPieces(m_Board, m_iTokenNodeTo, m_TokenRotate.position,
                         {ArmSettled(0, kSettled), ArmSettled(1, kSettled)}))
        redraw = true;
    if (redraw)
        RefreshSceneObjects();
    // The check is limited to stage 1; OnSolved moves on to stage 2, so it does not fire again on
    // the next update.
    if (m_iCurState == 1 && IsDoorSolved(m_Board))
        OnSolved();
}

void TScreen_18P1::UpdateScene() { AdvanceBoard(); }

void TScreen_18P1::RefreshSceneObjects() {
    TMiniGameScene::RefreshSceneObjects();
    SetVisible("handle", m_iCurState >= 1);
    const TDoorPoint token = GetTokenPosition();
    const float r = m_TokenRotate.position;
    for (const char* widget : {"affector", "affector_sh"}) {
        // The constants shift from the token's point to the widget's left and top edges. The turn
        // is in quarters, so 1.5 becomes 135 degrees.
        SetFloat(widget, "Left", token.x - 82);
        SetFloat(widget, "Top", token.y - 74);
        SetFloat(widget, "Rotate", r * 90);
    }
    for (const TDoorPlace& place : m_Board.places) {
        SetFloat(place.piece, "Left", place.x - 45);
        SetFloat(place.piece, "Top", place.y - 45);
        SetFloat(place.piece, "Rotate", float(place.angle));
    }
    for (int arm = 0; arm < 2; ++arm) {
        const std::string& piece = m_Board.arms[size_t(arm)];
        if (piece.empty())
            continue;
        // The angle is in radians, with the second arm half a turn from the first. The distance
        // runs from 55 with the arm held in to 100 with it out. At turn 0 the first arm, fully
        // out, points 45 degrees up and to the right: about 70.7 right of and 70.7 above the
        // token, less 45 for the piece's corner.
        const float theta = r * 1.5707964f + (arm == 1 ? 3.1415927f : 0.0f);
        const float d = 55 + 45 * (arm == 0 ? m_TokenSpring0 : m_TokenSpring1).position;
        const float phi = -theta - 0.7853982f;
        SetFloat(piece, "Rotate", theta * 57.295776f);
        SetFloat(piece, "Left", token.x + d * std::cos(phi) - 45);
        SetFloat(piece, "Top", token.y + d * std::sin(phi) - 45);
    }
}

// Reached both by solving the board and by skipping it, so stage 2 does not prove that the pieces
// are in order.
void TScreen_18P1::OnSolved() {
    PlayOnce(kWin);
    m_iCurState = 2;
    EndPuzzle();
}

void TScreen_18P1::ResetPuzzle() {
    SetUpBoard();
    RefreshSceneObjects();
}

// ---- entering ----

void TScreen_18P1::RegisterObjects() {
    // The board's own targets are missing here because they are added when the handle is put in.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_use_handle", 2);
}

void TScreen_18P1::SetUp() {
    // Starts the clock afresh, so time spent outside the scene does not enter the first spring
    // step.
    lastUpdate_ = hxGetGameTime();
    if (!gGameApp)
        return;
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    GrantTesterItem("Cellar Handle", kCellarHandle);
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    // The skip button fills from nothing on every entry.
    if (m_iCurState == 1)
        StartPuzzle(kRules, false);
    else if (m_iCurState == 3)
        LeaveAfter(0, kHouse);
}

// ---- the player's presses ----

void TScreen_18P1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_use_handle") {
        const std::string held = HeldItemName();
        if (held.empty()) {
            ShowMessage("A handle to subbasement is missing.");
        } else if (held == kCellarHandle) {
            // The stage is raised before the refresh below, which shows the handle from stage 1
            // on. Holding any other item does nothing.
            m_iCurState = 1;
            PlayOnce(kUseHandle);
            RemoveTargetObject("Target_use_handle");
            UseUp(kCellarHandle);
            AddTargetObject("handle", 14);
            AddTargetObject("rotate", 1);
            for (const char* arrow : kArrows)
                AddTargetObject(arrow, 1);
            AddTargetObject("affector", 14);
            StartPuzzle(kRules, false);
            RefreshSceneObjects();
        }
    } else if (target == "handle") {
        if (m_iCurState == 1 && !IsPlaying(kClickHandle0)) {
            ShowMessage("The door is locked. W should arrange puzzles to unlock it.");
            PlayOnce(kClickHandle0);
        } else if (m_iCurState == 2) {
            // The target is removed so the handle cannot be turned again during the two seconds
            // before leaving. If the scene is entered again in stage 3, SetUp leaves at once.
            PlayOnce(kClickHandle);
            m_iCurState = 3;
            RemoveTargetObject("handle");
            LeaveAfter(2.0f, kHouse);
        }
    } else if (target == "rotate") {
        // Presses add up: three quick ones turn the token three quarters.
        m_TokenRotate.target += 1;
    } else if (target == "affector") {
        ClickToken();
    } else if (std::find_if(std::begin(kArrows), std::end(kArrows), [&](const char* a) { return target == a; }) !=
               std::end(kArrows)) {
        ClickArrow(target);
    } else {
        TMiniGameScene::OnTargetObjectClick(target);
    }
}

void TScreen_18P1::ClickArrow(const std::string& arrow) {
    if (IsTokenMoving())
        return;
    // An arrow that leads nowhere from here still holds the token for the move's second.
    m_iTokenNodeTo = DoorArrowMove(arrow, m_iTokenNode);
    m_fMoveStart = hxGetGameTime();
}

void TScreen_18P1::ClickToken() {
    // Brings springs and pieces up to the present moment first, so the test below does not judge
    // old positions. The click is refused while an arm is still travelling or when the token's
    // node is the centre.
    AdvanceBoard();
    if (!ArmSettled(0, kSettledForClick) || !ArmSettled(1, kSettledForClick) || m_iTokenNodeTo == kDoorCentre)
        return;
    // The rules change both targets through this array; the arms then slide there in later
    // updates.
    std::array<float, 2> targets = {m_TokenSpring0.target, m_TokenSpring1.target};
    ClickDoorToken(m_Board, m_iTokenNodeTo, m_TokenRotate.position, targets);
    m_TokenSpring0.target = targets[0];
    m_TokenSpring1.target = targets[1];
    RefreshSceneObjects();
}

// ---- hints ----

bool TScreen_18P1::MakeHint() {
    if (HintPickableObject())
        return true;
    if (m_iCurState == 0 && Carries(kCellarHandle)) {
        ShowMessage("Cellar handle is missing.");
        HintAtWidget("Target_use_handle");
        return true;
    }
    // Stage 1 has no hint for the board: it falls through to the way back and returns false.
    if (m_iCurState == 2) {
        HintAtWidget("handle");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_18P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // Without the handle, stage 0 offers nothing to do here, so it does not count as open.
    return (m_iCurState == 0 && Carries(kCellarHandle)) || m_iCurState == 1 || m_iCurState == 2;
}

// ---- the saved state ----

void TScreen_18P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    for (int i = 0; i < kDoorPlaces; ++i)
        save.Text(kSavedPlaces[i], m_Board.places[size_t(i)].piece);
    save.Int("m_iTokenNodeTo", m_iTokenNodeTo, 0, kDoorNodes - 1);
    // The target is saved rather than the position, so a turn under way is restored as finished.
    // This local is written back in the reading pass alone. There 7 becomes 3, and -1 also becomes
    // 3, since adding 4 before the second modulo keeps the result from being negative.
    int turn = int(m_TokenRotate.target);
    save.Int("m_TokenRotate", turn, INT_MIN / 2, INT_MAX / 2);
    save.Text("m_TokenWidget0", m_Board.arms[0]);
    save.Text("m_TokenWidget1", m_Board.arms[1]);
    save.Bool("m_bTokenHasObj", m_Board.hasObj);
    save.Int("m_iTokenPlaceBits", m_Board.placeBits, 0, 3);
    save.Whole("m_TokenSpring0", m_TokenSpring0.target, 0, 1);
    save.Whole("m_TokenSpring1", m_TokenSpring1.target, 0, 1);
    if (save.GetPass() == TSceneSave::Pass::ReadMembers) {
        // Only the turn modulo 4 matters; a board that loses or doubles a piece starts afresh.
        m_TokenRotate.target = m_TokenRotate.position = float(((turn % 4) + 4) % 4);
        m_TokenRotate.velocity = 0;
        // The check comes after all pieces on places and arms have been read, since both hold
        // parts of the board. A fresh board still keeps the turn just restored.
        if (!IsWholeDoorBoard(m_Board)) {
            SetUpBoard();
        } else {
            // A move or reach that was under way when saved is restored as completed.
            m_iTokenNode = m_iTokenNodeTo;
            m_fMoveStart = 0;
            for (hxSpring* arm : {&m_TokenSpring0, &m_TokenSpring1}) {
                arm->position = arm->target;
                arm->velocity = 0;
            }
        }
    }
    save.PlayState("use_handle", kUseHandle);
    save.PlayState("win", kWin);
}

void TScreen_18P1::LoadState(bool stateOnly) {
    // The redraw follows the base load so it uses the restored members; a state-only load leaves
    // the widgets alone.
    TMiniGameScene::LoadState(stateOnly);
    if (!stateOnly)
        RefreshSceneObjects();
}
