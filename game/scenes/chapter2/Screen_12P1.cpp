/*
 * Runs a sliding-bar puzzle and the start lever behind it. A click on a bar begins a drag,
 * UpdateScene moves the held bar with the pointer, and MouseUp lets it settle on a whole cell
 * through its springs. Once UpdateScene finds the bars solved, m_iCurState goes from 0 to 1 and a
 * socket opens for the lever. Pulling the lever checks two flags of the yard scene; if both are
 * set, the state becomes 2 and the scene leaves for the yard.
 */
#include "game/scenes/chapter2/Screen_12P1.h"

#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/Screen_12.h"

#include <algorithm>

namespace {

const int kYard = 30;
// Mouse travel that moves a bar one cell.
const float kPixelsPerCell = 64.0f;
// Caps the time fed to the springs in one update: after a gap of 2.0 they advance by 0.1 only, so
// a stall doesn't make the bars leap.
const float kLongestStep = 0.1f;

const char* const kLoop = "screen\\Screen_12_p1\\loop_after_start.xml";
const char* const kWin = "screen\\Screen_12_p1\\win.xml";
const char* const kUseLever = "screen\\Screen_12_p1\\use_lever_train.xml";
const char* const kClickLever = "screen\\Screen_12_p1\\click_lever_train.xml";
const char* const kRefused = "screen\\Screen_12_p1\\false.xml";

const char* const kRules = "Untwine the thorny vines by draging them. Vines that still intersect are highlighted.";
const char* const kSocket = "Target_use_train_lever";
const char* const kLever = "train_lever";
const char* const kLeverItem = "inventory_train_lever";

TScreen_12* Yard() { return TScene::SceneAt<TScreen_12>(kYard); }

// The yard is ready for the start: steam handle weighed down, switch thrown.
bool YardReady() {
    // MakeHint and HasOpenTask need only this joint answer; PullLever reads the two flags apart to
    // choose its message.
    const TScreen_12* yard = Yard();
    return yard && yard->m_bWeightyYokeUsed && yard->m_bCurrentSwitched;
}

} // namespace

TScreen_12P1::TScreen_12P1() : TMiniGameScene(StoryScene(32), "screen\\Screen_12_p1\\layout.xml", kYard) {
    HoldProgressIn(0, 2);
    RefuseBackWhileHeld();
    // The shadow of a bar is the widget with the bar's name plus "d". The names are built once and
    // matched by index in PlaceBars, so blockers must keep its count and order afterwards.
    for (const TBlocker& bar : blockers)
        shadowNames_.push_back(bar.name + "d");
}

// ---- entering ----

void TScreen_12P1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    // The bars' names must begin with X, because OnTargetObjectClick knows a bar by that letter.
    for (const TBlocker& bar : blockers)
        AddTargetObject(bar.name, 14);
}

void TScreen_12P1::BeforeLoadState() {
    selected_ = -1;
    PlayLooping(kLoop);
}

void TScreen_12P1::SetUp() {
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    if (m_iCurState == 0)
        StartPuzzle(kRules);
    else if (m_iCurState == 2)
        LeaveAfter(2.0f, kYard); // the train is off: back to the yard
    else
        gGameApp->mInGameMenu.SetFinalAction(std::string());
    GrantTesterItem("Train Lever", kLeverItem);
}

void TScreen_12P1::OnFadeInDone() {
    if (m_iCurState == 0)
        ShowMessage("What's there behind the shrubs?");
}

void TScreen_12P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    save.Bool("m_bTrainLeverSet", m_bTrainLeverSet);
    const std::vector<TBlockerStart>& table = BlockerTable();
    for (size_t i = 0; i < blockers.size() && i < table.size(); ++i) {
        TBlocker& bar = blockers[i];
        const std::string prefix = "m_bBlocker" + std::to_string(i);
        // Cells: only the moving axis may differ from the table, and only so far that the
        // bar stands wholly off the board on one side or the other.
        const TDragRange bounds = AxisBounds(bar);
        // For a lying bar the Y limits are both table[i].y, so only X can vary; for an upright one
        // it is the other way round.
        int x = bar.CellX(), y = bar.CellY();
        save.Int((prefix + "X").c_str(), x, bar.Horizontal() ? bounds.low : table[i].x,
                 bar.Horizontal() ? bounds.high : table[i].x);
        save.Int((prefix + "Y").c_str(), y, bar.Horizontal() ? table[i].y : bounds.low,
                 bar.Horizontal() ? table[i].y : bounds.high);
        // A bar read from a save is put at rest on its cell: position and target agree and the
        // velocity is zero, so no spring carries it off. A drag in progress is dropped.
        if (save.GetPass() == TSceneSave::Pass::ReadMembers) {
            bar.X.position = bar.X.target = float(x);
            bar.Y.position = bar.Y.target = float(y);
            bar.X.velocity = bar.Y.velocity = 0;
            selected_ = -1;
        }
    }
    save.PlayState("loop_after_start", kLoop);
    save.PlayState("use_lever_train", kUseLever);
    save.PlayState("click_lever_train", kClickLever);
    // The win is recorded with the same handler that StartWin gives it, as the puzzle is ended
    // there.
    save.PlayState("win", kWin, this, &TScreen_12P1::OnWinAnimationDone);
}

