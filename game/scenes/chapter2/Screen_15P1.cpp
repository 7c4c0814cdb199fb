/*
 * Runs a stone-lock puzzle whose progress number leads from filling four slots (0) through sorting
 * the weights (1) and joining a metal snake (2) to the win (3). Presses change the members that
 * say what lies where, and LayoutWeights redraws widgets and pans from them. From stage 1 on,
 * UpdateScene moves the pan springs and repeats that layout each frame, and the sorting ends
 * inside the layout. NextPuzzleStage closes both the sorting and the snake, solved or skipped, and
 * the end of the win animation leads back to the cave.
 */
#include "game/scenes/chapter2/Screen_15P1.h"

#include "engine/anim/AnimationContainer.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter1/CampRules.h"

#include <climits>
#include <cmath>

namespace {

const int kLock = 36, kCave = 35;
const char* const kLayout = "screen\\Screen_15_p1\\layout.xml";
const char* const kSnakeStart = "screen\\Screen_15_p1\\mg1.xml";
const char* const kWin = "screen\\Screen_15_p1\\win.xml";
const char* const kPans[kLockSlots] = {
    "screen\\Screen_15_p1\\T1_weight1.xml",
    "screen\\Screen_15_p1\\T2_weight2.xml",
    "screen\\Screen_15_p1\\T3_weight3.xml",
    "screen\\Screen_15_p1\\T4_weight4.xml",
};
// The weights from the lightest: the inventory item and the tester's name for it.
const struct {
    // A weight's id is its row counted from 1, so the heavy stone is weight 3. The id also names
    // the widget (weight3), is what m_iPosToWId saves and equals the slot the weight ends in, so
    // the rows must keep their order.
    const char* item;
    const char* name;
} kWeights[kLockSlots] = {
    {"inventory_small_statuette", "Small Statuette"},
    {"inventory_leaden_statuette", "Leaden Statuette"},
    {"inventory_heavy_stone", "Heavy Stone"},
    {"inventory_cannon-ball", "Cannon Ball"},
};
// Indexed by the number of weights already in the lock: with 3 placed, entry 3 says one is
// missing. There is no entry for 4, so the count is checked before reading.
const char* const kMissing[kLockSlots] = {
    "Four weights are missing to open this stone lock. I'd better something small and heavy nearby.",
    "Three weights are missing to open this stone lock. I'd better something small and heavy nearby.",
    "Two weights are missing to open this stone lock. I'd better something small and heavy nearby.",
    "One weight is still missing to open this stone lock. I'd better something small and heavy nearby.",
};
const char* const kSortingRules = "Arrange the weights left to right from the lightest to heaviest. Click on one "
                                  "weight then on another to exchange them.";
const char* const kSnakeRules =
    "Assemble a metal snake. Puzzles should connect tightly, the width of the snake body should fit.";
const char* const kField = "Target_Field";
const char* const kOpaque = "0xFFFFFFFF";

std::string Numbered(const char* stem, int k) { return stem + std::to_string(k); }
std::string SlotTarget(int slot) { return Numbered("Target_weight", slot); }
std::string WeightWidget(int weight) { return Numbered("weight", weight); }
std::string TrayPiece(int piece) { return Numbered("snake", piece); }
std::string FieldPiece(int piece) { return Numbered("p_snake", piece); }

hxWidget* Widget(const std::string& name) { return g_pHxManager ? g_pHxManager->FindWidget(name) : nullptr; }

// The number that follows the stem in the name ("p_snake3" after "p_snake": 3), 0 when
// none lies within lo to hi.
int NumberAfter(const std::string& name, const std::string& stem, int hi) {
    // The stem is found anywhere in the name, so "snake" also matches p_snake3; callers have to
    // test the longer stems first.
    const size_t at = name.find(stem);
    return at == std::string::npos ? 0 : NumberInName(name, at + stem.size(), 1, hi);
}

// The weight id (1 to 4) of an inventory item, 0 for any other.
int WeightOfItem(const std::string& item) {
    for (int w = 1; w <= kLockSlots; ++w)
        if (item == kWeights[w - 1].item)
            return w;
    return 0;
}

bool CarriesAWeight() {
    for (const auto& weight : kWeights)
        if (TScene::Carries(weight.item))
            return true;
    return false;
}

hxWidget* HeldWidget() { return gGameApp ? gGameApp->mCursor.GetAttachedWidget() : nullptr; }

void Attach(hxWidget* widget, int behaviour) {
    if (widget && gGameApp)
        gGameApp->mCursor.AttachWidget(widget, behaviour, false);
}

} // namespace

