#pragma once
// The plank ford on the swamp (mini-game), game state 13. Two bundles of planks go onto
// the bank; then planks are taken one by one from the pile, turned with the right button
// and laid across nine stepping places, each taking its plank in one orientation only.
// With the ninth plank the island can be searched: the bushes part and the fifth crystal
// shard is taken, and two seconds later the scene returns to the swamp.
#include "game/gameplay/MiniGameScene.h"

#include <string>
#include <vector>

class TScreen_04P1 : public TMiniGameScene {
public:
    TScreen_04P1();

    // The back button only sounds: the ford is left by "Target_Back".
    bool CanGoBack() override { return false; }
    void GoBack() override { TScene::GoBack(); }
    bool CanResetPuzzle() override { return false; }
    // A right press turns the plank in hand, whatever is held and in every phase.
    bool MouseDown(int x, int y, int button, int clicks) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Applies the members to the widgets.
    void RefreshBoard();
    // Both bundles lie on the bank: the ford is being built.
    void StartFord();
    // The ninth plank lies: the island can be searched.
    void CompleteFord();

    // Bundles on the bank (0-2), planks laid (0-9), orientation of the plank in hand (0-2).
    int m_iWoodenPlankSet = 0;
    int m_iWoodsSet = 0;
    int m_iWoodRotate = 0;
    bool m_bBushClicked = false;

protected:
    void RegisterObjects() override;
    void BeforeLoadState() override;
    void AfterLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override { RefreshBoard(); }
    void Describe(TSceneSave& save) override;
    void Skip() override;

private:
    void LayPlank(const std::string& target);
};
