#pragma once
// The celtic cross (mini-game), game state 15. Three digs of the trowel clear the moss,
// the snowflake opens the hexagonal hollow, and thirteen numbered pieces are placed so
// that each touches as many pieces as its number. The solved cross gives the picklock;
// one second after it is taken the scene returns to the forest.
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/chapter1/HexGrid.h"

#include <string>
#include <vector>

class TScreen_05P1 : public TMiniGameScene {
public:
    TScreen_05P1();

    // The back button only sounds: the cross is left by "Target_Back".
    bool CanGoBack() override { return false; }
    void GoBack() override { TScene::GoBack(); }
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    // The pieces back where they started; the cells' targets stay as they are.
    void ResetPuzzle() override;
    // Not once the cross solved: a reset would undo the pictures of a win the story keeps.
    bool CanResetPuzzle() override { return m_iCurState < 2; }
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool HexPieceSatisfied(int row, int column) const { return m_iGrid.PieceSatisfied(row, column); }
    bool SnowflakeSolved() const { return m_iGrid.Solved(); }
    // Shows the board.
    void RefreshGrid();
    // Makes the cells clickable while the puzzle runs: the hand over a piece, the action
    // cursor over an empty cell.
    void RegisterCellTargets();
    // The board solved (by play or by the skip): the picklock lies in the cross.
    void CompletePuzzle();
    void OnTrowelAnimationEnd(void* sender);

    int m_iTrowelCnt = 0;
    THexGrid m_iGrid;

protected:
    void RegisterObjects() override;
    bool UsesPictureList() const override { return true; }
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override { RefreshGrid(); }
    void Describe(TSceneSave& save) override;
    void Skip() override { CompletePuzzle(); }

private:
    void MovePiece(const std::string& cell, int row, int column);
};