TScreen_15P1::TScreen_15P1() : TMiniGameScene(StoryScene(kLock), kLayout, kCave) {
    HoldProgressIn(0, 3);
    RefuseBackWhileHeld();
    for (hxSpring& pan : m_Level) {
        pan.stiffness = 20.0f;
        // Twice the root of the stiffness, about 8.94, is critical damping for a unit mass: the
        // pan settles on its level without swinging past it.
        pan.damping = 2.0f * std::sqrt(20.0f);
    }
}

// ---- entering ----

void TScreen_15P1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    for (int slot = 1; slot <= kLockSlots; ++slot)
        AddTargetObject(SlotTarget(slot), 2);
    for (const auto& weight : kWeights)
        GrantTesterItem(weight.name, weight.item);
}

void TScreen_15P1::LoadState(bool stateOnly) {
    TMiniGameScene::LoadState(stateOnly);
    // A slot naming no weight is empty; the count follows the filled slots, so that a
    // slot's target is never hidden without a weight lying there.
    // The pans' levels follow the weights lying on them.
    for (int slot = 1; slot <= kLockSlots; ++slot) {
        // A saved {2, 0, 7, 1} becomes {2, 0, 0, 1}: 7 is no weight, so slot 3 is open again and
        // the count comes out as 2, whatever count was saved.
        int& weight = m_iPosToWId[size_t(slot - 1)];
        if (weight < 0 || weight > kLockSlots)
            weight = 0;
        if (weight != 0)
            SetSlotTarget(slot, weight);
    }
    m_iWeightCnt = FilledSlots(m_iPosToWId);
    if (stateOnly)
        return;
    // With every slot filled, no further PutWeight can start the sorting, so a game still at stage
    // 0 is moved on here.
    if (m_iCurState == 0 && m_iWeightCnt == kLockSlots)
        StartSorting();
    LayoutWeights();
}

void TScreen_15P1::SetUp() {
    if (!gGameApp)
        return;
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    if (m_iCurState == 3)
        LeaveAfter(2.0f, kCave);
    else if (m_iCurState == 1)
        StartPuzzle(kSortingRules);
    else if (m_iCurState == 2)
        StartPuzzle(kSnakeRules);
    else
        gGameApp->mInGameMenu.SetFinalAction(std::string());
}

void TScreen_15P1::OnFadeInDone() {
    if (m_iCurState == 0)
        ShowMessage("What's there behind the shrubs?");
}

// ---- the saved state ----

void TScreen_15P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    for (int k = 0; k < kLockSlots; ++k) {
        const std::string index = std::to_string(k);
        // Read wide: a slot naming no weight is made empty after reading.
        save.Int(("m_iPosToWId" + index).c_str(), m_iPosToWId[size_t(k)], INT_MIN, INT_MAX);
        // Target and position are saved apart, so a pan saved while sinking still has some way to
        // go after loading.
        save.Whole(("m_Level" + index).c_str(), m_Level[size_t(k)].target, 0, int(kPanDeepest));
        save.Whole(("m_Level" + index + "_cur").c_str(), m_Level[size_t(k)].position, 0, int(kPanDeepest));
    }
    for (int k = 0; k < kSnakePieces; ++k) {
        const std::string index = std::to_string(k);
        save.Int(("m_iPuzzleX" + index).c_str(), m_iPuzzleX[size_t(k)], 0, kSnakeColumns);
        save.Bool(("m_bPuzzleDone" + index).c_str(), m_bPuzzleDone[size_t(k)]);
    }
    save.Int("m_iWeightCnt", m_iWeightCnt, 0, kLockSlots);
    save.PlayState("mg1", kSnakeStart);
    save.PlayState("win", kWin, this, &TScreen_15P1::OnWinAnimationEnd);
}

// ---- the stages ----

void TScreen_15P1::UpdateScene() {
    const float now = hxGetGameTime();
    // lastUpdate_ starts at 0 and changes only here, so the first step can be huge. The cap turns
    // a gap of 50 seconds into 0.1 and keeps the springs from jumping.
    const float dt = std::min(now - lastUpdate_, 0.1f);
    lastUpdate_ = now;
    // At stage 0 the springs stand still: a pan gets its target when a weight is put in, but
    // starts to sink only once all four lie there.
    if (m_iCurState >= 1) {
        for (hxSpring& pan : m_Level)
            pan.Update(dt);
        LayoutWeights();
    }
    if (m_iCurState == 2)
        UpdateSnakeClicks();
    // While sorting and in the snake stage the hint button is the skip button, also after
    // a skip that only ended the sorting, and after a saved game's start of the sorting
    // (the saved hint button is restored after the entry).
    if ((m_iCurState == 1 || m_iCurState == 2) && gGameApp && !gGameApp->mHintManager.m_bSkipMode)
        StartPuzzle(m_iCurState == 1 ? kSortingRules : kSnakeRules);
}

