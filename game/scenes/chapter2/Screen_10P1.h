#pragma once
// The vines on the island (mini-game), game state 27. A tree stands behind thorny vines;
// with the glove they are untangled in three levels, each a set of points joined by
// vines: a press picks a point up, the next puts it down (or, dragged with the button
// held, the release does), and every vine that crosses another is lit. A level is solved
// the moment none crosses, and the next is built at once. After the third the tree stands
// free, and the hatchet fells it into a bridge to the road; a second later the scene
// returns to the island.
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/chapter2/Vines.h"

#include <string>
#include <vector>

class TScreen_10P1 : public TMiniGameScene {
public:
    TScreen_10P1();

    // With a point held, any button puts it down where the press is; the press then goes
    // on to the widgets.
    bool MouseDown(int x, int y, int button, int clicks) override;
    // A point taken up by a press and dragged with that button held goes down where the
    // button comes up; a release where it was pressed leaves it in the hand.
    bool MouseUp(int x, int y, int button, int clicks) override;
    void MouseMove(int x, int y) override;
    void OnTargetObjectClick(const std::string& target) override;
    // The current level's points back where it started.
    void ResetPuzzle() override;
    // Not once the vines untangled: a reset would undo the pictures of a win the story keeps.
    bool CanResetPuzzle() override { return m_iCurState < 2; }
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    // The level follows the progress word and the restored targets (see LevelOfRegistry).
    void LoadState(bool stateOnly) override;
    void OnFadeInDone() override;

    // The level's points become targets at their places in the layout, its vines the list.
    void BuildVineLevels(int level);
    // The points at their positions, the vines lit where they cross; a level without a
    // crossing is solved; the tree shows once the vines are off it.
    void RedrawVines();
    void OnLevelSolved();
    void FinishVines();
    void OnWinAnimationEnd(void* sender);
    void OnTreeFelled(void* sender);

    // The tree is felled: a bridge over the river to the road.
    bool m_bHatchedUsed = false;
    TVinePositions m_vVertex{};
    TVinePositions m_vStartVertex{};
    std::vector<TVineRope> m_vRopes;
    // 0 before the glove, 1 to 3 the level played, kVinesDone after the last.
    int m_iLevel = 0;
    // The point (1 to 6) in the hand, 0 for none.
    int m_iDraggedPoint = 0;
    // Game time of the last put-down: a press just after it picks nothing up.
    float m_fDropTime = 0;
    // The press now down (-1: none), where it was made, and whether it took a point up
    // and has since moved it: then its release puts the point down.
    int m_iPressButton = -1;
    int m_iPressX = 0, m_iPressY = 0;
    bool m_bPressTookPoint = false, m_bPressDragged = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override { RedrawVines(); }
    void Describe(TSceneSave& save) override;
    void Skip() override;

private:
    // The point goes down at a press or release of window point (x, y).
    void PutDown(int x, int y);
    // BuildVineLevels, its appearance played or not.
    void BuildLevel(int level, bool appear);
    void PickUp(const std::string& point);
};
