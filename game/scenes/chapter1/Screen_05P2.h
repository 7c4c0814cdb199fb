#pragma once
// The forest maze (mini-game), game state 16 (hint-graph id 1052): a rain-smeared map in
// close-up 1 that the piece of coal renews, then a walk of 20 positions by go and back
// arrows, recorded on a map in the corner, until position 5 opens the way to the ruins.
// Before the coal, two wrong ways lead into the fog and back.
#include "engine/ui/hxSpring.h"
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/chapter1/ForestMaze.h"

#include <string>
#include <vector>

class TScreen_05P2 : public TMiniGameScene {
public:
    TScreen_05P2();

    // The map's close-up; opening it adds the maze's task.
    void OpenZoom1(bool open, bool animated);

    bool CanGoBack() override { return false; }
    // Only the change-of-screen sound.
    void GoBack() override { TScene::GoBack(); }
    bool CanResetPuzzle() override { return false; }
    void OnTargetObjectClick(const std::string& target) override;
    // The corner map grows while the pointer rests on it.
    void OnTargetObjectMouseEnter(hxWidget* sender) override;
    void OnTargetObjectMouseLeave(hxWidget* sender) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    ForestMaze::GoLists m_goTargets;
    ForestMaze::BackLists m_backTargets;
    int m_iCurPos = 0;
    bool m_bZoom1 = false;
    bool m_bPieceOfCoalUsed = false;
    bool m_bOnWrongWay = false;
    hxSpring m_mapSpring;
    float m_fLastUpdateTime = 0;

protected:
    // The close-up's layout on layer 10 in the global zoom frame, then the scene's.
    void LoadLayouts() override;
    void RegisterObjects() override;
    // The close-up closed; after the saved state it opens again when it was open.
    void BeforeLoadState() override;
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override { MazeShowTargets(); }
    void Describe(TSceneSave& save) override;
    // The close-up closing by itself (the map drawn on) is saved closed.
    void WriteMembers(TSceneSave& save) override;
    void UpdateScene() override;
    void Skip() override;

private:
    // Every maze widget's visibility from the members.
    void MazeShowTargets();
    // End of a go animation: a message for the new position.
    void MazeWanderMessage(void* sender);
    // End of the coal's animation: the walk begins.
    void MazeStart(void* sender);
    // Position 5 reached or skipped: the way to the ruins opens.
    void MazeReachGoal();
    void OnZoom1CloseClick(void*) { OpenZoom1(false, true); }
    void UseCoal();
    void Go(int position);
    void GoBackOneStep();
    void WrongWay(bool into);
};
