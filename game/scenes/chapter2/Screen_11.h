#pragma once
// The road to the station, game state 29: back to the island, on to the station yard, and
// three close-ups. In the old coal mine the broken trolley is lifted with the jack, given
// the steel axle and its wheel, pushed off, and the spade digs the coal behind it; the
// cart left behind holds the steel axle, the weighty yoke and red clay for the bast
// basket; the pumpkin under a hat is cut with the penknife and lit with the lantern, whose
// light lures the night butterflies. The road writes nothing other scenes read.
#include "game/gameplay/LocationScene.h"
#include "game/scenes/chapter2/RoadRules.h"

#include <string>
#include <vector>

class TScreen_11 : public TLocationScene {
public:
    TScreen_11();

    void OpenZoom1(bool open, bool animated) { OpenZoom(0, open, animated); }
    void OpenZoom2(bool open, bool animated) { OpenZoom(1, open, animated); }
    void OpenZoom3(bool open, bool animated) { OpenZoom(2, open, animated); }

    void LoadState(bool stateOnly) override;
    void OnFadeInDone() override;
    void OnTargetObjectClick(const std::string& target) override;
    void OnSceneItemUsed(TUsableObject& usable) override;
    void OnPickableTaken(hxWidget* widget, TPickableObject& pickable) override;
    bool MakeHint() override;
    bool HasOpenTask(std::vector<int>& visited) override;

    // Animation ends: the coal dug, the basket filled, the lantern in the pumpkin, the
    // butterflies arrived.
    void OnSpadeDone(void* sender);
    void OnBasketFilled(void* sender);
    void OnLanternPlaced(void* sender);
    void OnButterfliesPlayed(void* sender);

    TRoadProgress Progress() const;

    bool m_bZoom1 = false;
    bool m_bZoom2 = false;
    bool m_bZoom3 = false;
    bool m_bBaskBasketUsed = false;
    bool m_bSteelAxleTaken = false;
    bool m_bWeightyYokeTaken = false;
    bool m_bRedStuffTaken = false;
    bool m_bLiftJackUsed = false;
    bool m_bSteelAxleUsed = false;
    bool m_bTrolleyWheelSet = false;
    bool m_bTrolleyGoPlayed = false;
    bool m_bSpadeUsed = false;
    bool m_bPenKnifeUsed = false;
    bool m_bPumpkinCutUsed = false;
    bool m_bLantern2Used = false;
    bool m_bHatClicked = false;
    bool m_bButterfliesTaken = false;
    bool m_bButterfliesPlayed = false;

protected:
    void RegisterObjects() override;
    void SetUp() override;
    void RefreshSceneObjects() override;
    void Describe(TSceneSave& save) override;
    // Opening the cart the first time tells what lies there.
    void OnZoomChanged(int k, bool open, bool animated) override;
    // The cart stays open while the basket fills.
    bool ZoomAllowed(int k, bool open) override;

private:
    void TrolleyClick(const std::string& held);
    void PumpkinClick(const std::string& held);
};
