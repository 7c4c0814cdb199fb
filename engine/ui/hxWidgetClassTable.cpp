#include "engine/ui/hxWidgetClassTable.h"

#include "engine/ui/hxInit.h"
#include "engine/ui/hxScreen.h"

// Registered by hxInit in this order. Each widget class adds its line as it lands:
// "Screen", "Bitmap", "TextLabel", "Edit", "CheckBox", "Slider", "List",
// "Particle Source" and "Rope" live in engine/fx, above this layer: the program
// registers them through hxRegisterFxWidgetClasses before hxInit.
const hxWidgetClassEntry kEngineWidgetClasses[] = {
    {"Screen", &hxMakeWidget<hxScreen>},
    {nullptr, nullptr},
};
