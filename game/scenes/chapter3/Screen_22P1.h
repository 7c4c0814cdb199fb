#pragma once
// The locker box in the station hall with a clock on its front (mini-game), game state
// 49. Stage 0, the locker: the penknife taken, the locker key put into the keyhole and
// turned, the back door opened, the metal-working saw taken, the missing metal piece put
// back. Stage 1, the clock: ten metal pieces with bars on two boards, taken up with a
// press, turned with the right button and dropped on a cell, until the bars draw 21:30.
// Stage 2: the train lever; two seconds after it is taken the hall comes back.
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter3/StationClock.h"

#include <string>
#include <vector>

class TScreen_22P1 : public TMiniGameScene {
public:
    TScreen_22P1();

    // The back button is not offered; "Target_Back" leads to the hall.
    bool CanGoBack() override { return false; }
    void GoBack() override { TScene::GoBack(); }
    // A held piece: the right button turns it, any other drops it (and that press goes no
    // further, so the piece just dropped is not taken up again by the same press).
    bool MouseDown(int x, int y, int button, int clicks) override;
    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override {}
    // The pieces back to the start, in every stage.
    void ResetPuzzle() override;
    // Not once the clock set: a reset would undo the pictures of a win the story keeps.
    bool CanResetPuzzle() override { return m_iCurState < 2; }
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool m_bPenknifeTaken = false;   // the hall's penknife goes
    bool m_bMetalWorkingSawTaken = false;
    bool m_bTrainLeverTaken = false; // the hall's way here goes
    bool m_bMetalPuzzleUsed = false;
    bool m_bLockerKeyTurned = false;
    bool m_bDoorOpened = false;      // the hall shows the open door
    TClockBoard m_Cell = ClockStart();

    // Not saved: the key in the lock (a saved game shows it by the keyhole's hand
    // pointer), the held piece's rotation when it was taken up.
    bool m_bKeyInLock = false;
    int m_iTakeUpRotate = 0;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // The pieces' turns shown, and the win once the bars draw the time.
    void UpdateScene() override;
    void Skip() override;

private:
    void StartClockPuzzle();
    // Nothing held and the 18 bars drawn.
    bool IsTimeSet() const;
    void OnTimeSet();
    // The held piece let go at the pointer (y: the press's).
    void Drop(int piece, int y);
    // The saved registry holds the keyhole with the hand pointer the key gave it.
    bool SavedKeyInLock() const;
};
