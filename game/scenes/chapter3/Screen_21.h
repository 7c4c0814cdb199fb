#pragma once
// The tree at the ruins' exit, game state 47, with a glowing crystal grown into it. The
// poisonous mistletoe lies by it. In close-up 1 a hungry bird fed with the altar's seeds
// uncovers a nail file, which saws the crystal's capillaries; the mistletoe's poison kills
// the glow; the second crystal shard and a nail drawer come free (the nail drawer only
// once the crystal is taken), and the nail drawer draws the nailed planks off, which
// opens the altar's second search and changes the clearing.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"

#include <string>
#include <vector>

struct TTreeProgress;

class TScreen_21 : public TLocationScene {
public:
    TScreen_21();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }

    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;
    // The task of the second crystal, on every entry.
    void OnFadeInDone() override;

    // The end of the nail drawer's animation: the planks drawn off and taken.
    void OnPlanksDrawn(void* sender);

    bool m_bZoom1 = false;
    // No second close-up ever opens; saved all the same.
    bool m_bZoom2 = false;
    bool m_bSeedsUsed = false;
    bool m_bNailFileTaken = false;
    // Never cleared: the nail file's close-up closes once it is taken.
    bool m_bWrenchTaken = true;
    // Read by the altar stone: its second search opens.
    bool m_bNailDrawerUsed = false;
    bool m_bNailFileUsed = false;
    bool m_bPoisonousMistletoe = false;
    // Read by the clearing: its planks and its way here go.
    bool m_bWoodenPlanksTaken = false;
    bool m_bCrystalOnTreeTaken = false;
    bool m_bNaildrawerTaken = false;
    bool m_bOmellaTaken = false;
    bool m_bZ13Clicked = false;

protected:
    void RegisterObjects() override;
    // The loops start before the saved state, which may have stopped the bird's.
    void BeforeLoadState() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // Close-up 1 keeps the hint off the main view's pickables while it is open.
    void OnZoomChanged(int k, bool open, bool animated) override;

private:
    TTreeProgress Progress() const;
    void ClickCrystal(const std::string& held);

    // Info's sparkle, until the program ends (not saved).
    bool infoClicked_ = false;
};
