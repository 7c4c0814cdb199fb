/*
 * Ties two widget class names to their maker functions, one registry call for each class.
 */
#include "engine/fx/hxFxWidgetClasses.h"

#include "engine/fx/hxParticleSource.h"
#include "engine/fx/hxRope.h"
#include "engine/ui/hxWidgetClassTable.h"

void hxRegisterFxWidgetClasses() {
    hxRegisterWidgetClass("Particle Source", &hxMakeWidget<hxParticleSource>);
    hxRegisterWidgetClass("Rope", &hxMakeWidget<hxRope>);
}
