#pragma once
// The locomotive's control mechanism (mini-game), game state 32. First the sliding bars:
// fifteen toothed bars dragged off the board through its open sides (ControlBars.h);
// then the start lever goes into the socket the cleared board shows, and pulled with the
// steam handle weighed down and the switch thrown in the yard it starts the train. The
// scene returns to the yard two seconds after the pull, and on every later entry.
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/chapter2/ControlBars.h"

#include <string>
#include <vector>

class TScreen_12P1 : public TMiniGameScene {
public:
    TScreen_12P1();

    void OnTargetObjectClick(const std::string& target) override;
    // A dragged bar let go: it aims at its nearest cell; the press goes on.
    bool MouseUp(int x, int y, int button, int clicks) override;
    // Every bar back at its start cell; the stage stays.
    void ResetPuzzle() override;
    // Not once the bars off the board: a reset would undo the pictures of a win the story keeps.
    bool CanResetPuzzle() override { return m_iCurState == 0; }
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    void OnFadeInDone() override;

    std::vector<TBlocker> blockers = StartBlockers();
    // The start lever is in its socket.
    bool m_bTrainLeverSet = false;

protected:
    void RegisterObjects() override;
    // The looping background runs before the saved state, which may have stopped it.
    void BeforeLoadState() override;
    void SetUp() override;
    void UpdateScene() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void Skip() override;

private:
    void StartDrag(const std::string& bar);
    void DragStep();
    void PlaceBars();
    void StartWin();
    void OnWinAnimationDone(void* sender);
    void PullLever();
    // The pointer in play-area pixels.
    static void Pointer(float& x, float& y);

    int selected_ = -1; // the dragged bar, -1 none
    TDragRange dragRange_;
    float lastMouseX_ = 0, lastMouseY_ = 0;
    float lastUpdateTime_ = 0;
    // The bars' shadow widgets ("X01d"), where the layout has them; names made once.
    std::vector<std::string> shadowNames_;
};
