#pragma once
// The cellar door (mini-game), game state 42. The door first needs its handle; then a
// token with two opposite arms carries the white and dark pieces between the board's
// five nodes until the colours have changed sides (stage 2, the door unlocked). Turning
// the handle then opens the cellar (stage 3) and the house comes back two seconds later.
#include "engine/ui/hxSpring.h"
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter3/CellarDoorRules.h"

#include <string>
#include <vector>

class TScreen_18P1 : public TMiniGameScene {
public:
    TScreen_18P1();

    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    void ResetPuzzle() override;
    // Not once the door solved: a reset would undo the pictures of a win the story keeps.
    bool CanResetPuzzle() override { return m_iCurState < 2; }
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The token's place: its node while it stands, between two nodes while it moves.
    TDoorPoint GetTokenPosition();
    bool IsTokenMoving() const { return m_fMoveStart != 0; }
    bool IsSolved() const { return IsDoorSolved(m_Board); }

    // m_iCurState: 0 the handle is missing, 1 the board is played, 2 solved (the door
    // unlocked), 3 the handle turned (the door open); the house reads it.
    TDoorBoard m_Board;
    int m_iTokenNode = 0;   // where the token stands or comes from
    int m_iTokenNodeTo = 0; // where it stands or goes
    float m_fMoveStart = 0; // game time the move began; 0: standing
    // The token's turn in quarter turns (its target only ever grows) and the arms'
    // reach (0 held at the token, 1 out at the place).
    hxSpring m_TokenRotate, m_TokenSpring0, m_TokenSpring1;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // The move, the springs, the pieces going down and the check.
    void UpdateScene() override;
    void Skip() override { OnSolved(); }

private:
    // Nodes, places, springs and the token back to the start; the token keeps its turn.
    void SetUpBoard();
    void AdvanceBoard();
    void OnSolved();
    void ClickArrow(const std::string& arrow);
    void ClickToken();
    bool ArmSettled(int arm, float tolerance) const;

    float lastUpdate_ = 0;
};
