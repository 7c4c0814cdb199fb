/*
 * Takes the player from the covered lock to the open gate, with m_iCurState as the thread: 0 while
 * the cover and the lockpick are dealt with, 1 to 3 for the level in play, 4 once the lock is
 * open. A click uses up the item in hand and starts a picture, and the handler at that picture's
 * end takes the next step, so counts and levels advance there and not in the click. StepLock and
 * BuildLockLevel change m_Cells; RefreshSceneObjects then carries the cells over to the widgets,
 * so a changed board needs a refresh to be seen.
 */
#include "game/scenes/chapter2/Screen_08P1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/StoryScenes.h"
#include "platform/Random.h"

#include <climits>
#include <string>

namespace {

const int kRiver = 23, kLock = 24, kBridge = 25;
const int kTinOpenerSound = 169;
const float kLeaveDelay = 2.0f;

const char* const kTinOpener = "inventory_tin-opener";
const char* const kLockpick = "inventory_lockpick";
const char* const kUseTinOpener1 = "screen\\Screen_08_p1\\use_tin-opener1.xml";
const char* const kUseTinOpener2 = "screen\\Screen_08_p1\\use_tin-opener2.xml";
const char* const kUseLockpick = "screen\\Screen_08_p1\\use_lockpick.xml";
const char* const kLevel1Win = "screen\\Screen_08_p1\\level_1_win.xml";
const char* const kLevel2 = "screen\\Screen_08_p1\\level_2.xml";
const char* const kLevel2Win = "screen\\Screen_08_p1\\level_2_win.xml";
const char* const kLevel3 = "screen\\Screen_08_p1\\level_3.xml";
const char* const kLevel3Win = "screen\\Screen_08_p1\\level_3_win.xml";
const char* const kLoops[] = {
    "screen\\Screen_08_p1\\loop_after_start1.xml",
    "screen\\Screen_08_p1\\loop_after_start2.xml",
    "screen\\Screen_08_p1\\loop_after_start3.xml",
};
const char* const kArrows[] = {"u_arrow", "d_arrow", "l_arrow", "r_arrow"};
const char* const kRules = "Move a lockpick clicking on the arrows. Push it to the hole in the right corner. Notice how "
                           "the elements of the lock moves and don't touch them or you'll have to start it over again. "
                           "Think out of limits and good luck!";
const char* const kCollisions[] = {
    "Oops! It collided. I'd better try again.",
    "Eh... collision occured. Let's try again.",
    "Oh! It collided. Let's start it over again.",
};

// Board geometry: a cell's widget by column and row; the arrows stand this far from the
// lockpick's centre.
const float kCellWidth = 86, kCellLeft = 81, kCellHeight = 85, kCellTop = 210, kArrowGap = 30;

// Progress 0 comes before the levels and 4 after them; neither has a board to steer.
bool InLevels(int state) { return state >= 1 && state <= kLockLevels; }

hxWidget* Widget(const std::string& name) { return g_pHxManager ? g_pHxManager->FindWidget(name) : nullptr; }

// A null widget is passed over, because Widget gives null when there is no manager.
void Place(hxWidget* widget, float left, float top) {
    if (!widget)
        return;
    widget->SetFloatByName("Left", left, 0);
    widget->SetFloatByName("Top", top, 0);
}

// A missing widget counts as 0 in size, so the centring sums in RefreshSceneObjects need no checks
// of their own.
float Size(hxWidget* widget, const char* property) { return widget ? widget->GetFloatByName(property) : 0.0f; }

} // namespace

TScreen_08P1::TScreen_08P1() : TMiniGameScene(StoryScene(kLock), "screen\\Screen_08_p1\\layout.xml", kRiver) {
    HoldProgressIn(0, 4);
}

// ---- entering ----

void TScreen_08P1::RegisterObjects() {
    // Targets that have to be earned are left out here: the pole joins after the second pry and
    // the four arrows once the lockpick is set, so no click reaches those steps early.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_lock", 2);
    AddTargetObject("Target_use_tin-opener", 2);
    AddTargetObject("krishk", 2);
    AddPickableObject("long_stick", "inventory_long_stick", Loc.GetInventoryName("Long Stick"), "", true, false);
}

