#pragma once
// The hint and skip button of the bottom panel. In ordinary scenes the hint recharges
// after each use; pressed when charged it asks the current scene (the hint maker) where
// to point and sends a glowing particle from the button along a line to that point,
// where a ring spins. In a mini-game the same place is the skip button: it fills slowly
// and, once full, runs the mini-game's skip callback. Both are refused at the
// professional level. Times run on the pausable game clock.
#include "engine/ui/hxRegisterCallback.h"
#include "game/gameplay/HintInterface.h"

#include <string>

class THintMakerInterface;
class TiXmlElement;
class hxWidget;

class THintManager : public THintInterface {
public:
    THintManager() = default;
    virtual ~THintManager() = default;
    THintManager(const THintManager&) = delete;
    THintManager& operator=(const THintManager&) = delete;

    void SetHintMaker(THintMakerInterface* maker) override { m_pHintMaker = maker; }
    void Init() override;
    // A message in the hint window.
    void ShowMessage(const std::string& text) override;
    void HintAtName(const std::string& widgetName) override;
    void HintAtWidget(hxWidget* widget) override;
    // The layer is not used: hints do not follow a layer's scrolling.
    void HintAt(int x, int y, int layer) override;
    void HintSecondAtName(const std::string& widgetName) override;
    void HintSecondAtWidget(hxWidget* widget) override;
    void HintSecondAt(int x, int y, int layer) override;
    // The "nicely" effect.
    void SparkleAtName(const std::string& widgetName) override;
    void SparkleAtWidget(hxWidget* widget) override;
    void SparkleAt(int x, int y, int layer) override;
    void FoundEffectAt(int x, int y, int layer) override;
    // Once per frame while a scene is current: the particles, the recharge or the skip
    // fill, and the panel's hint or skip pose.
    void Update() override;
    void RestartRecharge() override;
    void ClearTargets() override;
    // Where the last hint points: which 0 its first point, 1 its second, in layout
    // pixels; false when it points nowhere (none since the targets were cleared).
    bool PointsAt(int which, int& x, int& y) const;

    // "OnGameMenuGetHint" (the hint and skip button) and "OnGameMenuReset", once the game
    // has loaded.
    void RegisterCallbacks();
    // A mini-game starts: the button becomes its skip button, already filled by the
    // seconds the mini-game ran before.
    void StartSkipMode(const std::string& callbackName, float secondsAlreadyPassed);
    // Ends the skip mode; clearing every layout outside the editor calls it.
    void StopSkipMode();
    // Shows the hint and skip meters full until the next update sets the true progress.
    void ResetProgressAnimations();
    // The game time as a start of the recharge, the skip fill or a particle: never 0,
    // which marks a charged hint, a full skip button and no particle.
    static float TimeStamp();
    // Seconds by the current difficulty: the hint's recharge and the skip button's fill.
    float GetRechargeTime() const;
    float GetSkipFillTime() const;
    void OnGameMenuGetHint(void* sender);
    void OnGameMenuReset(void* sender);
    // The element "HintManager" under the save document's root.
    void SaveState(TiXmlElement* root);
    void LoadState(TiXmlElement* root);

    // The current scene.
    THintMakerInterface* m_pHintMaker = nullptr;
    // The hint window's text and backing, bound by Init.
    hxWidget* hintText = nullptr;
    hxWidget* hintTop = nullptr;
    // Game-clock time of the last hint use; 0 while the hint is charged.
    float m_fLastHintUse = -1000;
    bool m_bHintAvailable = false;
    bool m_bSkipMode = false;
    // Game-clock time the skip button started filling; 0 once it is full.
    float m_fSkipStartTime = 0;
    // The current mini-game's skip callback.
    std::string m_CallBackName;
    // Only carried through saves.
    int m_iCoinsCount = 0;

private:
    struct Particle {
        float x = 0, y = 0;
        float start = 0; // game time; 0: none
        float flightTime = 2;
    };
    // at (x, y, layer) of the widget's centre, half its size in whole pixels; nothing for
    // null.
    void AtCentreOf(hxWidget* widget, void (THintManager::*at)(int x, int y, int layer));
    void StartParticle(Particle& particle, int x, int y);
    void UpdateParticle(int index, float now);
    void UpdateCharge(float now);
    void UpdatePanel();

    Particle particles_[2];
    hxCallbackNames callbacks_; // last: its names reach the members above
};

// True for a name a saved game may give as the skip callback: one of the form
// "s_<scene>_skip" that is registered.
bool IsSkipCallbackName(const std::string& name);
