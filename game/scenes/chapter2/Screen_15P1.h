#pragma once
// The stone lock in the crystal cave (mini-game), game state 36. Four heavy things
// gathered in the caves go into the lock's four slots, each pan sinking by the slot and
// the weight; once all four lie there they are sorted lightest to heaviest by exchanging
// two at a time, until every pan has sunk to the bottom. Then six pieces of a metal snake
// are carried from a tray onto a field of eighteen columns, each fixed in its own column.
// The win opens the lock; two seconds after it the scene returns to the cave.
#include "engine/ui/hxSpring.h"
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/chapter2/WeightLock.h"

#include <array>
#include <string>
#include <vector>

class TScreen_15P1 : public TMiniGameScene {
public:
    TScreen_15P1();

    void OnTargetObjectClick(const std::string& target) override;
    // Every snake piece back in the tray (the snake stage only offers it).
    void ResetPuzzle() override;
    bool CanResetPuzzle() override { return m_iCurState == 2; }
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    // The frame's restore, then the count of weights from the filled slots.
    void LoadState(bool stateOnly) override;
    void OnFadeInDone() override;

    // Places every weight, pan and snake piece from the members; ends the sorting once
    // every pan has sunk.
    void LayoutWeights();
    // The fourth weight lies in the lock.
    void StartSorting();
    // The current stage (sorting or snake) ends solved.
    void NextPuzzleStage();
    // The sorting: every pan sunk; the snake: every piece fixed; other stages: true.
    bool IsStageSolved() const;
    void OnWinAnimationEnd(void* sender);

    // Weights put into the lock (0 to 4).
    int m_iWeightCnt = 0;
    // The weight (1 to 4) lying in slot k + 1, 0 for an empty slot.
    std::array<int, kLockSlots> m_iPosToWId{};
    // Each slot's pan: position the level it has sunk to, target its level in the table.
    std::array<hxSpring, kLockSlots> m_Level;
    // The column (1 to 18) of snake piece k + 1 on the field, 0 while it lies in the tray.
    std::array<int, kSnakePieces> m_iPuzzleX{};
    // Snake piece k + 1 lies fixed in its own column.
    std::array<bool, kSnakePieces> m_bPuzzleDone{};

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override { LayoutWeights(); }
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;
    void Skip() override { NextPuzzleStage(); }

private:
    void PutWeight(int slot, int weight);
    void ExchangeWeights(int clicked, int carried);
    void DropSnakePiece(int piece);
    void RegisterSnakePieces();
    // Which pieces take presses: none while one is carried, so the drop reaches the field.
    void UpdateSnakeClicks();
    void SetSlotTarget(int slot, int weight);

    float lastUpdate_ = 0;
};
