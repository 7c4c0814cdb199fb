/*
 * Gives the shared test widget the table that ties property names to its fields, closed by an
 * empty entry, and starts its count of living objects at zero.
 */
#include "tests/engine/ui/EngineUiFixture.h"

const hxPropertyDesc TestWidget::kTable[] = {
    hxProp::Left,
    hxProp::Top,
    hxProp::Field<&TestWidget::layer, &TestWidget::Reposition>("Layer"),
    hxProp::Field<&TestWidget::text>("Text"),
    hxProp::Color,
    hxProp::Field<&TestWidget::alpha>("Alpha").Fixed5(),
    hxProp::Field<&TestWidget::count>("Count"),
    hxProp::Field<&TestWidget::layerWidth>("Layer0Width").At(0),
    hxProp::Field<&TestWidget::layerWidth>("Layer1Width").At(1),
    hxProp::Field<&TestWidget::layerWidth>("Layer2Width").At(2),
    {},
};

int TestWidget::alive = 0;
