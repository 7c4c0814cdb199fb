#pragma once
// The chest in the cart (mini-game), game state 8: the arrow board that locks it. The
// player turns the pieces, then sends them off with the red button; once every piece has
// left the board the chest key opens the lock, and the chains in the chest give the
// first bas-relief piece. Two seconds later the scene returns to the cart.
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/chapter1/ArrowBoard.h"
#include "game/scenes/chapter1/TutorialSteps.h"

#include <string>
#include <utility>
#include <vector>

class TScreen_01P1 : public TMiniGameScene {
public:
    TScreen_01P1();

    bool MouseDown(int x, int y, int button, int clicks) override;
    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    void ResetPuzzle() override { ResetArrowBoard(); }
    // Not once the board solved: a reset would undo the pictures of a win the story keeps.
    bool CanResetPuzzle() override { return m_iCurState == 0; }
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The board: pieces back home with their home directions, no group moving.
    void ResetArrowBoard();
    // The red button: the groups set off (once until the next reset).
    void StartArrowBoard();
    // The skip: the pieces rebuilt with the solution's directions as their homes, then
    // started, so that the board plays itself out.
    void BuildArrowBoard();
    // Applies the pieces to their widgets after moving them on by dt seconds.
    void AnimateArrowPieces(float dt);
    void OnArrowBoardSolved();
    void ShowTutorialStep();

    TArrowBoard board;
    bool m_bKeyUsed = false;
    bool m_bChainsClicked = false;
    bool m_bGameStarted = false;
    bool m_bGameStopped = false;
    float lastUpdateTime = 0;
    int m_iCurrentMessage = -1;
    // The tutorial's step here: target widget, text.
    TTutorialSteps tutorialSteps;

protected:
    void LoadLayouts() override;
    void RegisterObjects() override;
    void BeforeLoadState() override;
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;
    void Skip() override { BuildArrowBoard(); }

private:
    // Each piece's widgets, the arrow and the one under it (null when the layout lacks
    // one), in the order of the pieces; taken from the layout as the scene is entered.
    std::vector<std::pair<hxWidget*, hxWidget*>> pieceWidgets_;
    // What was last written to each piece's widgets (not valid: nothing yet).
    struct ShownPiece {
        float left = 0, top = 0, rotate = 0;
        bool moving = false;
        bool valid = false;
    };
    std::vector<ShownPiece> shownPieces_;
};
