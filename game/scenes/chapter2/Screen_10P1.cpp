/*
 * Drives a puzzle of dragging points until no vines cross, then the felling of the tree behind
 * them. The glove moves m_iCurState from 0 to 1, the end of the win animation to 2, and the end of
 * the tree's fall to 3. The points' places live in m_vVertex, which the levels share. Building a
 * level, putting a point down and resetting all end in RedrawVines, which moves the widgets,
 * lights the crossing vines and itself starts the next level when the present one is solved.
 */
#include "game/scenes/chapter2/Screen_10P1.h"

#include "engine/anim/AnimationContainer.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter1/CampRules.h"

#include <cstdlib>

namespace {

const int kVines = 27, kIsland = 26;
const char* const kLayout = "screen\\Screen_10_p1\\layout.xml";
const char* const kLoops[] = {
    "screen\\Screen_10_p1\\loop_after_start.xml",
    "screen\\Screen_10_p1\\loop_after_start1.xml",
    "screen\\Screen_10_p1\\loop_after_start2.xml",
    "screen\\Screen_10_p1\\loop_after_start3.xml",
};
const char* const kLevelAnimations[kVineLevels] = {
    "screen\\Screen_10_p1\\lvl1.xml",
    "screen\\Screen_10_p1\\lvl2.xml",
    "screen\\Screen_10_p1\\lvl3.xml",
};
const char* const kWin = "screen\\Screen_10_p1\\win.xml";
const char* const kUseHatchet = "screen\\Screen_10_p1\\use_hatchet.xml";
const char* const kFreeVine = "Screen\\Screen_10_p1\\rope";
const char* const kLitVine = "Screen\\Screen_10_p1\\rope_l";
const char* const kRules = "Untwine the thorny vines by draging them. Vines that still intersect are highlighted.";
const char* const kGlove = "inventory_glove";
const char* const kHatchet = "inventory_hatchet2";
const char* const kTree = "Target_use_hatchet";
// A press this soon after a put-down picks nothing up.
const float kPickUpPause = 0.3f;
// A hand that shakes this much during a click has not dragged.
const int kDragSlop = 4;

hxWidget* Widget(const std::string& name) { return g_pHxManager ? g_pHxManager->FindWidget(name) : nullptr; }

// The widget's hot spot: where its point lies.
hxPoint2 HotSpot(hxWidget& point) {
    // With Left at 100 and PointerX at 12 the point lies at 112. RedrawVines subtracts the same
    // offset to place the widget, so the two must change together.
    return {point.GetFloatByName("Left") + point.GetFloatByName("PointerX"),
            point.GetFloatByName("Top") + point.GetFloatByName("PointerY")};
}

// The animation shows one of its frames (a restored play state among them).
bool Shown(const char* path) {
    // A missing animation and one with a negative frame both count as not shown; LoadState then
    // lets the level appear anew.
    AnimationContainer* animation = TScene::FindAnimation(path);
    return animation && animation->currentFrame >= 0;
}

void RemovePointTargets(THiddenObjectGame& scene, int level) {
    // Points are numbered from 1 and m_vVertex from 0, hence the k - 1 wherever the two meet.
    for (int k = 1; k <= VinePointCount(level); ++k)
        scene.RemoveTargetObject(VinePointName(k, level));
}

} // namespace

TScreen_10P1::TScreen_10P1() : TMiniGameScene(StoryScene(kVines), kLayout, kIsland) {
    HoldProgressIn(0, 3);
    RefuseBackWhileHeld();
}

// ---- entering ----

void TScreen_10P1::RegisterObjects() {
    // A point held, or a press made, when the scene was last left is in no hand now.
    m_iDraggedPoint = 0;
    // -1 means no button is down; PickUp tests for 0 or more.
    m_iPressButton = -1;
    m_bPressTookPoint = m_bPressDragged = false;
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_use_glove", 2);
    GrantTesterItem("Glove", kGlove);
    GrantTesterItem("Hatchet", kHatchet);
}

