#include "engine/ui/hxWidgetClassTable.h"

#include "engine/ui/hxInit.h"
#include "engine/ui/hxScreen.h"

// Registered by hxInit in this order. Each widget class adds its line as it lands:
// "Screen", "Bitmap", "TextLabel", "Edit", "CheckBox", "Slider", "List",
// "Particle Source", "Rope".
const hxWidgetClassEntry kEngineWidgetClasses[] = {
    {"Screen", &hxMakeWidget<hxScreen>},
    {nullptr, nullptr},
};
