#pragma once
// The cellar of the old man's house, game state 44. A monster with four kinds of eyes
// guards the third crystal shard: the sphere's light blinds the eyes behind the glasses,
// the kerchief covers the spooky eye, lemon juice puts out the big eye and the curtain
// hides the eyes behind it, in any order; then the soporific puts the monster to sleep and
// the shard can be taken. Two seconds later the house comes back. The six pupils follow
// the pointer.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"

#include <string>
#include <vector>

class TScreen_19 : public TLocationScene {
public:
    TScreen_19();

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnFadeInDone() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool m_bSphereClicked = false;  // the eyes behind the glasses are blinded
    bool m_bUseKerchief = false;    // the spooky eye is covered
    bool m_bLemonUsed = false;      // the big eye is put out
    bool m_bShtorkaClicked = false; // the curtain is closed
    bool m_bSoporificUsed = false;  // the monster sleeps
    bool m_bCrystalTaken = false;
    bool m_bLemonTaken = false;

protected:
    void RegisterObjects() override;
    // The big eye's loop starts before the saved state, which may have stopped it.
    void BeforeLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // The pupils follow the pointer.
    void UpdateScene() override;
};