void TScreen_10P1::LoadState(bool stateOnly) {
    TMiniGameScene::LoadState(stateOnly);
    if (stateOnly)
        return;
    std::vector<std::string> targets;
    for (const TTargetObject& target : targetObjects)
        targets.push_back(target.widgetName);
    // The level is worked out from the state, the registered targets and a running win animation.
    // The target names are gathered first because BuildLevel adds to that list.
    const TVinesResume resume = LevelOfRegistry(m_iCurState, targets, IsPlaying(kWin));
    // BuildLevel overwrites m_vVertex with the widgets' places, so the restored positions are set
    // aside and put back after it. m_vStartVertex keeps what BuildLevel read, and a reset after
    // loading still returns to the level's beginning.
    const TVinePositions saved = m_vVertex;
    m_iLevel = resume.level;
    m_vRopes.clear();
    if (resume.level >= 1 && resume.level <= kVineLevels) {
        // A level resumed shows as its restored appearance left it; one begun afresh
        // appears.
        BuildLevel(resume.level, !resume.savedPositions || !Shown(kLevelAnimations[resume.level - 1]));
        if (resume.savedPositions)
            m_vVertex = saved;
    }
    RedrawVines();
}

void TScreen_10P1::SetUp() {
    if (!gGameApp)
        return;
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    // Entered with the tree already down, the scene has nothing left to do and returns to the
    // island by itself.
    if (m_iCurState == 3)
        LeaveAfter(2.0f, kIsland);
    if (m_iCurState == 1)
        StartPuzzle(kRules);
    else
        gGameApp->mInGameMenu.SetFinalAction(std::string());
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

void TScreen_10P1::OnFadeInDone() {
    if (m_iCurState == 0)
        ShowMessage("What's there behind the shrubs?");
}

// ---- the saved state ----

void TScreen_10P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    for (int i = 0; i < kVinePoints; ++i) {
        // Names count from 0: point number 1 is saved as m_vVertex0X and m_vVertex0Y.
        const std::string name = "m_vVertex" + std::to_string(i);
        save.Whole((name + "X").c_str(), m_vVertex[size_t(i)].x, 0, kVineRightmost);
        save.Whole((name + "Y").c_str(), m_vVertex[size_t(i)].y, 0, kVineLowest);
    }
    save.Bool("m_bHatchedUsed", m_bHatchedUsed);
    // The end handlers accompany the play states of the tree and the win because states 3 and 2
    // are set in them; a resumed animation without its handler would leave the scene where it was.
    save.PlayState("use_hatchet", kUseHatchet, this, &TScreen_10P1::OnTreeFelled);
    for (int level = 1; level <= kVineLevels; ++level)
        save.PlayState(("lvl" + std::to_string(level)).c_str(), kLevelAnimations[level - 1]);
    save.PlayState("win", kWin, this, &TScreen_10P1::OnWinAnimationEnd);
}

// ---- the levels ----

void TScreen_10P1::BuildVineLevels(int level) { BuildLevel(level, true); }

void TScreen_10P1::BuildLevel(int level, bool appear) {
    m_iLevel = level;
    if (level >= 1 && level <= kVineLevels) {
        for (int k = 1; k <= VinePointCount(level); ++k)
            AddTargetObject(VinePointName(k, level), 14);
        if (appear)
            PlayOnce(kLevelAnimations[level - 1]);
        m_vRopes = VineRopes(level);
    }
    // The widgets' present places become both the working and the starting positions, the latter
    // for ResetPuzzle. A point without a widget keeps the values it had.
    for (int k = 1; k <= VinePointCount(level); ++k)
        if (hxWidget* point = Widget(VinePointName(k, level)))
            m_vVertex[size_t(k - 1)] = m_vStartVertex[size_t(k - 1)] = HotSpot(*point);
    RedrawVines();
}

