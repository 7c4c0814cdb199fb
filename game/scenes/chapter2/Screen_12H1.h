#pragma once
// Under the train (hidden objects), game state 31, searched twice. The first search opens
// once the fire burns in the locomotive (nine of fourteen objects; the smoke freed by the
// steam valve, the Z sign scratched free with the knife found here) and gives the metal
// puzzle piece; the second, once the train has moved (ten of thirteen objects; the bent
// nail freed with the hammer, the crystal shard dug up with the spade) gives the fourth
// crystal shard. After each the scene returns to the station yard.
#include "game/gameplay/HiddenObjectScene.h"

#include <string>
#include <vector>

class hxWidget;

class TScreen_12H1 : public THiddenObjectScene {
public:
    TScreen_12H1();

    void OnTargetObjectClick(const std::string& target) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    void OnHiddenObjectClick(hxWidget* sender) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The steam valve is open: the smoke is free.
    bool m_bValveClicked = false;
    bool m_bCrystalShardTaken = false;
    bool m_bSmokeTaken = false;

protected:
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // The train has moved.
    bool SecondSearchOpens() override;
};