// Picks up from the progress word. At 4 the lock was opened before, so the scene just moves on to
// the bridge after the usual delay; within a level the puzzle is started again with its rules; at
// 0 neither is needed, as OnLockpickSet starts the puzzle later.
void TScreen_08P1::SetUp() {
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    if (m_iCurState == 4)
        LeaveAfter(kLeaveDelay, kBridge);
    else if (InLevels(m_iCurState))
        StartPuzzle(kRules);
    GrantTesterItem("Tin Opener", kTinOpener);
    GrantTesterItem("Lockpick", kLockpick);
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

// The strings are the keys the values are saved under, so renaming one cuts it off from existing
// saved games. The opener count has the range 0 to 2 because OnTinOpenerUsed takes it no further.
void TScreen_08P1::Describe(TSceneSave& save) {
    // The skip time comes fourth here, after the members.
    save.Int("m_iTinOpenerCnt", m_iTinOpenerCnt, 0, 2);
    save.Bool("m_bLockPickUsed", m_bLockPickUsed);
    save.Bool("m_bLongStickTaken", m_bLongStickTaken);
    DescribeSkipTime(save);
    DescribeBoard(save);
    // Each picture is listed with the same end handler that its PlayOnce call passes. The two must
    // stay in step, or a picture resumed from a saved game would end without the step that follows
    // it.
    save.PlayState("use_tin-opener1", kUseTinOpener1, this, &TScreen_08P1::OnTinOpenerUsed);
    save.PlayState("use_tin-opener2", kUseTinOpener2, this, &TScreen_08P1::OnTinOpenerUsed);
    save.PlayState("use_lockpick", kUseLockpick, this, &TScreen_08P1::OnLockpickSet);
    save.PlayState("level_1_win", kLevel1Win, this, &TScreen_08P1::OnLevel1Won);
    save.PlayState("level_2", kLevel2, this, &TScreen_08P1::OnLevel2Shown);
    save.PlayState("level_2_win", kLevel2Win, this, &TScreen_08P1::OnLevel2Won);
    save.PlayState("level_3", kLevel3, this, &TScreen_08P1::OnLevel3Shown);
    save.PlayState("level_3_win", kLevel3Win, this, &TScreen_08P1::OnLockOpened);
}

// Saves and reads the board as a size followed by four values per cell, under keys built from the
// index: cell 1 has m_Cells1kind, m_Cells1x, m_Cells1y and m_Cells1wname. The progress word must
// already be read, since it decides which level a refused board is replaced with.
void TScreen_08P1::DescribeBoard(TSceneSave& save) {
    const TSceneSave::Pass pass = save.GetPass();
    if (pass == TSceneSave::Pass::ReadPlayStates)
        return;
    int size = int(m_Cells.size());
    // When reading, this replaces the present board's size with the saved one, so it has to come
    // before the cells.
    save.Int("m_Cells_size", size, 0, INT_MAX);
    // A saved game is outside input: a board no level could have made gives way to the
    // start of the level the progress word names.
    TLockBoard read;
    const bool reading = pass == TSceneSave::Pass::ReadMembers;
    if (reading) {
        // Tested before the resize, so an absurd size never turns into a huge allocation or a long
        // loop.
        if (size > kLockMaxCells) {
            BuildLockLevel(m_Cells, m_iCurState);
            return;
        }
        read.resize(size_t(size));
    }
    // Reading fills the local board, and m_Cells changes only after the checks below; the other
    // passes work on m_Cells itself.
    TLockBoard& cells = reading ? read : m_Cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string prefix = "m_Cells" + std::to_string(i);
        save.Int((prefix + "kind").c_str(), cells[i].kind, INT_MIN, INT_MAX);
        save.Int((prefix + "x").c_str(), cells[i].x, INT_MIN, INT_MAX);
        save.Int((prefix + "y").c_str(), cells[i].y, INT_MIN, INT_MAX);
        save.Text((prefix + "wname").c_str(), cells[i].wname);
    }
    if (!reading)
        return;
    // The second test asks that a board exists exactly when a level is being played. At progress 2
    // an empty board gives true != true and is refused; at progress 0 it gives true != false and
    // is accepted.
    if (IsLockBoardSound(read) && read.empty() != InLevels(m_iCurState))
        m_Cells = std::move(read);
    else
        BuildLockLevel(m_Cells, m_iCurState);
}

// ---- the click script ----

void TScreen_08P1::OnTargetObjectClick(const std::string& target) {
    if (!gGameApp)
        return;
    const std::string held = HeldItemName();
    TLockArrow arrow = TLockArrow::kUp;
    if (target == "Target_Back") {
        TMiniGameScene::OnTargetObjectClick(target);
    } else if (target == "Target_lock" || target == "Target_use_tin-opener" || target == "krishk") {
        // The three cover targets take the tin opener alike and differ only in what they say to an
        // empty hand. Another item in hand gets no answer.
        if (held == kTinOpener)
            UseTinOpener();
        else if (!held.empty())
            return;
        else if (target == "Target_lock")
            ShowMessage("This lock is dead broken. I'd better find a way to get to the lock mechanism under the "
                        "cover.");
        else if (target == "Target_use_tin-opener")
            ShowMessage("Hmm... somebody tryed to open the cover with a tin-opener or something like that. Maybe "
                        "I'll be more lucky in using such a tool.");
    } else if (target == "pole") {
        if (held.empty()) {
            ShowMessage("A-ha! Now I can open the bolt bar of the lock, but I'll need a LOCKPICK.");
        } else if (held == kLockpick) {
            // Set at the click, while the progress word stays 0 until the picture ends and
            // OnLockpickSet starts level 1. In between, this flag is what keeps the hints from
            // asking for the lockpick again.
            m_bLockPickUsed = true;
            UseUp(kLockpick);
            RemoveTargetObject("pole");
            PlayOnce(kUseLockpick, this, &TScreen_08P1::OnLockpickSet);
        }
    } else if (LockArrowOf(target, arrow)) {
        MoveLockpick(arrow);
    }
}

