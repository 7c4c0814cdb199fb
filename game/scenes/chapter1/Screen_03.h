#pragma once
// The forest edge, game state 11: between the camp, the swamp and the dark forest. On the
// first visit the boy vanishes before anything can be touched; then two close-ups (the
// boy's toy shovel; a stale loaf beside a dead bird) and the lantern that lights the way
// into the forest.
#include "game/gameplay/LocationScene.h"

#include <memory>
#include <string>
#include <vector>

class TTrailer;

class TScreen_03 : public TLocationScene {
public:
    TScreen_03();
    ~TScreen_03() override;

    // Close-up 1 says its message on every opening.
    bool OpenZoom(int k, bool open, bool animated) override;
    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }

    // The opening sequence on the first visit, else the monster once the lantern is
    // carried; the music of each.
    void OnFadeInDone() override;
    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The end of the opening sequence: the location becomes interactive.
    void OnBoyFadeDone(void* sender);

    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bStaleBreadTaken = false;
    bool m_bShowelTaken = false;
    bool m_bMonsterPlayed = false;
    bool m_bScr05Opened = false; // the path into the forest is lit

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;

private:
    // A story sequence the scene owns but never starts.
    std::unique_ptr<TTrailer> trailer_;
};
