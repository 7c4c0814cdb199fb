#pragma once
// The template hidden-object scene, searched twice. The first search keeps six of nine
// objects and always lists the key and the ring (the box hides the ring); its reward is
// the wrench. The second, once the mini-game is solved, keeps four of six and always
// lists the star and the medal (the brush uncovers the medal); its reward is the hatchet,
// with its task added before the found window. After each the scene returns to its
// location by itself.
#include "game/gameplay/HiddenObjectScene.h"

class TScreen_90H1 : public THiddenObjectScene {
public:
    TScreen_90H1();

    void OnTargetObjectClick(const std::string& target) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool m_bBoxOpened = false;

protected:
    void SetUp() override;
    void Describe(TSceneSave& save) override;
    // The mini-game is solved.
    bool SecondSearchOpens() override;
};
