#pragma once
// One line per engine widget class: the name layouts and the editor use, and its maker.
#include "engine/ui/hxManager.h"

struct hxWidgetClassEntry {
    const char* className; // null ends the table
    hxWidgetFactory factory;
};

// The engine's widget classes in the order hxInit registers them.
extern const hxWidgetClassEntry kEngineWidgetClasses[];

// The factory of a class whose constructor takes the create info.
template <class W>
hxWidget* hxMakeWidget(const hxWidgetCreateInfo* info) {
    return new W(info);
}