void TScreen_10P1::RedrawVines() {
    RefreshObjectWidgets();
    for (int k = 1; k <= VinePointCount(m_iLevel); ++k)
        if (hxWidget* point = Widget(VinePointName(k, m_iLevel))) {
            const hxPoint2& at = m_vVertex[size_t(k - 1)];
            point->SetFloatByName("Left", at.x - point->GetFloatByName("PointerX"), 0);
            point->SetFloatByName("Top", at.y - point->GetFloatByName("PointerY"), 0);
        }
    std::vector<bool> drawn;
    // A vine without a widget is marked as not drawn. VinesCrossing is told so, and the same mark
    // guards the unchecked Widget call below.
    for (const TVineRope& rope : m_vRopes)
        drawn.push_back(Widget(rope.widget) != nullptr);
    const TVinesVerdict verdict = VinesCrossing(m_vRopes, m_vVertex, drawn);
    for (size_t r = 0; r < m_vRopes.size(); ++r)
        if (drawn[r])
            Widget(m_vRopes[r].widget)->SetPropertyByName("Image", verdict.lit[r] ? kLitVine : kFreeVine, 0);
    // This can build the next level, which calls RedrawVines again before returning, or clear
    // m_vRopes. It must therefore stay after the loops over the vines and their marks; the lines
    // below read m_iLevel afresh.
    if (verdict.solved)
        OnLevelSolved();
    SetVisible(kTree, m_iLevel >= kVinesDone);
    if (m_iLevel < kVinesDone)
        return;
    // Every level is cleared away, not just the last, since Skip can finish the puzzle from any of
    // them.
    for (int level = 1; level <= kVineLevels; ++level) {
        for (int k = 1; k <= VinePointCount(level); ++k)
            SetVisible(VinePointName(k, level), false);
        for (size_t r = 1; r <= VineRopes(level).size(); ++r)
            SetVisible(VineRopeName(int(r), level), false);
    }
}

void TScreen_10P1::OnLevelSolved() {
    // Redraws also happen with no level in play, before the glove and after the win. Whatever the
    // verdict then, FinishVines must not run again.
    if (m_iLevel < 1 || m_iLevel > kVineLevels)
        return;
    if (m_iLevel == kVineLevels) {
        FinishVines();
        return;
    }
    // The old targets go before the next level's come: PickUp takes only the number from a name,
    // so a leftover point would move its namesake in the new level.
    RemovePointTargets(*this, m_iLevel);
    BuildVineLevels(m_iLevel + 1);
}

void TScreen_10P1::FinishVines() {
    // Set before the redraw below, which by this value shows the tree and hides the vines. The
    // state stays 1 until the win animation ends.
    m_iLevel = kVinesDone;
    RemovePointTargets(*this, kVineLevels);
    m_vRopes.clear();
    PlayOnce(kWin, this, &TScreen_10P1::OnWinAnimationEnd);
    RedrawVines();
}

void TScreen_10P1::OnWinAnimationEnd(void*) {
    m_iCurState = 2;
    // The tree is visible since FinishVines but joins the targets only now, after the win
    // animation.
    AddTargetObject(kTree, 2);
    EndPuzzle();
    RedrawVines();
}

void TScreen_10P1::OnTreeFelled(void*) {
    m_iCurState = 3;
    LeaveAfter(1.0f, kIsland);
}

void TScreen_10P1::Skip() {
    // The skip button is the untangling's only; its name runs nothing elsewhere.
    if (m_iCurState != 1)
        return;
    // Levels 1 and 2 lose their points here and the last one in FinishVines, so it does not matter
    // which was being played.
    RemovePointTargets(*this, 1);
    RemovePointTargets(*this, 2);
    for (const char* path : kLevelAnimations)
        ShowLastFrame(path);
    FinishVines();
}

void TScreen_10P1::ResetPuzzle() {
    // Goes back to the beginning of the present level, not to the first level.
    m_vVertex = m_vStartVertex;
    RedrawVines();
}

// ---- the player's presses ----

bool TScreen_10P1::MouseDown(int x, int y, int button, int clicks) {
    // Recorded before the base class sees the press, because the click it may raise reaches
    // PickUp, which reads m_iPressButton.
    m_iPressButton = button;
    m_iPressX = x;
    m_iPressY = y;
    m_bPressTookPoint = m_bPressDragged = false;
    // A point can be moved by two clicks or by one drag. With a point already in hand this press
    // is the second click: it puts the point down and goes no further.
    if (m_iDraggedPoint == 0 || !gGameApp)
        return TMiniGameScene::MouseDown(x, y, button, clicks);
    PutDown(x, y);
    return false;
}

void TScreen_10P1::MouseMove(int x, int y) {
    // From a press at x 100, a move to 104 is still a click and 105 a drag. Once noted, the drag
    // stands even if the hand comes back.
    if (m_bPressTookPoint && (std::abs(x - m_iPressX) > kDragSlop || std::abs(y - m_iPressY) > kDragSlop))
        m_bPressDragged = true;
}

