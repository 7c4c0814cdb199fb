#include "engine/ui/hxWidgetClassTable.h"

#include "engine/ui/hxInit.h"

// Registered by hxInit in this order. Each widget class adds its line as it lands:
// "Screen", "Bitmap", "TextLabel", "Edit", "CheckBox", "Slider", "List",
// "Particle Source", "Rope".
const hxWidgetClassEntry kEngineWidgetClasses[] = {
    {nullptr, nullptr},
};
