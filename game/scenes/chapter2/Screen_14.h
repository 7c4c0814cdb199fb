#pragma once
// The cave with the dynamite, game state 34. A possessed boy's ghost bars it until the
// holy cross exorcises it; then the web of close-up 1 burnt with the flint and steel
// frees a pick blade and a small statuette, the blade tied on a handle with the copper
// wire makes the pick of close-up 2, which chops the leaden statuette out of a
// stalagmite, and the detonation box of close-up 3, clamped, armed and charged, blows the
// blockage toward the crystal cave.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"

#include <string>
#include <vector>

class TScreen_14 : public TLocationScene {
public:
    TScreen_14();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(2, open, animated); }

    void OnFadeInDone() override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // The pick has been used on the stalagmite.
    bool m_bPickUsed = false;
    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bPickBladeUsed = false;
    bool m_bCopperWireUsed = false;
    bool m_bFlintAndSteelUsed = false;
    bool m_bLeadenStatuetteTaken = false;
    bool m_bPickBladeTaken = false;
    bool m_bSmallStatuetteTaken = false;
    bool m_bDetonatorUsed = false;
    bool m_bKlemmaDownClicked = false;
    bool m_bDetonatorCharged = false;
    bool m_bBadaBoomPlayed = false;
    bool m_bPickTaken = false;
    bool m_bKnifeTaken = false;
    bool m_bCopperWireTaken = false;
    bool m_bMsg1Shown = false;
    bool m_bZoomFirePlayed = false;
    bool m_bBadaboomAnimPlayed = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    void OnZoomChanged(int k, bool open, bool animated) override;
    void AfterLoadState() override;

private:
    void OnGhostAppeared(void*);
    void OnExorcismEnd(void*);
    void OnStatuetteChopped(void*);
    void OnWebBurnt(void*);
    void OnExplosionEnd(void*);
    void OnZoomFrameHidden(void*);

    void ClickDetonator(const std::string& held);
    void Detonate();
    void Exorcise();
    // The pick has served all three caves.
    bool PickDone() const;
    // Each close-up's work a hint would lead to.
    bool WebWorkWaits() const;
    bool PickWorkWaits() const;
    bool BoxWorkWaits() const;
    bool Point(const char* message, const char* widget);
};
