#pragma once
// The item strip of the bottom panel: the items the player carries.
#include <string>
#include <vector>

class TInventoryListener;
class TiXmlElement;

class TInventory {
public:
    // Per update: panel, labels, scrolling.
    void Update() {}
    void SetListener(TInventoryListener* listener) { listener_ = listener; }
    // The empty hook a screen's fade-in end calls.
    void OnFadeIn() {}
    bool HasItem(const std::string& widgetName) const;
    void ClearItems();
    bool IsPanelHidden() const { return panelHidden_; }
    void HidePanel() { panelHidden_ = true; }
    // Empties the running item flights; clearing every layout calls it.
    void ClearFlyAnimations() {}
    // Raises the panel (its sound when asked); a raised panel only notes the time.
    void RaiseHud(bool playSound);
    bool IsHudRaised() const { return hudRaised_; }
    float LastRaise() const { return lastRaise_; }
    // The element "Inventory" under the save document's root.
    void SaveState(TiXmlElement* /*root*/) {}
    void LoadState(TiXmlElement* /*root*/) {}

private:
    TInventoryListener* listener_ = nullptr;
    std::vector<std::string> items_;
    std::string selected_;
    bool panelHidden_ = false;
    bool hudRaised_ = false;
    float lastRaise_ = 0; // game time of the last raise
};
