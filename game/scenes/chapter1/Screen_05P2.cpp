/*
 * Runs the map close-up and the walk through the forest on m_iCurState: 0 before the walk, 1
 * during it, 2 once the goal is reached. Coal used on the map starts an animation whose end calls
 * MazeStart; from then on the arrows lead through Go and GoBackOneStep, which move m_iCurPos along
 * the lists of ForestMaze. Arriving at the goal and skipping both end in MazeReachGoal.
 * MazeShowTargets derives what is visible from the state, the position and the flags, so it has to
 * run after a change to any of them. The close-up uses the zoom frame held by gGameApp and has to
 * set and clear its close callback there.
 */
#include "game/scenes/chapter1/Screen_05P2.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/media/Cursor.h"
#include "game/app/GameApp.h"
#include "game/panels/ZoomScreenFrame.h"
#include "platform/Random.h"

#include <algorithm>
#include <set>
#include <climits>
#include <cmath>

namespace {

const int kForest = 14, kRuins = 18;
const char* const kZoomLayout = "screen\\Screen_05_p2\\zoom_1\\layout.xml";
const char* const kZoomClose = "S05P2_ZOOM1_CLOSE";
const float kZoomX = 839, kZoomY = 534;

const char* const kLoop = "screen\\Screen_05_p2\\loop_after_start.xml";
const char* const kZoomLoop = "screen\\Screen_05_p2\\zoom_1\\z1_loop_after_start.xml";
const char* const kClickMap = "screen\\Screen_05_p2\\zoom_1\\z1_click_map.xml";
const char* const kClickBack = "screen\\Screen_05_p2\\zoom_1\\z1_click_back.xml";
const char* const kUseCoal = "screen\\Screen_05_p2\\zoom_1\\z1_use_piece_of_coal.xml";
const char* const kWrongWay = "screen\\Screen_05_p2\\wrongway1.xml";
const char* const kWrongWayBack = "screen\\Screen_05_p2\\wrongway1_back.xml";
const char* const kSkip = "screen\\Screen_05_p2\\skip.xml";
const char* const kMapHover = "screen\\Screen_05_p2\\onMouseOver_m_map.xml";

const char* const kWalkRules =
    "Find a way through the forest. A map in the right corner will help - you note the passed way on it.";
const char* const kCoal = "inventory_piece_of_coal";
const int kCoalOnBigMapSound = 167;
const int kMapHoverFrames = 40;

// Does nothing when there is no manager or the layout has no widget set, so callers need no check
// of their own.
void SetLayoutVisible(const std::string& layout, bool visible) {
    if (std::set<hxWidget*>* widgets = g_pHxManager ? g_pHxManager->GetLayoutWidgets(layout) : nullptr)
        SetPropertyOfAll(*widgets, "Visible", visible ? "1" : "0");
}

// The arrows of one position; one missing from the layout is passed over.
void SetArrowVisible(const std::string& widgetName, bool visible) {
    if (hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidgetIfAny(widgetName) : nullptr)
        widget->SetPropertyByName("Visible", visible ? "1" : "0", 0);
}

// Position 0 is the start. It has no arrow or animation of its own, so only 1 to kPositions - 1
// may be used to build such names.
bool InWalk(int position) { return position >= 1 && position < ForestMaze::kPositions; }

} // namespace

TScreen_05P2::TScreen_05P2()
    : TMiniGameScene("05P2", 1052, "screen\\Screen_05_p2\\layout.xml", kForest, "s_05P2_skip"),
      m_goTargets(ForestMaze::MakeGoLists()), m_backTargets(ForestMaze::MakeBackLists()) {
    HoldProgressIn(0, 2);
    // Twice the square root of the stiffness, about 7.75 here, is critical damping for a unit
    // mass: the map reaches its size quickly without swinging past it.
    m_mapSpring.stiffness = 15.0f;
    m_mapSpring.damping = 2.0f * std::sqrt(15.0f);
    // OpenZoom1 hands this same name to the zoom frame; closing the frame then arrives at
    // OnZoom1CloseClick.
    AddCallback(kZoomClose, this, &TScreen_05P2::OnZoom1CloseClick);
    UpdateOnceAfterLoad();
}

