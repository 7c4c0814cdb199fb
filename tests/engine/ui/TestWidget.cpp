#include "tests/engine/ui/EngineUiFixture.h"

const hxPropertyDesc TestWidget::kTable[] = {
    {"Left", hxPropFloat},        {"Top", hxPropFloat},         {"Layer", hxPropInt},
    {"Text", hxPropString},       {"Color", hxPropColor},       {"Alpha", hxPropFloat},
    {"Count", hxPropInt},         {"Layer0Width", hxPropInt},   {"Layer1Width", hxPropInt},
    {"Layer2Width", hxPropInt},   {nullptr, 0},
};

int TestWidget::alive = 0;
