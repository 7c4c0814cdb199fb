#pragma once
// The item strip of the bottom panel: the items the player carries. A least form until the
// gameplay's inventory: it holds items, shows them in their slots and flies an item let go
// on nothing back into its slot.
#include <string>
#include <vector>

class AnimationContainer;
class TInventoryListener;
class TiXmlElement;
class hxWidget;

class TInventory {
public:
    // Every scene's entry: the panel's layout.
    void Init();
    // Per update: panel, labels, scrolling.
    void Update();
    void SetListener(TInventoryListener* listener) { listener_ = listener; }
    // A press in a scene, before any widget: true takes it.
    bool MouseDown(int, int, int, int) { return false; }
    // The empty hook a screen's fade-in end calls.
    void OnFadeIn() {}
    // A carried item (identified by its widget's name); one already carried is kept as it is.
    void AddItem(const std::string& displayName, const std::string& inventoryWidgetName,
                 const std::string& ignored = std::string(), bool closeInventory = false, int ignoredNumber = 0);
    bool HasItem(const std::string& widgetName) const;
    void ClearItems();
    bool IsPanelHidden() const { return panelHidden_; }
    void HidePanel() { panelHidden_ = true; }
    // Items whose misuse shows no message.
    bool IsExemptItem(const std::string& name) const;
    // Flies an item let go where nothing takes it back into its slot.
    void FlyItemBack(hxWidget* itemWidget);
    bool IsWidgetFlying(const hxWidget* widget) const;
    // Empties the running item flights; clearing every layout calls it.
    void ClearFlyAnimations() { flyBacks_.clear(); }
    // Raises the panel (its sound when asked); a raised panel only notes the time.
    void RaiseHud(bool playSound);
    bool IsHudRaised() const { return hudRaised_; }
    float LastRaise() const { return lastRaise_; }
    // The element "Inventory" under the save document's root.
    void SaveState(TiXmlElement* /*root*/) {}
    void LoadState(TiXmlElement* /*root*/) {}

private:
    struct Item {
        std::string displayName, widgetName;
        bool closeInventory = false;
    };
    struct Flight {
        AnimationContainer* animation;
        hxWidget* widget;
    };
    void OnFlyBackDone(void* sender);

    TInventoryListener* listener_ = nullptr;
    std::vector<Item> items_;
    std::vector<std::string> exemptNames_;
    std::vector<Flight> flyBacks_;
    std::string selected_;
    bool panelHidden_ = false;
    bool hudRaised_ = false;
    float lastRaise_ = 0; // game time of the last raise
};
