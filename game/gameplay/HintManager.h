#pragma once
// The hint and skip button: its recharge, the current scene as its hint maker, and its
// skip mode for mini-games.
#include <string>

class THintMakerInterface;
class TiXmlElement;

class THintManager {
public:
    virtual ~THintManager() = default;
    virtual void Init() {}
    // Forgets both hint points; every change of state calls it.
    void ClearTargets() {}
    void SetHintMaker(THintMakerInterface* maker) { m_pHintMaker = maker; }
    // The hint button's named callbacks, once the game has loaded.
    void RegisterCallbacks() {}
    // Shows the hint and skip meters full.
    void ResetProgressAnimations() {}
    // A message in the hint window.
    void ShowMessage(const std::string& text);
    // Ends the skip mode; clearing every layout outside the editor calls it.
    void StopSkipMode() { m_bSkipMode = false; }
    // The element "HintManager" under the save document's root.
    void SaveState(TiXmlElement* /*root*/) {}
    void LoadState(TiXmlElement* /*root*/) {}

    THintMakerInterface* m_pHintMaker = nullptr;
    bool m_bSkipMode = false;
    std::string m_CallBackName;
    // Game-clock time of the last hint use.
    float m_fLastHintUse = 0;
    int m_iCoinsCount = 0;
};