// ---- the bars ----

void TScreen_12P1::Pointer(float& x, float& y) {
    // The two axes come from different sources. DragStep uses only differences between readings,
    // so their origins needn't agree; without a widget manager y stays 0 and upright bars don't
    // follow the pointer.
    Zestra::EngineHost* host = g_pHxManager ? g_pHxManager->Host() : nullptr;
    const Zestra::WidgetManager* widgets = host ? host->GetWidgetManager() : nullptr;
    x = float(GetLayoutMouseX());
    y = widgets ? float(widgets->lastPointerY) : 0.0f;
}

void TScreen_12P1::StartDrag(const std::string& name) {
    const auto bar = std::find_if(blockers.begin(), blockers.end(), [&](const TBlocker& b) { return b.name == name; });
    if (bar == blockers.end())
        return;
    selected_ = int(bar - blockers.begin());
    // The free range is worked out once, at the press, and DragStep clamps to it for the whole
    // drag.
    dragRange_ = DragRange(blockers, selected_);
    Pointer(lastMouseX_, lastMouseY_);
}

void TScreen_12P1::DragStep() {
    if (selected_ < 0 || selected_ >= int(blockers.size()))
        return;
    float x = 0, y = 0;
    Pointer(x, y);
    TBlocker& bar = blockers[size_t(selected_)];
    hxSpring& axis = bar.Moving();
    const float moved = bar.Horizontal() ? x - lastMouseX_ : y - lastMouseY_;
    // Travel becomes cells: 32 pixels are half a cell. With the target at 2 and a high limit of 3,
    // a move of 96 pixels would give 3.5 and is cut to 3.
    axis.target = std::clamp(axis.target + moved / kPixelsPerCell, float(dragRange_.low), float(dragRange_.high));
    // The position is set along with the target, so a held bar follows the pointer without the lag
    // of its spring.
    axis.position = axis.target;
    // Noted even when the move was clamped, so overshoot isn't stored up and the bar answers at
    // once when the pointer turns back.
    lastMouseX_ = x;
    lastMouseY_ = y;
}

bool TScreen_12P1::MouseUp(int, int, int, int) {
    if (selected_ < 0)
        return false;
    // The pointer's last travel may not have met an update yet: the bar goes where it is let go.
    DragStep();
    if (selected_ < int(blockers.size())) {
        TBlocker& bar = blockers[size_t(selected_)];
        // Only the targets are rounded. A bar let go at 2.4 keeps that position, and the springs
        // in UpdateScene carry it to the whole cell.
        bar.X.target = float(RoundCell(bar.X.target));
        bar.Y.target = float(RoundCell(bar.Y.target));
    }
    selected_ = -1;
    return false;
}

void TScreen_12P1::UpdateScene() {
    const float now = hxGetGameTime();
    const float dt = std::clamp(now - lastUpdateTime_, 0.0f, kLongestStep);
    lastUpdateTime_ = now;
    // The springs go first, so that DragStep afterwards has the last word on the held bar.
    for (TBlocker& bar : blockers) {
        bar.X.Update(dt);
        bar.Y.Update(dt);
    }
    DragStep();
    // The state test lets the win start once only, since the state becomes 1 in the same pass.
    // Taking the bars' targets away keeps a solved board from being dragged again.
    if (m_iCurState == 0 && BarsSolved(blockers)) {
        StartWin();
        for (const TBlocker& bar : blockers)
            RemoveTargetObject(bar.name);
        m_iCurState = 1;
    }
    PlaceBars();
}

void TScreen_12P1::PlaceBars() {
    if (!g_pHxManager)
        return;
    for (size_t i = 0; i < blockers.size(); ++i) {
        const TBlocker& bar = blockers[i];
        const float left = BarLeft(bar.X.position), top = BarTop(bar.Y.position);
        // Off the board a bar would lie over the game menu and take its presses.
        const int visible = OffBoard(bar) ? 0 : 1;
        // The bar and its shadow get the same place and visibility. The cast gives both pointers
        // one type, which the braced list needs; a widget that isn't found is passed over.
        for (const std::string* name : {&bar.name, static_cast<const std::string*>(&shadowNames_[i])})
            if (hxWidget* widget = g_pHxManager->FindWidgetIfAny(*name)) {
                widget->SetFloatByName("Left", left, 0);
                widget->SetFloatByName("Top", top, 0);
                if (widget->GetIntByName("Visible") != visible)
                    widget->SetIntByName("Visible", visible, 0);
            }
    }
}

