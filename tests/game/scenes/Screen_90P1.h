#pragma once
// The template mini-game: three lamps, each switched by a click; all three burning solve
// it. The skip lights them all, the reset puts them out.
#include "game/gameplay/MiniGameScene.h"

class TScreen_90P1 : public TMiniGameScene {
public:
    TScreen_90P1();

    void OnTargetObjectClick(const std::string& target) override;
    void ResetPuzzle() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The burning lamps, a bit each.
    int m_iLamps = 0;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void Skip() override;

private:
    void Solve();
};
