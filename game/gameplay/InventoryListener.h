#pragma once
// What the inventory tells the current scene: a carried item was clicked.
class hxWidget;

class TInventoryListener {
public:
    virtual void OnInventoryItemClick(hxWidget* item) = 0;

protected:
    ~TInventoryListener() = default;
};