// Runs again each frame from stage 1 on, so a repeated call has to give the same picture. Whatever
// the cursor carries is shown but not placed, or it would be pulled back to its slot while the
// player moves it.
void TScreen_15P1::LayoutWeights() {
    RefreshObjectWidgets();
    const hxWidget* held = HeldWidget();
    for (int w = 1; w <= kLockSlots; ++w)
        SetVisible(WeightWidget(w), false);
    for (int slot = 1; slot <= kLockSlots; ++slot) {
        const int w = m_iPosToWId[size_t(slot - 1)];
        const float level = m_Level[size_t(slot - 1)].position;
        if (w != 0) {
            if (hxWidget* weight = Widget(WeightWidget(w))) {
                weight->SetPropertyByName("Visible", "1", 0);
                // The carried one follows the pointer.
                if (weight != held) {
                    weight->SetFloatByName("Top", WeightTop(level), 0);
                    weight->SetFloatByName("Left", WeightLeft(slot), 0);
                }
            }
        }
        SetVisible(SlotTarget(slot), w == 0);
        SetVisible(Numbered("Particle_weight", slot), w == 0);
    }
    for (int slot = 1; slot <= kLockSlots; ++slot)
        if (AnimationContainer* pan = FindAnimation(kPans[slot - 1]))
            pan->SetFrame(PanFrame(m_Level[size_t(slot - 1)].position), 0, true);
    // Tested here because the pans' positions change by the frame, not by a press. NextPuzzleStage
    // raises the stage to 2 before it calls this method again, so the nesting ends after one
    // level, and the inner call has already drawn the rest.
    if (m_iCurState == 1 && IsStageSolved()) {
        NextPuzzleStage();
        return;
    }
    // The solved snake stays drawn in its columns, also when a saved game comes back.
    if (m_iCurState >= 2)
        for (int piece = 1; piece <= kSnakePieces; ++piece) {
            const int column = m_iPuzzleX[size_t(piece - 1)];
            hxWidget* field = Widget(FieldPiece(piece));
            if (column == 0 || !field)
                continue;
            if (field != held) {
                // Subtracting PointerX and PointerY puts that point of the widget, not its corner,
                // on the column: for a column at x 400 and a PointerX of 30, Left becomes 370.
                field->SetFloatByName("Left", SnakeColumnX(column) - field->GetFloatByName("PointerX"), 0);
                field->SetFloatByName("Top", kSnakeRowY - field->GetFloatByName("PointerY"), 0);
            }
            field->SetPropertyByName("Color", kOpaque, 0);
            SetVisible(TrayPiece(piece), false);
        }
}

void TScreen_15P1::UpdateSnakeClicks() {
    hxWidget* held = HeldWidget();
    if (held && std::string(held->GetName()).find("p_snake") != std::string::npos) {
        // The field widget had colour 0 while its piece lay in the tray, so it has to be made
        // visible when it is picked up.
        held->SetPropertyByName("Color", kOpaque, 0);
        for (int piece = 1; piece <= kSnakePieces; ++piece)
            for (const std::string& name : {FieldPiece(piece), TrayPiece(piece)})
                if (hxWidget* widget = Widget(name))
                    widget->SetPropertyByName("IgnoreMouseClicks", "1", 0);
        return;
    }
    for (int piece = 1; piece <= kSnakePieces; ++piece) {
        if (hxWidget* field = Widget(FieldPiece(piece))) {
            // Each piece has two widgets, one in the tray and one for the field. While it lies in
            // the tray, the field one is invisible and ignores clicks, so it cannot be picked up
            // unseen.
            const bool inTray = m_iPuzzleX[size_t(piece - 1)] == 0;
            if (inTray)
                field->SetPropertyByName("Color", "0", 0);
            field->SetPropertyByName("IgnoreMouseClicks", inTray ? "1" : "0", 0);
        }
    }
    for (int piece = 1; piece <= kSnakePieces; ++piece)
        if (hxWidget* tray = Widget(TrayPiece(piece)))
            tray->SetPropertyByName("IgnoreMouseClicks", "0", 0);
}

