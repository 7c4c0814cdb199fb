#pragma once
// What a scene holds of the inventory: its items, the object entries of saved games, the
// per-frame panel update and the listener that hears item clicks. TInventory implements it.
#include <string>

class TInventoryListener;

class TInventoryInterface {
public:
    // Every scene's entry: the strip's layout, the panel lowered.
    virtual void Init() = 0;
    virtual void Refresh() = 0;
    // A carried item, identified by its widget's name; one already carried is kept as it is.
    virtual void AddItem(const std::string& displayName, const std::string& inventoryWidgetName,
                         const std::string& ignored = std::string(), bool closeInventory = false,
                         int ignoredNumber = 0) = 0;
    virtual void RemoveItem(const std::string& inventoryWidgetName) = 0;
    virtual bool HasItem(const std::string& inventoryWidgetName) const = 0;
    // A carried item's widget name contains text.
    virtual bool HasItemLike(const std::string& text) const = 0;
    virtual void AddObject(const std::string& displayName, const std::string& widgetName) = 0;
    virtual void RemoveObject(const std::string& widgetName) = 0;
    virtual bool HasObject(const std::string& widgetName) const = 0;
    virtual void Update() = 0;
    virtual void SetListener(TInventoryListener* listener) = 0;
    // The inventory never takes a press for itself.
    virtual bool MouseDown(int x, int y, int button, int clicks) = 0;
    virtual void OnFadeInDone() = 0;

protected:
    ~TInventoryInterface() = default;
};