bool TScreen_10P1::MouseUp(int x, int y, int button, int) {
    if (button != m_iPressButton)
        return false;
    // The place of release counts as a move too, so a quick drag with no move reported in between
    // is still noticed.
    MouseMove(x, y);
    const bool dragged = m_bPressTookPoint && m_bPressDragged;
    m_iPressButton = -1;
    m_bPressTookPoint = m_bPressDragged = false;
    // After a mere click the point stays in hand until the next press.
    if (dragged && m_iDraggedPoint != 0 && gGameApp)
        PutDown(x, y);
    return false;
}

// The callers have made sure of gGameApp and of a point in hand; with m_iDraggedPoint at 0 the
// index below would wrap round to a huge number.
void TScreen_10P1::PutDown(int x, int y) {
    gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, false);
    // The centring offset is taken off x alone: with an offset of 160, a press at 500 becomes 340.
    const int margin = g_pHxManager ? g_pHxManager->CentringOffset() : 0;
    m_vVertex[size_t(m_iDraggedPoint - 1)] = VineDropPosition(float(x - margin), float(y));
    m_iDraggedPoint = 0;
    m_fDropTime = hxGetGameTime();
    RedrawVines();
}

void TScreen_10P1::PickUp(const std::string& point) {
    // After a put-down at 10.0, pick-ups are refused until 10.3. A drop time of 0 means nothing
    // has been put down yet.
    if (m_fDropTime != 0 && hxGetGameTime() < m_fDropTime + kPickUpPause)
        return;
    // Reading starts at character 6, just past "point_", so a name beginning point_3 gives 3, kept
    // at index 2 of m_vVertex. A result of 0 is refused below.
    const int number = NumberInName(point, 6, 1, kVinePoints);
    hxWidget* widget = Widget(point);
    if (!number || !widget || !gGameApp)
        return;
    m_iDraggedPoint = number;
    // Only a point taken while a button is down can be let go by MouseUp.
    m_bPressTookPoint = m_iPressButton >= 0;
    // Held until the next press: the cursor never lets it go by itself.
    gGameApp->mCursor.AttachWidget(widget, TGameCursor::kStay, false);
}

void TScreen_10P1::OnTargetObjectClick(const std::string& target) {
    const std::string held = HeldItemName();
    if (target == "Target_use_glove") {
        if (held.empty()) {
            ShowMessage("Ah! What a thorny vine. I need a protection for hands to untwine this hindrance.");
        } else if (held == kGlove) {
            RemoveTargetObject("Target_use_glove");
            m_iCurState = 1;
            BuildVineLevels(1);
            StartPuzzle(kRules);
            UseUp(kGlove);
            RedrawVines();
        }
    } else if (target == kTree) {
        if (held.empty()) {
            ShowMessage("A tree... maybe I can use it as a bridge to the other side of the river. Only have to "
                        "fell it with my sharp axe.");
        } else if (held == kHatchet) {
            // Set at once, as the island and the second search read this flag; state 3 waits for
            // the animation's end.
            m_bHatchedUsed = true;
            UseUp(kHatchet);
            PlayOnce(kUseHatchet, this, &TScreen_10P1::OnTreeFelled);
        }
    } else if (target.find("point_") != std::string::npos && target.find("_lvl") != std::string::npos) {
        PickUp(target);
    } else {
        TMiniGameScene::OnTargetObjectClick(target);
    }
}

// ---- hints ----

bool TScreen_10P1::MakeHint() {
    if (HintPickableObject())
        return true;
    // The glove and the hatchet are hinted at only when carried; without them the hint falls
    // through to false.
    if (m_iCurState == 0 && Carries(kGlove)) {
        ShowMessage("I should use glove here...");
        HintAtWidget("Target_use_glove");
        return true;
    }
    if (m_iCurState == 2 && Carries(kHatchet)) {
        ShowMessage("I should use hatchet here...");
        HintAtWidget(kTree);
        return true;
    }
    // While untangling, the hint button is the skip button.
    return false;
}

bool TScreen_10P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // Untangling needs no item, so state 1 is always a task. States 0 and 2 wait for the glove and
    // the hatchet, and state 3 has none.
    return (m_iCurState == 0 && Carries(kGlove)) || m_iCurState == 1 || (m_iCurState == 2 && Carries(kHatchet));
}
