#pragma once
// Inside the station, game state 48: a skeleton sits under a lantern that hangs on a
// chain, a soldier's diary lies under a cloth wrapping (close-up 1) and a frog guards the
// acid and, once fed with butterflies, the locker key (close-up 2). The acid frees the
// lantern. The locker box leads to the station clock (state 49), whose progress the hall
// shows: its penknife gone, its door open, its target gone once the train lever is taken.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/StoryScenes.h"

#include <string>
#include <vector>

class TScreen_22 : public TLocationScene {
public:
    TScreen_22();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }

    void LoadState(bool stateOnly) override;
    void OnFadeInDone() override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bAcidUsed = false;
    bool m_bSkeletonClicked = false;
    bool m_bBastBasketTaken = false;
    bool m_bLanternTaken = false;
    bool m_bGlassShardsTaken = false;
    bool m_bButterfliesUsed = false;
    bool m_bClothWrappingTaken = false;
    bool m_bAcidTaken = false;
    bool m_bLockerKeyTaken = false;
    int m_iCurPage = 1; // the diary's page, 1 to 3

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;

private:
    void TurnPage(int step);
    // Both its pickables taken: close-up 2 closes for good.
    void CloseFrogCloseUpWhenDone();
    bool CloseUpHint();
};