// The count is still that of the finished pries here, as OnTinOpenerUsed raises it at the
// picture's end: 0 means this is the first pry. The opener is used up both times and handed back
// after the first.
void TScreen_08P1::UseTinOpener() {
    UseUp(kTinOpener);
    gGameApp->mSoundBank.Play(kTinOpenerSound, false);
    if (m_iTinOpenerCnt == 0) {
        PlayOnce(kUseTinOpener1, this, &TScreen_08P1::OnTinOpenerUsed);
        return;
    }
    // The cover's targets go before the second picture starts, so it can't be pried a third time
    // while the picture plays.
    RemoveTargetObject("Target_lock");
    RemoveTargetObject("krishk");
    RemoveTargetObject("Target_use_tin-opener");
    PlayOnce(kUseTinOpener2, this, &TScreen_08P1::OnTinOpenerUsed);
}

void TScreen_08P1::OnTinOpenerUsed(void*) {
    // A pry resumed from a saved game after the second one has counted counts no more.
    if (m_iTinOpenerCnt >= 2)
        return;
    ++m_iTinOpenerCnt;
    if (m_iTinOpenerCnt == 1) {
        // Back in the hand for the second pry.
        gGameApp->mInventory.AddItem(Loc.GetInventoryName("Tin Opener"), kTinOpener);
        if (hxWidget* opener = g_pHxManager ? g_pHxManager->FindWidgetIfAny(kTinOpener) : nullptr)
            gGameApp->mCursor.AttachWidget(opener, TGameCursor::kToInventory, true);
    } else if (m_iTinOpenerCnt == 2) {
        AddTargetObject("pole", 2);
    }
}

// StartLevel comes first because it sets the progress word and fills the board. The arrows become
// targets after its refresh, hence the second one at the end.
void TScreen_08P1::OnLockpickSet(void*) {
    StartLevel(1);
    StartPuzzle(kRules);
    for (const char* arrow : kArrows)
        AddTargetObject(arrow, 14);
    RefreshSceneObjects();
}

// Plays one step and shows its result. A collision puts the same level back to its start; a win
// leaves the progress word as it is and starts the picture whose handlers lead on to the next
// level.
void TScreen_08P1::MoveLockpick(TLockArrow arrow) {
    // The arrows stay clickable once the lock is open, when the board may be empty.
    if (!InLevels(m_iCurState))
        return;
    const TLockStep step = StepLock(m_Cells, arrow);
    RefreshSceneObjects();
    if (step == TLockStep::kCollision) {
        // The 3 must match the number of lines in kCollisions.
        ShowMessage(kCollisions[platform::Rand() % 3]);
        StartLevel(m_iCurState);
    } else if (step == TLockStep::kWin) {
        if (m_iCurState == 1)
            PlayOnce(kLevel1Win, this, &TScreen_08P1::OnLevel1Won);
        else if (m_iCurState == 2)
            PlayOnce(kLevel2Win, this, &TScreen_08P1::OnLevel2Won);
        else
            PlayOnce(kLevel3Win, this, &TScreen_08P1::OnLockOpened);
    }
}

// ---- the levels ----

void TScreen_08P1::StartLevel(int level) {
    // The word is set before the refresh, which places cells only while it names a level.
    // Collisions come through here too, with the current level.
    m_iCurState = level;
    BuildLockLevel(m_Cells, level);
    RefreshSceneObjects();
}

// A win takes two pictures before the next board appears: level_1_win ends in OnLevel1Won, which
// plays level_2, and its end in OnLevel2Shown starts level 2. Until then the word still says 1.
void TScreen_08P1::OnLevel1Won(void*) { PlayOnce(kLevel2, this, &TScreen_08P1::OnLevel2Shown); }
void TScreen_08P1::OnLevel2Shown(void*) { StartLevel(2); }
void TScreen_08P1::OnLevel2Won(void*) { PlayOnce(kLevel3, this, &TScreen_08P1::OnLevel3Shown); }
void TScreen_08P1::OnLevel3Shown(void*) { StartLevel(3); }

// Reached by winning the third level and by Skip. On the skip path EndPuzzle has already run once,
// so it has to bear a second call.
void TScreen_08P1::OnLockOpened(void*) {
    EndPuzzle();
    m_iCurState = 4;
    RefreshSceneObjects();
    LeaveAfter(kLeaveDelay, kBridge);
}

