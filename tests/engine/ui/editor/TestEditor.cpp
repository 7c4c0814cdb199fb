// A small editor library for the engine tests. It keeps a log of what it hears and
// answers a few keys with commands, so a test can drive it through events alone:
// "N" creates a "Probe" widget named "fromEditor", "S" selects every widget, "B" makes
// it swallow property writes (event 14) from then on.
#include "engine/ui/hxEditorApi.h"

#include <string>

namespace {

hxEventHandler g_dispatch = nullptr;
std::string g_log;
bool g_blockWrites = false;

void Note(const std::string& text) { g_log += text + ";"; }

int EditorHook(hxEvent* event, int, const char*) {
    switch (event->code) {
    case hxEvClassName:
        Note(std::string("class ") + static_cast<hxTextEvent*>(event)->text);
        break;
    case hxEvPropertyChanged: {
        auto* change = static_cast<hxPropertyChangedEvent*>(event);
        Note(std::string("changed ") + change->widget + "." + change->property + " " + change->oldValue + "->" +
             change->newValue);
        break;
    }
    case hxEvWidgetCreated:
        Note("created");
        break;
    case hxEvSelected:
        Note(std::string("selected ") + static_cast<hxTextEvent*>(event)->text);
        break;
    case hxEvSetProperty:
        return g_blockWrites ? 1 : 0;
    case hxEvKeyDown: {
        int key = static_cast<hxKeyEvent*>(event)->key;
        if (key == 'N') {
            hxTwoTextsEvent create;
            create.code = hxEvCreateWidget;
            create.className = "Probe";
            create.name = "fromEditor";
            g_dispatch(&create, hxDeliverEverything, nullptr);
        } else if (key == 'S') {
            hxIntEvent select;
            select.code = hxEvSetSelected;
            select.value = 1;
            g_dispatch(&select, hxDeliverAll, nullptr);
        } else if (key == 'B') {
            g_blockWrites = true;
        }
        return 1;
    }
    default:
        break;
    }
    return 0;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void StartEditor(uint32_t mainWindow, hxEventHandler dispatch,
                                                         hxEventHandler* hookSlot) {
    g_dispatch = dispatch;
    g_log.clear();
    g_blockWrites = false;
    Note("start " + std::to_string(mainWindow != 0));
    *hookSlot = &EditorHook;
    hxEvent list{hxEvListClasses};
    dispatch(&list, hxDeliverEverything, nullptr);
}

__attribute__((visibility("default"))) const char* TestEditorLog() { return g_log.c_str(); }

}
