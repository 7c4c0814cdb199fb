#pragma once
// The template hidden-object scene: one search of three objects (one of two pieces),
// rewarded with the wrench; then the scene returns to its location by itself.
#include "game/gameplay/HiddenObjectScene.h"

class TScreen_90H1 : public THiddenObjectScene {
public:
    TScreen_90H1();

    void OnTargetObjectClick(const std::string& target) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

protected:
    void RegisterObjects() override;
    void SetUp() override;
};
