#include "engine/ui/hxManager.h"

#include "engine/ui/hxWidget.h"

// Layout files are not read or written yet: the file commands fail and change nothing.

int hxManager::LoadLayout(const char*, bool) { return 2; }

int hxManager::SaveLayout(const char*) { return 2; }

void hxManager::ClearLayouts() {
    // Deleting a widget takes it (and its children) out of every layout set.
    for (auto& layout : layouts)
        while (!layout.second.empty()) {
            hxWidget* widget = *layout.second.begin();
            DeleteWidget(widget->GetName());
            layout.second.erase(widget);
        }
    layouts.clear();
    SetLayerScroll(0);
}

std::set<hxWidget*>* hxManager::GetLayoutWidgets(const std::string& layoutFile) {
    auto it = layouts.find(layoutFile);
    return it == layouts.end() ? nullptr : &it->second;
}