// ---- entering ----

void TScreen_05P2::LoadLayouts() {
    if (g_pHxManager) {
        g_pHxManager->LoadLayout(kZoomLayout, true);
        if (std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(kZoomLayout))
            SetPropertyOfAll(*widgets, "Layer", "10");
    }
    SetZoomClipLayers(10, 0);
    LoadSceneLayouts();
}

// Only what can be clicked before the walk is registered here. The enlarged map, the arrows, the
// corner map and the way to the ruins are added by the steps that unlock them.
void TScreen_05P2::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("z1_map", 1);
    AddTargetObject("Target_wrong1", 6);
    AddTargetObject("Target_wrong2", 6);
    AddTargetObject("Target_Back_wrong", 5);
    AddTargetObject("Target_wrong_back", 5);
    AddTargetObject("Target_zoom_1", 13);
    GrantTesterItem("Piece of Coal", kCoal);
}

void TScreen_05P2::BeforeLoadState() {
    SetLayoutVisible(kZoomLayout, false);
    m_bZoom1 = false;
    // The frame belongs to the application and not to this scene, so it is hidden and its callback
    // emptied before the saved state decides whether it opens again.
    if (TZoomScreenFrame* frame = gGameApp ? gGameApp->mZoomFrame.get() : nullptr) {
        frame->Hide();
        frame->SetCloseCallback(std::string());
    }
    MazeShowTargets();
    SetCursorKind(1);
}

void TScreen_05P2::AfterLoadState() {
    // Has to be the call without animation: m_bZoom1 is already true from the save, and the
    // animated call would return at once because the close-up counts as open.
    if (m_bZoom1)
        OpenZoom1(true, false);
    MazeShowTargets();
}

void TScreen_05P2::SetUp() {
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    // A walk under way goes on with its rules and a skip that fills afresh; otherwise the
    // skip waits for the walk.
    if (m_iCurState == 1)
        StartPuzzle(kWalkRules, false);
    else if (gGameApp)
        gGameApp->mInGameMenu.SetFinalAction(std::string());
    PlayLooping(kLoop);
    PlayLooping(kZoomLoop);
}

void TScreen_05P2::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bPieceOfCoalUsed", m_bPieceOfCoalUsed);
    save.Bool("m_bOnWrongWay", m_bOnWrongWay);
    // A saved position outside the maze is the start.
    save.Int("m_iCurPos", m_iCurPos, INT_MIN, INT_MAX);
    m_iCurPos = ForestMaze::BoundPosition(m_iCurPos);
    DescribeSkipTime(save);
    // Every play state is written; of the walk's only the current position's comes back.
    const bool restoring = save.GetPass() == TSceneSave::Pass::ReadPlayStates;
    const bool walking = m_iCurState != 0;
    save.PlayState("z1_click_map", kClickMap);
    // MazeStart is given again with the play state, since the walk begins only at the end of this
    // animation.
    save.PlayState("z1_use_piece_of_coal", kUseCoal, this, &TScreen_05P2::MazeStart);
    save.PlayState("z1_click_back", kClickBack);
    if (!restoring || (!walking && m_bOnWrongWay))
        save.PlayState("wrongway1", kWrongWay);
    if (!restoring || (!walking && !m_bOnWrongWay))
        save.PlayState("wrongway1_back", kWrongWayBack);
    for (int n = 1; n < ForestMaze::kPositions; ++n)
        if (!restoring || (walking && n == m_iCurPos))
            save.PlayState(("GO" + std::to_string(n)).c_str(), ForestMaze::GoAnimation(n).c_str());
    if (!restoring || (walking && m_iCurPos == ForestMaze::kGoal))
        save.PlayState("SKIP", kSkip);
}

void TScreen_05P2::WriteMembers(TSceneSave& save) {
    const TZoomScreenFrame* frame = gGameApp ? gGameApp->mZoomFrame.get() : nullptr;
    // Only the value written is replaced; the member stays true while the frame is still closing.
    // The replacement has to be made before the base writes the members.
    if (m_bZoom1 && frame && frame->ClosesByItself())
        save.WriteAs(&m_bZoom1, false);
    TMiniGameScene::WriteMembers(save);
}

