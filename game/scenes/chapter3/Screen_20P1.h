#pragma once
// The range-finder on the bonfire hill (mini-game), game state 46. Stage 0: the sign
// thumbnail and the lens ring, which move only once the camp's lantern is taken; sign 3
// with the ring in its focal window starts stage 1, the five controls A to E and the check
// button. All five right solve it (stage 2): a story is told, then (stage 3) the magnifying
// glass can be taken; the crystal eye lies there from the start but is refused during
// stage 1. Both taken, the hill comes back two seconds later.
#include "game/gameplay/MiniGameScene.h"
#include "game/scenes/StoryScenes.h"

#include <string>
#include <vector>

class TTrailer;

class TScreen_20P1 : public TMiniGameScene {
public:
    TScreen_20P1();

    // The back button is not offered; "Target_Back" leads to the hill.
    bool CanGoBack() override { return false; }
    void GoBack() override { TScene::GoBack(); }
    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    // The ring or the slider let go.
    bool MouseUp(int x, int y, int button, int clicks) override;
    // A held ring turns with the pointer.
    void MouseMove(int x, int y) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override {}
    void ResetPuzzle() override;
    // Not once the range-finder focused: a reset would undo the pictures of a win the story keeps.
    bool CanResetPuzzle() override { return m_iCurState < 2; }
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Animation and story ends.
    void OnCorrectShown(void* sender);
    void OnTrailerDone(void* sender);

    int m_iSignID = 1;        // the sign shown, 1 to 6
    float m_fObodAngle = 0;   // the lens ring's turn, radians
    int m_iARotID = 5;        // knob A, 1 to 5
    int m_iBState = 1;        // slider B, 1 to 5
    int m_iCState = 1;        // switch C, -1 to 1
    int m_iDRotID = 3;        // knob D, 1 to 6
    bool m_bEState = false;   // switch E on
    bool m_bMagGlassTaken = false;
    bool m_bCrystalEyeTaken = false;

    // Not saved: the ring or the slider held, where the ring was grabbed, the last check.
    bool m_bLensDrag = false;
    float m_fLensGrabAngle = 0;
    bool m_bSliderDrag = false;
    bool m_bAllCorrect = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // The highlight of the ring's window, the dragged slider, and a solved check whose
    // correct animations are gone.
    void UpdateScene() override;
    void Skip() override;

private:
    // Sign 3 with the ring in its window starts the controls.
    void CheckSignAndLens();
    void RegisterControls();
    void Check();
    void OnSolved();
    bool LatternTaken() const;
    bool IsTarget(const std::string& widget) const;

    TTrailer& story_;
};