void TScreen_08P1::Skip() {
    // The last level and not 4: OnLockOpened alone declares the lock open, at the end of the
    // picture started below. A game saved meanwhile resumes that picture and still gets there.
    m_iCurState = kLockLevels;
    // The level pictures as the third level shows them; a level change still under way
    // loses its end, which would take the lock back to its level.
    for (const char* path : {kLevel1Win, kLevel2, kLevel2Win, kLevel3}) {
        StopAnimation(path);
        ShowLastFrame(path);
    }
    PlayOnce(kLevel3Win, this, &TScreen_08P1::OnLockOpened);
    EndPuzzle();
}

void TScreen_08P1::ResetPuzzle() {
    BuildLockLevel(m_Cells, m_iCurState);
    RefreshSceneObjects();
}

bool TScreen_08P1::CanResetPuzzle() { return InLevels(m_iCurState) && !IsPlaying(kLevel3Win); }

void TScreen_08P1::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "long_stick")
        m_bLongStickTaken = true;
    TMiniGameScene::OnPickableTaken(widget, pickable);
}

// ---- the board ----

void TScreen_08P1::RefreshSceneObjects() {
    // Turns cells into screen positions. Column 2, row 1 lands at left 2 * 86 + 81 = 253 and top 1
    // * 85 + 210 = 295.
    TMiniGameScene::RefreshSceneObjects();
    if (InLevels(m_iCurState)) {
        for (size_t i = 0; i < m_Cells.size(); ++i) {
            const TLockCell& cell = m_Cells[i];
            hxWidget* widget = Widget(cell.wname);
            const float left = float(cell.x) * kCellWidth + kCellLeft, top = float(cell.y) * kCellHeight + kCellTop;
            Place(widget, left, top);
            if (widget && (cell.kind == kLockPusherIn || cell.kind == kLockPusherOut))
                widget->SetPropertyByName("TileAnimFrameIndex", cell.kind == kLockPusherIn ? "0" : "1", 0);
            // The arrows follow cell 0, the lockpick, and no other piece.
            if (i != 0)
                continue;
            // If the lockpick at 253, 295 were 86 by 85, its centre would be 296, 337.5: the right
            // arrow would start at 326 and the left one end at 266, both centred on 337.5 in
            // height.
            const float cx = left + 0.5f * Size(widget, "Width"), cy = top + 0.5f * Size(widget, "Height");
            hxWidget* up = Widget("u_arrow");
            hxWidget* down = Widget("d_arrow");
            hxWidget* leftArrow = Widget("l_arrow");
            hxWidget* right = Widget("r_arrow");
            Place(up, cx - 0.5f * Size(up, "Width"), cy - kArrowGap - Size(up, "Height"));
            Place(down, cx - 0.5f * Size(down, "Width"), cy + kArrowGap);
            Place(leftArrow, cx - kArrowGap - Size(leftArrow, "Width"), cy - 0.5f * Size(leftArrow, "Height"));
            Place(right, cx + kArrowGap, cy - 0.5f * Size(right, "Height"));
        }
    }
    // Outside the level test on purpose of the early state: before the lockpick is in, the arrows
    // have to be deaf to clicks as well.
    for (const char* arrow : kArrows)
        if (hxWidget* widget = Widget(arrow))
            widget->SetPropertyByName("IgnoreMouseClicks", m_bLockPickUsed ? "0" : "1", 0);
}

// ---- hints ----

bool TScreen_08P1::MakeHint() {
    if (HintPickableObject())
        return true;
    // Covers both pries, since the opener is back in the inventory after the first.
    if (m_iTinOpenerCnt < 2 && Carries(kTinOpener)) {
        ShowMessage("I should use tin opener here...");
        HintAtWidget("Target_lock");
        return true;
    }
    if (m_iTinOpenerCnt >= 2 && !m_bLockPickUsed && Carries(kLockpick)) {
        ShowMessage("I should use lock pick here...");
        HintAtWidget("pole");
        return true;
    }
    // During the levels the skip button is the help.
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_08P1::HasOpenTask(std::vector<int>& visited) {
    // The list is shared by the scenes asking one another; one that is already on it answers no,
    // which ends the round.
    if (!Visit(visited))
        return false;
    if (!m_bLongStickTaken)
        return true;
    // The same conditions as in MakeHint, so a change to one belongs in the other. With the count
    // at 1 the tin opener makes a task; at 2 only an unused lockpick does.
    if (m_iCurState == 0)
        return (m_iTinOpenerCnt < 2 && Carries(kTinOpener)) ||
               (m_iTinOpenerCnt >= 2 && !m_bLockPickUsed && Carries(kLockpick));
    return InLevels(m_iCurState);
}
