#include "game/gameplay/Inventory.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "game/GameApp.h"
#include "game/PanelWidgets.h"
#include "game/RunTimeAnimation.h"
#include "game/gameplay/FlightArc.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kLayout = "screen\\inventory\\layout.xml";
// The strip: eight slots 87 apart from 172, item pictures 70 x 75 with their top at 685.
const int kFirstSlotLeft = 172, kSlotStep = 87, kSlotTop = 685, kSlotCount = 8;

} // namespace

void TInventory::Init() {
    if (g_pHxManager)
        g_pHxManager->LoadLayout(kLayout, false);
}

void TInventory::Update() {
    if (!g_pHxManager || g_pHxManager->EditorMode() || !gGameApp)
        return;
    // Every carried item in its slot, but one in the hand or on its way back.
    for (size_t i = 0; i < items_.size(); ++i) {
        hxWidget* widget = g_pHxManager->FindWidgetIfAny(items_[i].widgetName);
        if (!widget || IsWidgetFlying(widget) || widget == gGameApp->mCursor.GetAttachedWidget())
            continue;
        widget->SetPropertyByName("Visible", panelHidden_ ? "0" : "1", 0);
        widget->SetIntByName("Width", 70, 0);
        widget->SetIntByName("Height", 75, 0);
        widget->SetIntByName("Left", int(i) * kSlotStep + kFirstSlotLeft, 0);
        widget->SetIntByName("Top", kSlotTop, 0);
        widget->SetIntByName("zOrder", i < kSlotCount ? 135 : 0, 0);
    }
}

void TInventory::AddItem(const std::string& displayName, const std::string& inventoryWidgetName, const std::string&,
                         bool closeInventory, int) {
    if (!HasItem(inventoryWidgetName))
        items_.push_back({displayName, inventoryWidgetName, closeInventory});
}

bool TInventory::HasItem(const std::string& widgetName) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Item& item) { return item.widgetName == widgetName; });
}

void TInventory::ClearItems() {
    items_.clear();
    selected_.clear();
}

bool TInventory::IsExemptItem(const std::string& name) const {
    return std::find(exemptNames_.begin(), exemptNames_.end(), name) != exemptNames_.end();
}

bool TInventory::IsWidgetFlying(const hxWidget* widget) const {
    return std::any_of(flyBacks_.begin(), flyBacks_.end(), [widget](const Flight& f) { return f.widget == widget; });
}

void TInventory::FlyItemBack(hxWidget* itemWidget) {
    if (!itemWidget || !g_pHxAnimationRegistry)
        return;
    const std::string name = itemWidget->GetName();
    int slotLeft = kFirstSlotLeft;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].widgetName == name)
            slotLeft = int(i) * kSlotStep + kFirstSlotLeft;
    itemWidget->SetPropertyByName("OnClickCallback", "", 0);
    itemWidget->SetPropertyByName("zOrder", "160", 0);
    const std::string animationName = FreeAnimationName(name + "|flyout");
    AnimationContainer* animation = g_pHxAnimationRegistry->CreateAnimation(animationName);
    flyBacks_.push_back({animation, itemWidget});

    const int w = std::max(1, itemWidget->GetIntByName("Width")), h = std::max(1, itemWidget->GetIntByName("Height"));
    const float s = std::min({100.0f / float(w), 100.0f / float(h), 1.0f});
    const float left = itemWidget->GetFloatByName("Left"), top = itemWidget->GetFloatByName("Top");
    const float d = std::hypot(left - float(slotLeft - int(float(w) * s * 0.5f)),
                               top - float(kSlotTop - int(float(h) * s * 0.5f)));
    const int frames = int(std::max(d, 100.0f) * 0.033333335f);
    const FlightArc arc(left, top, float(slotLeft), float(kSlotTop));
    for (int f = 0; f < frames; f += 5) {
        float x, y;
        arc.At(float(f) / float(frames), x, y);
        animation->SetKey("Left", name.c_str(), hxPropFloat, f, FloatToString(x).c_str());
        animation->SetKey("Top", name.c_str(), hxPropFloat, f, FloatToString(y).c_str());
    }
    animation->SetKey("Left", name.c_str(), hxPropFloat, frames, std::to_string(slotLeft).c_str());
    animation->SetKey("Top", name.c_str(), hxPropFloat, frames, std::to_string(kSlotTop).c_str());
    animation->Play(0, frames, false, hxMakeFunctor(this, &TInventory::OnFlyBackDone));
}

void TInventory::OnFlyBackDone(void* sender) { EndFlight(flyBacks_, sender); }

void TInventory::RaiseHud(bool playSound) {
    lastRaise_ = hxGetGameTime();
    if (hudRaised_)
        return;
    if (playSound && gGameApp)
        gGameApp->mSoundBank.Play(9, false);
    PlayWorkingRange("screen\\gamemenu\\animations\\Hud_panel_up.xml", false, nullptr);
    hudRaised_ = true;
    SetOptionalProperty("GAMEMENU_hud_curtain", "MaskImage", "Screen\\gamemenu\\hud_curtain_mask");
}
