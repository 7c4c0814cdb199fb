/*
 * Lists Probe's settable properties with their types, ended by a null name.
 */
#include "tests/engine/anim/AnimFixture.h"

const hxPropertyDesc Probe::kTable[] = {
    {"Left", hxPropFloat}, {"Top", hxPropFloat}, {"Count", hxPropInt}, {"Color", hxPropColor}, {"Alpha", hxPropFloat},
    {nullptr, 0},
};
