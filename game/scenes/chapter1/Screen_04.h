#pragma once
// The swamp, game state 12: back to the forest edge, out to the plank ford and, once a
// fallen tree is sawn through twice, on to the abandoned village. In close-up 1 a
// skeleton soldier bites the stale bread open (a lighter falls out) and trades his musket
// for the rusty saber; in close-up 2 the empty teapot is filled at a gas source beside a
// wire cutter.
#include "game/gameplay/LocationScene.h"

#include <memory>
#include <string>
#include <vector>

class TTrailer;

class TScreen_04 : public TLocationScene {
public:
    TScreen_04();
    ~TScreen_04() override;

    // Close-up 2 stays open while the teapot fills.
    bool OpenZoom(int k, bool open, bool animated) override;
    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }

    void LoadState(bool stateOnly) override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    void OnHiddenObjectsFound() override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Animation ends: the gas goes into the inventory; a cut is done.
    void OnTeapotFilled(void* sender);
    void OnSawDone(void* sender);

    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bStaleBreadUsed = false;
    bool m_bRustySaberUsed = false;
    bool m_bEmptyTeapotUsed = false;
    bool m_bWireCutterTaken = false;
    bool m_bGasTeapotTaken = false;
    bool m_bLighterTaken = false;
    bool m_bSturdyMusketTaken = false;
    int m_iSawUsed = 0; // cuts through the fallen tree, 0 to 2

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void UpdateScene() override;

private:
    // Whether this scene itself still has work: the hint and the hint graph ask it.
    bool OwnWorkLeft() const;

    // A story sequence the scene owns but never starts.
    std::unique_ptr<TTrailer> trailer_;
};
