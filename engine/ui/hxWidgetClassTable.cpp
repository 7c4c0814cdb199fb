#include "engine/ui/hxWidgetClassTable.h"

#include "engine/ui/hxBitmapWidget.h"
#include "engine/ui/hxCheckBox.h"
#include "engine/ui/hxEditWidget.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxListWidget.h"
#include "engine/ui/hxScreen.h"
#include "engine/ui/hxSlider.h"
#include "engine/ui/hxTextLabel.h"

// Registered by hxInit in this order. Each widget class adds its line as it lands:
// "Screen", "Bitmap", "TextLabel", "Edit", "CheckBox", "Slider", "List",
// "Particle Source" and "Rope" live in engine/fx, above this layer: the program
// registers them through hxRegisterFxWidgetClasses before hxInit.
const hxWidgetClassEntry kEngineWidgetClasses[] = {
    {"Screen", &hxMakeWidget<hxScreen>},
    {"Bitmap", &hxMakeWidget<hxBitmapWidget>},
    {"TextLabel", &hxMakeWidget<hxTextLabel>},
    {"Edit", &hxMakeWidget<hxEditWidget>},
    {"CheckBox", &hxMakeWidget<hxCheckBox>},
    {"Slider", &hxMakeWidget<hxSlider>},
    {"List", &hxMakeWidget<hxListWidget>},
    {nullptr, nullptr},
};