// ---- the close-up ----

void TScreen_05P2::OpenZoom1(bool open, bool animated) {
    TZoomScreenFrame* frame = gGameApp ? gGameApp->mZoomFrame.get() : nullptr;
    if (!frame || IsFadingOut())
        return;
    // Refuses a click while the frame is moving or when nothing would change. The call without
    // animation passes, as loading needs it to bring the widgets in line with a flag that is
    // already set.
    if (animated && (frame->IsAnimating() || m_bZoom1 == open))
        return;
    m_bZoom1 = open;
    if (animated) {
        // The zoom point and the content have to be known to the frame before Appear or Disappear
        // starts.
        frame->zoomPointX = kZoomX;
        frame->zoomPointY = kZoomY;
        frame->zoomPointLayer = 0;
        frame->SetContentLayout(kZoomLayout);
    }
    if (open) {
        if (animated)
            frame->Appear();
        SetLayoutVisible(kZoomLayout, true);
        SetLayoutVisible(frame->LayoutFile(), true);
        frame->SetCloseCallback(kZoomClose);
        gGameApp->AddTask("task_loc_05_p2_labirinth");
    } else {
        if (animated) {
            frame->Disappear(); // hides the close-up at its end
        } else {
            SetLayoutVisible(kZoomLayout, false);
            frame->Hide();
        }
        // With the name cleared, a later close of the shared frame no longer calls into this
        // scene.
        frame->SetCloseCallback(std::string());
    }
    MazeShowTargets();
    SetCursorKind(1);
}

// ---- playing ----

void TScreen_05P2::UpdateScene() {
    const float now = hxGetGameTime();
    // The cap of 0.1 keeps a long pause, or the first update with its old time of 0, from throwing
    // the spring far in one step.
    const float dt = std::min(now - m_fLastUpdateTime, 0.1f);
    m_fLastUpdateTime = now;
    m_mapSpring.Update(dt);
    // Once the spring is within 0.01 of its target, less than half a frame of the 40, the
    // animation is left alone.
    if (std::fabs(m_mapSpring.position - m_mapSpring.target) <= 0.01f || !g_pHxAnimationRegistry)
        return;
    if (AnimationContainer* hover = g_pHxAnimationRegistry->GetAnimation(kMapHover)) {
        // The spring position from 0 to 1 is spread over 40 frames and split into a whole frame
        // and thousandths: 0.515625 gives 20.625, so frame 20 and 625.
        const float frame = m_mapSpring.position * kMapHoverFrames;
        const int whole = int(frame);
        hover->SetFrame(whole, int((frame - float(whole)) * 1000.0f) % 1000, true);
    }
}

void TScreen_05P2::OnTargetObjectMouseEnter(hxWidget* sender) {
    // Only the target of the spring changes here; UpdateScene does the moving, so a pointer that
    // leaves halfway turns the map back from where it is.
    if (sender && std::string(sender->GetName()) == "m_map")
        m_mapSpring.target = 1.0f;
    TMiniGameScene::OnTargetObjectMouseEnter(sender);
}

void TScreen_05P2::OnTargetObjectMouseLeave(hxWidget* sender) {
    if (sender && std::string(sender->GetName()) == "m_map")
        m_mapSpring.target = 0.0f;
    TMiniGameScene::OnTargetObjectMouseLeave(sender);
}

