#pragma once
// The seven-crystals ritual behind the shrubs of the clearing (mini-game), game state 39.
// Stage 0: the five crystal shards (all at once, once the fake crystal was taken at the
// river) and the fake crystal are laid at the ritual place, in either order. Stage 1: seven
// crystals stand on seven menhirs in reverse order; the crystals of two places are
// exchanged only along a line (a pair animation of the data), until each stands on its own
// number. Stage 2: won (or skipped); back to the clearing, which plays the ending.
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter3/RitualRules.h"

#include <array>
#include <string>
#include <vector>

class TScreen_16P1 : public TMiniGameScene {
public:
    TScreen_16P1();

    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnFadeInDone() override;
    // No reset here: the in-game menu offers no reset button.
    bool CanResetPuzzle() override { return false; }
    void ResetPuzzle() override {}
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The skip's and the last exchange's win; nothing once won.
    void WinRitual();
    void OnWinAnimationEnd(void* sender);

    // The five crystal shards lie at the ritual place. Read by the clearing.
    bool m_bCrystalsSet = false;
    // The fake crystal lies at the ritual place. Read by the clearing.
    bool m_bFakeCrystalSet = false;
    // The crystal standing on place 1 .. 7.
    int m_iCode1 = 7, m_iCode2 = 6, m_iCode3 = 5, m_iCode4 = 4, m_iCode5 = 3, m_iCode6 = 2, m_iCode7 = 1;

    TRitualCodes Codes() const;
    // Not saved: the place clicked first (0: none).
    int SelectedPlace() const { return selected_; }

protected:
    void RegisterObjects() override;
    void SetUp() override;
    // Lays the crystals out by the codes.
    void RefreshSceneObjects() override { LayoutCrystals(); }
    void Describe(TSceneSave& save) override;
    void UpdateScene() override { LayoutCrystals(); }
    void Skip() override { WinRitual(); }

private:
    struct Point {
        float left = 0, top = 0;
    };

    void SetCodes(const TRitualCodes& codes);
    void ReadPlacePositions();
    void LayoutCrystals();
    void Lay();
    void StartRitual();
    void ClickPlace(int place);
    TRitualPlace Place() const;

    std::array<Point, 7> places_{}; // crystal k's layout position is place k's
    std::array<Point, 7> labels_{}; // label k's layout position
    int selected_ = 0;
};
