#include "game/gameplay/Inventory.h"

#include <algorithm>

bool TInventory::HasItem(const std::string& widgetName) const {
    return std::find(items_.begin(), items_.end(), widgetName) != items_.end();
}

void TInventory::ClearItems() {
    items_.clear();
    selected_.clear();
}