void TScreen_05P2::MazeShowTargets() {
    RefreshObjectWidgets();
    SetVisible("m_map", m_bPieceOfCoalUsed);
    for (const char* wrong : {"Target_wrong1", "Target_wrong2", "Target_Back_wrong", "Target_wrong_back"})
        SetVisible(wrong, !m_bPieceOfCoalUsed);
    // During the walk the way out is hidden, and the player steps back with the arrows instead.
    SetVisible("Target_Back", !(m_bPieceOfCoalUsed && m_iCurState == 1));
    SetVisible("Target_zoom_1", !(m_bOnWrongWay && m_iCurState == 0));
    const bool studying = !m_bOnWrongWay && m_iCurState == 0;
    SetVisible("Particle_zoom_1", studying);
    SetVisible("PENEK_map", studying);
    if (m_iCurState >= 2)
        SetVisible("Target_Screen_06", true);
    // All arrows go off first, so none of the previous position stays behind. Outside state 1 the
    // method then returns, which leaves the goal without arrows.
    for (int n = 1; n < ForestMaze::kPositions; ++n) {
        SetArrowVisible(ForestMaze::GoWidget(n), false);
        SetArrowVisible(ForestMaze::BackWidget(n), false);
    }
    if (m_iCurState != 1)
        return;
    const int position = ForestMaze::BoundPosition(m_iCurPos);
    // A go arrow is named after the position it leads to, a back arrow after the position it
    // leaves. One position can therefore show several go arrows but only one back arrow.
    for (int next : m_goTargets[size_t(position)])
        SetArrowVisible(ForestMaze::GoWidget(next), true);
    if (InWalk(position))
        SetArrowVisible(ForestMaze::BackWidget(position), true);
}

void TScreen_05P2::OnTargetObjectClick(const std::string& target) {
    const std::string item = HeldItemName();
    if (target == "Target_Back") {
        TMiniGameScene::OnTargetObjectClick(target);
    } else if (target == "Target_Screen_06") {
        LeaveTo(kRuins, target);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "z1_map") {
        if (item.empty()) {
            PlayOnce(kClickMap);
            // The small map and the pair of the enlarged map and its back area take turns as
            // targets; a click on either of the pair swaps them back. The coal works on both
            // views.
            RemoveTargetObject("z1_map");
            AddTargetObject("z1_map_big", 1);
            AddTargetObject("z1_back", 1);
            ShowMessage("I think it was a map of the way to the ruins, unfortunately rain and moisture smeared the "
                        "image...");
        } else if (item == kCoal) {
            UseCoal();
        }
    } else if (target == "z1_map_big" || target == "z1_back") {
        if (item.empty()) {
            PlayOnce(kClickBack);
            AddTargetObject("z1_map", 1);
            RemoveTargetObject("z1_map_big");
            RemoveTargetObject("z1_back");
            ShowMessage("Maybe I could renew it with a piece of coal, walking through the forest. Hope I'll be luckier "
                        "in tracking than my brother-in-law...");
        } else if (item == kCoal) {
            gGameApp->mSoundBank.Play(kCoalOnBigMapSound, false);
            UseCoal();
        }
    } else if (const int n = ForestMaze::GoWidgetPosition(target); n >= 0) {
        // A result of 0 or more marks a go arrow, but only a position inside the walk has an
        // animation to play and a place in the lists.
        if (InWalk(n))
            Go(n);
    } else if (ForestMaze::IsBackWidget(target)) {
        GoBackOneStep();
    } else if (target == "Target_wrong1" || target == "Target_wrong2") {
        WrongWay(true);
    } else if (target == "Target_Back_wrong" || target == "Target_wrong_back") {
        WrongWay(false);
    } else if (target == "m_map") {
        ShowMessage("I could track my way on this map while walking in deep forest.");
    }
}

void TScreen_05P2::UseCoal() {
    // m_bPieceOfCoalUsed stays false until this animation ends and MazeStart sets it, so the item
    // is removed at once and the target of the close-up goes too.
    PlayOnce(kUseCoal, this, &TScreen_05P2::MazeStart);
    // Used up: out of the inventory and off the pointer, with no flight back.
    gGameApp->mInventory.RemoveItem(kCoal);
    gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
    if (TZoomScreenFrame* frame = gGameApp->mZoomFrame.get())
        frame->StartClose(); // it closes through "S05P2_ZOOM1_CLOSE"
    RemoveTargetObject("Target_zoom_1");
}

void TScreen_05P2::Go(int position) {
    PlayOnce(ForestMaze::GoAnimation(position).c_str(), this, &TScreen_05P2::MazeWanderMessage);
    // Set while the animation still plays, so MazeWanderMessage finds the new position when it
    // runs at the end.
    m_iCurPos = position;
    MazeShowTargets();
    if (m_iCurPos == ForestMaze::kGoal)
        MazeReachGoal();
}