void TScreen_12P1::RefreshSceneObjects() {
    TMiniGameScene::RefreshSceneObjects();
    // Comes after the base refresh, so that bars off the board end up hidden whatever was set
    // before.
    PlaceBars();
}

void TScreen_12P1::StartWin() {
    // The socket opens as the win begins, so the lever can be put in before the animation ends.
    AddTargetObject(kSocket, 2);
    PlayOnce(kWin, this, &TScreen_12P1::OnWinAnimationDone);
    RefreshSceneObjects();
}

void TScreen_12P1::OnWinAnimationDone(void*) {
    // A lever put in while the win still played keeps its socket closed.
    if (!m_bTrainLeverSet)
        AddTargetObject(kSocket, 2);
    EndPuzzle();
    RefreshSceneObjects();
}

// Sets targets only: a lying bar goes to skipTarget along X, an upright one along Y, and the
// springs slide them there. The win is left to the test in UpdateScene, so a skipped puzzle ends
// by the same path as a solved one.
void TScreen_12P1::Skip() {
    const std::vector<TBlockerStart>& table = BlockerTable();
    for (size_t i = 0; i < blockers.size() && i < table.size(); ++i) {
        TBlocker& bar = blockers[i];
        const bool lying = bar.Horizontal();
        bar.X.target = float(lying ? table[i].skipTarget : table[i].x);
        bar.Y.target = float(lying ? table[i].y : table[i].skipTarget);
    }
}

void TScreen_12P1::ResetPuzzle() {
    // The fresh bars must come in the same order as before, since shadowNames_ is not rebuilt.
    blockers = StartBlockers();
    RefreshSceneObjects();
}

// ---- the click script ----

void TScreen_12P1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back") {
        TMiniGameScene::OnTargetObjectClick(target);
    } else if (!target.empty() && target[0] == 'X') {
        StartDrag(target);
    } else if (target == kSocket) {
        if (NothingHeld()) {
            ShowMessage("A train engine start-lever is missing. Put it here and the locomotive will start to work.");
        } else if (HeldItemName() == kLeverItem) {
            // The item is spent and the socket gives way to the lever as a target.
            // m_bTrainLeverSet then stops OnWinAnimationDone from opening the socket again.
            UseUp(kLeverItem);
            RemoveTargetObject(kSocket);
            AddTargetObject(kLever, 14);
            m_bTrainLeverSet = true;
            PlayOnce(kUseLever);
        }
    } else if (target == kLever && NothingHeld()) {
        PullLever();
    }
}

// Starts the engine only if the yoke and the switch are both done; otherwise it names what is
// lacking and changes no state, so the lever can be tried again. With the yoke on but the rails
// not switched, the message is about the rails. A missing yard counts as neither done.
void TScreen_12P1::PullLever() {
    const TScreen_12* yard = Yard();
    const bool yoke = yard && yard->m_bWeightyYokeUsed, switched = yard && yard->m_bCurrentSwitched;
    if (yoke && switched) {
        m_iCurState = 2;
        StopAnimation(kLoop);
        PlayOnce(kClickLever);
        // Without its target the lever can't be pulled a second time during the delay before
        // leaving.
        RemoveTargetObject(kLever);
        LeaveAfter(2.0f, kYard);
        return;
    }
    if (yoke)
        ShowMessage("I have to switch the rails before starting an engine or else the train will crash.");
    else if (switched)
        ShowMessage("The steam pressure is still too high, I have to lower it fixating the control cord in the cabin.");
    else
        ShowMessage("It is too dangerous to start moving while steam pressure is high and rails are not switched.");
    PlayOnce(kRefused);
}

// ---- hints ----

bool TScreen_12P1::MakeHint() {
    if (HintPickableObject())
        return true;
    // Without the lever in the inventory the hint falls through to the way back, as it has to be
    // found elsewhere.
    if (m_iCurState == 1 && !m_bTrainLeverSet && Carries(kLeverItem)) {
        ShowMessage("The lever is missing here...");
        HintAtWidget(kSocket);
        return true;
    }
    if (m_bTrainLeverSet && YardReady()) {
        HintAtWidget(kLever);
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

// A solved puzzle is an open task only while something can be done here: the lever is carried and
// not yet set, or it is set and the yard is ready. With the lever set but the rails not switched
// the answer is false.
bool TScreen_12P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    return m_iCurState == 0 || (m_iCurState == 1 && !m_bTrainLeverSet && Carries(kLeverItem)) ||
           (m_iCurState == 1 && m_bTrainLeverSet && YardReady());
}