void TScreen_15P1::StartSorting() {
    m_iCurState = 1;
    StartPuzzle(kSortingRules);
    // The weights become targets only now, so one put into a slot earlier stays there until all
    // four are in.
    for (int w = 1; w <= kLockSlots; ++w)
        AddTargetObject(WeightWidget(w), 14);
    AddTargetObject(kField, 1);
    LayoutWeights();
}

void TScreen_15P1::RegisterSnakePieces() {
    for (int piece = 1; piece <= kSnakePieces; ++piece)
        AddTargetObject(TrayPiece(piece), 14);
    for (int piece = 1; piece <= kSnakePieces; ++piece)
        AddTargetObject(FieldPiece(piece), 14);
}

void TScreen_15P1::NextPuzzleStage() {
    if (m_iCurState == 1) {
        // A skip arrives with the weights in any order, so the solved one (weight k in slot k) is
        // written out. Only the targets are set; the springs take the pans down the rest of the
        // way during the snake stage.
        for (int slot = 1; slot <= kLockSlots; ++slot) {
            m_iPosToWId[size_t(slot - 1)] = slot;
            m_Level[size_t(slot - 1)].target = kPanDeepest;
        }
        m_iCurState = 2;
        for (int w = 1; w <= kLockSlots; ++w)
            RemoveTargetObject(WeightWidget(w));
        RegisterSnakePieces();
        PlayOnce(kSnakeStart);
        StartPuzzle(kSnakeRules);
    } else if (m_iCurState == 2) {
        for (int piece = 1; piece <= kSnakePieces; ++piece) {
            m_iPuzzleX[size_t(piece - 1)] = SnakeOwnColumn(piece);
            m_bPuzzleDone[size_t(piece - 1)] = true;
        }
        LayoutWeights();
        EndPuzzle();
        RemoveTargetObject(kField);
        // From here on neither branch applies, so a further call only redraws.
        m_iCurState = 3;
        PlayOnce(kWin, this, &TScreen_15P1::OnWinAnimationEnd);
    }
    LayoutWeights();
}

bool TScreen_15P1::IsStageSolved() const {
    if (m_iCurState == 1) {
        // Looks at where the pans are, not where they are headed, so the right order ends the
        // sorting only after they have sunk. The negated comparison also counts a NaN position as
        // not sunk.
        for (const hxSpring& pan : m_Level)
            if (!(pan.position >= kPanSunk))
                return false;
        return true;
    }
    if (m_iCurState == 2) {
        for (bool done : m_bPuzzleDone)
            if (!done)
                return false;
    }
    return true;
}

void TScreen_15P1::OnWinAnimationEnd(void*) {
    LeaveAfter(2.0f, kCave);
    LayoutWeights();
}

void TScreen_15P1::ResetPuzzle() {
    m_iPuzzleX = {};
    m_bPuzzleDone = {};
    // LayoutWeights hides tray pieces but never shows them, so that is done here. The field
    // widgets vanish at the next UpdateSnakeClicks, which finds column 0.
    for (int piece = 1; piece <= kSnakePieces; ++piece)
        SetVisible(TrayPiece(piece), true);
    // A drop removed the piece's tray target, and the field target too if the piece was fixed, so
    // both kinds are registered again.
    RegisterSnakePieces();
    LayoutWeights();
}

// ---- the player's presses ----

void TScreen_15P1::SetSlotTarget(int slot, int weight) {
    // Sets only the goal; the spring moves the position there over later frames. The level depends
    // on slot and weight together, so an exchange has to set both slots anew.
    m_Level[size_t(slot - 1)].target = float(PanLevel(slot, weight));
}

void TScreen_15P1::PutWeight(int slot, int weight) {
    // A filled slot shows no target; a weight never goes on top of another.
    if (m_iPosToWId[size_t(slot - 1)] != 0)
        return;
    SetSlotTarget(slot, weight);
    m_iPosToWId[size_t(slot - 1)] = weight;
    UseUp(kWeights[weight - 1].item);
    // The check for a filled slot above keeps the count in step with the slots, so it reaches 4
    // just when none is empty.
    if (++m_iWeightCnt == kLockSlots)
        StartSorting();
    LayoutWeights();
}

