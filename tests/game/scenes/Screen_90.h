#pragma once
// The template location: a lamp to light, a close-up holding a chest key, and the ways
// to its hidden-object scene and its mini-game.
#include "game/gameplay/LocationScene.h"

class TScreen_90 : public TLocationScene {
public:
    TScreen_90();

    // Close-up 1, the chest with the key; every opening says so.
    bool OpenZoom(int k, bool open, bool animated) override;
    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool m_bZoom1 = false;
    bool m_bKeyTaken = false;
    bool m_bLampLit = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void Describe(TSceneSave& save) override;

private:
    void OnLampLit(void* sender);
};
