#pragma once
// The template location: a lamp to light, close-up 1 holding a chest key, close-up 2 on
// layer 11 with an oil can for its lock (its open state is not saved), a note that tells
// a story, and the ways to its hidden-object scene and its mini-game.
#include "game/gameplay/LocationScene.h"

class TScreen_90 : public TLocationScene {
public:
    TScreen_90();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool m_bZoom1 = false;
    bool m_bKeyTaken = false;
    bool m_bLampLit = false;
    bool m_bNoteRead = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void Describe(TSceneSave& save) override;
    // Opening close-up 1 says what lies there.
    void OnZoomChanged(int k, bool open, bool animated) override;

private:
    void OnLampLit(void* sender);
    void OnChestClosed(void* sender);
    void OnNoteRead(void* sender);

    TTrailer& story_;
};
