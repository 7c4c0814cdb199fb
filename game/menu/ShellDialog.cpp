/*
 * Gives the dialogs their common handling of layouts, label highlights and the click sound. A
 * highlight takes two LabelHover functors, one registered under the enter name and one under the
 * leave name, and both end in SetLabelHovered. The global manager, registry and host are tested
 * before use, so a call without them does nothing.
 */
#include "game/menu/ShellDialog.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "engine/ui/hxWidgetCore.h"
#include "framework/widgets/Widget.h"
#include "game/GameHost.h"
#include "game/media/SoundBank.h"

namespace {

class LabelHover final : public ThxFunctorBase {
public:
    LabelHover(const char* label, bool hovered) : label_(label), hovered_(hovered) {}
    void Invoke(void*) override { SetLabelHovered(label_.c_str(), hovered_); }

private:
    // A copy, so the caller's text need not outlive the functor.
    std::string label_;
    bool hovered_;
};

} // namespace

bool LoadDialogLayout(const std::string& layout, bool loadScreenProperties) {
    if (!g_pHxManager || !g_pHxManager->LoadLayout(layout, loadScreenProperties))
        return false;
    // The widgets exist only once the layout is loaded, so the layer is set afterwards.
    if (std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(layout))
        SetPropertyOfAll(*widgets, "Layer", "12");
    return true;
}

void UnloadDialogLayout(const std::string& layout, const char* animation) {
    if (animation && g_pHxAnimationRegistry)
        if (AnimationContainer* running = g_pHxAnimationRegistry->GetAnimation(animation))
            running->Stop();
    if (g_pHxManager)
        g_pHxManager->UnloadLayout(layout);
}

hxWidget* FindDialogWidget(const char* name) { return g_pHxManager ? g_pHxManager->FindWidget(name) : nullptr; }

void SetLabelHovered(const char* label, bool hovered) {
    // A pointer leaving a button whose layout is going finds its label gone already.
    auto* core = dynamic_cast<hxWidgetCore*>(g_pHxManager ? g_pHxManager->FindWidgetIfAny(label) : nullptr);
    // Also ends here for a widget that is not an hxWidgetCore. An unchanged state returns early,
    // so the label is redrawn only when its look changes.
    if (!core || core->hovered == hovered)
        return;
    core->hovered = hovered;
    core->GetFrameworkWidget()->Invalidate();
}

void AddLabelHover(hxCallbackNames& names, const char* enter, const char* leave, const char* label) {
    names.Add(enter, new LabelHover(label, true));
    names.Add(leave, new LabelHover(label, false));
}

void PlayClickSound() {
    if (gGameHost)
        gGameHost->SoundBank().Play(5, false);
}
