#pragma once
// The effect widget classes live above the widget layer, so the program registers them
// with the class registry itself, before layouts are read.

// Registers "Particle Source" and "Rope".
void hxRegisterFxWidgetClasses();
