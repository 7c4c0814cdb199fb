#pragma once
// The stone door at the bottom of the ruins' descent (mini-game), game state 19: thick
// vines that take three hatchet blows, three niches of a pagan bas-relief that take the
// three bas-relief pieces, then the lock of four rotating rings (phase 1 in m_iCurState)
// turned with the mouse until the image is whole; the door then opens into the cave
// (phase 2, state 33). The rings' angles live as long as the scene object; they are not
// saved.
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/chapter1/RingLock.h"

#include <string>
#include <vector>

class TScreen_06P1 : public TMiniGameScene {
public:
    TScreen_06P1();

    // No way back by the panel's list area: "Target_Back" is the way out.
    bool CanGoBack() override { return false; }
    // Only the change-of-screen sound.
    void GoBack() override { TScene::GoBack(); }
    void OnTargetObjectClick(const std::string& target) override;
    // A ring let go snaps toward its nearest 60-degree step; the press goes on.
    bool MouseUp(int x, int y, int button, int clicks) override;
    // A held ring follows the pointer.
    void MouseMove(int x, int y) override;
    void ResetPuzzle() override;
    // Not once the rings solved: a reset would undo the pictures of a win the story keeps.
    bool CanResetPuzzle() override { return m_iCurState < 2; }
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The rings solved or skipped: the door opens, and at its end the cave.
    void OpenDoor();

    bool m_bBasReliefSet0 = false, m_bBasReliefSet1 = false, m_bBasReliefSet2 = false;
    int m_iHatchetID = 0; // blows struck, 0-3
    TRingLock rings;
    float m_fLastUpdateTime = 0; // game time of the previous update

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void UpdateScene() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void Skip() override;

private:
    bool* PieceSet(int n);
    void OnHatchetEnd(void* sender);
    void OnBasReliefEnd(void* sender);
    // Also the end of a door animation restored from a save: the player opened it.
    void OnDoorOpened(void* sender);
};
