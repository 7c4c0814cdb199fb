#pragma once
// The island beneath the broken bridge, game state 26: a hub between the bridge, the
// thorny vines before a tree, the chest on the sand, and the road across the river once
// the tree is felled; a levee held by a thick rope that the hatchet cuts, draining the
// water, also in the caves.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"

#include <string>
#include <vector>

class TScreen_10 : public TLocationScene {
public:
    TScreen_10();

    // The frame's restore, then the levee: a cut whose fall no longer runs has fallen.
    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    // The end of the levee's fall.
    void OnLeveeFallEnd(void* sender);

    // The levee rope is cut: the water has run off, also in the caves.
    bool m_bHatchetUsed = false;
    // No close-up opens here; saved all the same.
    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bLeveeFallAnimPlayed = false;

protected:
    // No close-up layouts; the global frame clips layer 10.
    void LoadLayouts() override;
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;

private:
    void CutLevee();
    void LeveeFallen();
};
