/*
 * Reaches named widgets through the global UI manager, which may not exist yet or any more. Each
 * helper tests for it, so a caller gets null or false instead of a crash.
 */
#include "game/panels/PanelWidgets.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "platform/DebugOutput.h"

hxWidget* PanelWidget(const char* name, const char* who) {
    // Without a manager the result is null and no debug line is written.
    if (!g_pHxManager)
        return nullptr;
    hxWidget* widget = g_pHxManager->FindWidget(name);
    if (!widget)
        platform::OutputDebugString(std::string(who) + ": no widget \"" + name + "\"; that step is skipped\n");
    return widget;
}

hxWidget* OptionalWidget(std::string_view name) {
    return g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
}

void SetOptionalProperty(const std::string& widget, const char* property, const std::string& text) {
    if (hxWidget* found = OptionalWidget(widget))
        found->SetPropertyByName(property, text.c_str(), 0);
}

bool PutLayoutOnTop(const std::string& layout) {
    std::set<hxWidget*>* widgets = g_pHxManager ? g_pHxManager->GetLayoutWidgets(layout) : nullptr;
    if (!widgets)
        return false;
    // The value goes to the whole set, overriding the order the layout gave its widgets.
    SetPropertyOfAll(*widgets, "Layer", "12");
    return true;
}

void PlayWorkingRange(const std::string& path, bool loop, ThxFunctorBase* onEnd) {
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationWorkingRange(path, loop, onEnd);
    else
        delete onEnd;
}
