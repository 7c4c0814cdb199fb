#pragma once
// The lockpick on the gate lock (mini-game), game state 24: the cover pried open with a
// tin opener (twice), the lockpick set into the bolt bar, then three levels of steering
// the lockpick through the lock's pushers and sliders to the hole. The open lock leads on
// to the bridge; the river reads the progress word (4: the gate is open).
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/chapter2/GateLock.h"

class TScreen_08P1 : public TMiniGameScene {
public:
    TScreen_08P1();

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    // The current level from its start; before and after the levels an empty board.
    void ResetPuzzle() override;
    // Only within a level, and not while the last one's win opens the lock: a reset would
    // undo the pictures of a win the story keeps.
    bool CanResetPuzzle() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    void RefreshSceneObjects() override;

    // The board of the level played; cell 0 is the lockpick.
    TLockBoard m_Cells;
    int m_iTinOpenerCnt = 0;
    bool m_bLockPickUsed = false;
    bool m_bLongStickTaken = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void Describe(TSceneSave& save) override;
    void Skip() override;

private:
    // The board's cells in the save element; a board read back that no level could make
    // gives way to the start of the progress word's level.
    void DescribeBoard(TSceneSave& save);
    void MoveLockpick(TLockArrow arrow);
    void UseTinOpener();
    void OnTinOpenerUsed(void* sender);
    void OnLockpickSet(void* sender);
    void OnLevel1Won(void* sender);
    void OnLevel2Shown(void* sender);
    void OnLevel2Won(void* sender);
    void OnLevel3Shown(void* sender);
    void OnLockOpened(void* sender);
    // The level's board from its start, shown.
    void StartLevel(int level);
};