void TScreen_05P2::GoBackOneStep() {
    // The animation belongs to the position being left, so it is started before m_iCurPos changes.
    // An empty back list leaves the player where they are.
    const int position = ForestMaze::BoundPosition(m_iCurPos);
    if (InWalk(position))
        PlayOnce(ForestMaze::BackAnimation(position).c_str());
    const std::vector<int>& back = m_backTargets[size_t(position)];
    if (!back.empty())
        m_iCurPos = back.front();
    MazeShowTargets();
}

void TScreen_05P2::WrongWay(bool into) {
    m_bOnWrongWay = into;
    MazeShowTargets();
    PlayOnce(into ? kWrongWay : kWrongWayBack);
    ShowMessage(ForestMaze::WrongWayMessage(platform::Rand()).c_str());
}

void TScreen_05P2::MazeWanderMessage(void*) {
    const std::string text = ForestMaze::WanderMessage(m_iCurPos, platform::Rand());
    // An empty text means that this position has nothing to say this time.
    if (!text.empty())
        ShowMessage(text.c_str());
}

void TScreen_05P2::MazeStart(void*) {
    // The arrows become targets only now. State 1 and the coal flag must both be set before
    // MazeShowTargets, which shows arrows only in state 1 and the corner map only with the flag.
    for (int n = 1; n < ForestMaze::kPositions; ++n) {
        AddTargetObject(ForestMaze::GoWidget(n), 6);
        AddTargetObject(ForestMaze::BackWidget(n), 5);
    }
    ShowMessage("I have a rough map and a coal to mark may way through the forest. Hope I won't get lost...");
    m_iCurState = 1;
    StartPuzzle(kWalkRules, false);
    AddTargetObject("m_map", 1);
    m_bPieceOfCoalUsed = true;
    MazeShowTargets();
}

void TScreen_05P2::MazeReachGoal() {
    // The target is registered before MazeShowTargets makes it visible, which happens from state 2
    // on.
    AddTargetObject("Target_Screen_06", 6);
    m_iCurState = 2;
    EndPuzzle();
    MazeShowTargets();
}

void TScreen_05P2::Skip() {
    // The members end up as if the walk had been finished, so a later load picks the animations of
    // the goal.
    m_bOnWrongWay = false;
    m_iCurPos = ForestMaze::kGoal;
    PlayOnce(kSkip);
    MazeReachGoal();
}

void TScreen_05P2::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    MazeShowTargets();
}

// ---- hints ----

bool TScreen_05P2::MakeHint() {
    if (HintPickableObject())
        return true;
    // While the close-up is open the hint stays inside it: on the map if the coal is carried,
    // otherwise at a fixed point of the screen. Outside it, a carried coal goes before the ruins,
    // and the ruins before the way back.
    const bool coalToUse = m_iCurState == 0 && Carries(kCoal);
    if (m_bZoom1) {
        if (coalToUse) {
            ShowMessage("The piece of coal should be used here...");
            HintAtWidget("z1_map");
            return true;
        }
        if (gGameApp)
            gGameApp->mHintManager.HintAt(100, 270, 0);
        return false;
    }
    if (coalToUse)
        // Lost in the fog the way to the map is hidden: first the way back.
        HintAtWidget(m_bOnWrongWay ? "Target_Back_wrong" : "Target_zoom_1");
    else if (m_iCurState >= 2 && HasOpenTaskFromHere(kRuins))
        HintAtWidget("Target_Screen_06");
    else
        HintAtWidget("Target_Back");
    return false;
}

bool TScreen_05P2::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // A walk under way counts as open even without an item. After the goal the question passes on
    // to the ruins with the same visited list, so the search keeps track of the scenes it has been
    // through.
    if ((m_iCurState == 0 && Carries(kCoal)) || m_iCurState == 1)
        return true;
    // Only asked: no hint points anywhere from here.
    return m_iCurState >= 2 && HasOpenTaskIn(kRuins, visited);
}