void TScreen_15P1::ExchangeWeights(int clicked, int carried) {
    // Let go first, so that a refused exchange also ends the carrying and the layout may place the
    // weight again.
    if (gGameApp)
        gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, false);
    if (clicked == carried || clicked == 0 || carried == 0)
        return;
    int i = 0, j = 0;
    // Walking down from slot 4 lets the lowest matching slot win. With {3, 1, 2, 4}, clicking
    // weight 1 while carrying 3 gives i = 2 and j = 1, and the swap leaves {1, 3, 2, 4}.
    for (int slot = kLockSlots; slot >= 1; --slot) {
        if (m_iPosToWId[size_t(slot - 1)] == clicked)
            i = slot;
        if (m_iPosToWId[size_t(slot - 1)] == carried)
            j = slot;
    }
    if (i == 0 || j == 0)
        return;
    std::swap(m_iPosToWId[size_t(i - 1)], m_iPosToWId[size_t(j - 1)]);
    SetSlotTarget(i, m_iPosToWId[size_t(i - 1)]);
    SetSlotTarget(j, m_iPosToWId[size_t(j - 1)]);
    LayoutWeights();
}

void TScreen_15P1::DropSnakePiece(int piece) {
    DropUsedItem();
    RemoveTargetObject(TrayPiece(piece));
    const int column = SnakeColumn(float(GetLayoutMouseX()));
    m_iPuzzleX[size_t(piece - 1)] = column;
    LayoutWeights();
    // In a wrong column the piece keeps its field target and can be picked up again; in its own
    // column it loses that target and stays until a reset.
    if (column == SnakeOwnColumn(piece)) {
        m_bPuzzleDone[size_t(piece - 1)] = true;
        RemoveTargetObject(FieldPiece(piece));
    }
    if (IsStageSolved())
        NextPuzzleStage();
}

void TScreen_15P1::OnTargetObjectClick(const std::string& target) {
    const std::string held = HeldItemName();
    // The branches look for substrings, so the longer names come first: Target_weight2 also
    // contains weight, and p_snake3 also contains snake. In another order a press on a slot would
    // be taken for a press on a weight.
    if (target.find("Target_weight") != std::string::npos) {
        const int slot = NumberAfter(target, "Target_weight", kLockSlots);
        if (slot == 0)
            return;
        if (held.empty()) {
            if (m_iWeightCnt >= 0 && m_iWeightCnt < kLockSlots)
                ShowMessage(kMissing[m_iWeightCnt]);
        } else if (const int weight = WeightOfItem(held)) {
            PutWeight(slot, weight);
        }
    } else if (target.find("weight") != std::string::npos) {
        const int clicked = NumberAfter(target, "weight", kLockSlots);
        if (held.empty())
            Attach(Widget(target), TGameCursor::kFlyHome);
        else if (held.find("weight") != std::string::npos)
            ExchangeWeights(clicked, NumberAfter(held, "weight", kLockSlots));
    } else if (target.find("p_snake") != std::string::npos) {
        Attach(Widget(target), TGameCursor::kDrop);
    } else if (target.find("snake") != std::string::npos) {
        // A press on a tray piece picks up its field widget instead, so the held name contains
        // p_snake and the field accepts it. The tray piece stays visible until the drop gives it a
        // column.
        if (const int piece = NumberAfter(target, "snake", kSnakePieces))
            Attach(Widget(FieldPiece(piece)), TGameCursor::kDrop);
    } else if (target.find(kField) != std::string::npos) {
        if (held.empty())
            ShowMessage("I need to collect snake here...");
        else if (held.find("p_snake") != std::string::npos)
            if (const int piece = NumberAfter(held, "p_snake", kSnakePieces))
                DropSnakePiece(piece);
    } else {
        TMiniGameScene::OnTargetObjectClick(target);
    }
}

// ---- hints ----

bool TScreen_15P1::MakeHint() {
    if (HintPickableObject())
        return true;
    if (m_iCurState == 0 && CarriesAWeight())
        for (int slot = 1; slot <= kLockSlots; ++slot)
            if (m_iPosToWId[size_t(slot - 1)] == 0) {
                HintAtWidget(SlotTarget(slot));
                return true;
            }
    // In the sorting and the snake the hint button is the skip button.
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_15P1::HasOpenTask(std::vector<int>& visited) {
    // Visit ends the search at a scene already asked, as scenes can lead to each other in a
    // circle. The unfilled lock is a task only while a weight is carried; the two puzzle stages
    // need nothing from outside.
    if (!Visit(visited))
        return false;
    return (m_iCurState == 0 && CarriesAWeight()) || m_iCurState == 1 || m_iCurState == 2;
}
