// The inventory's moving parts: item pictures flying into the strip and back to their
// slots, and the panel (HUD) that rises and falls.
#include "game/gameplay/Inventory.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxWidget.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameHost.h"
#include "game/gameplay/FlightArc.h"
#include "game/media/Cursor.h"
#include "game/media/RunTimeAnimation.h"
#include "game/media/SoundBank.h"
#include "game/panels/InGameMenu.h"
#include "game/panels/PanelWidgets.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kHudUp = "screen\\gamemenu\\animations\\Hud_panel_up.xml";
const char* const kHudDown = "screen\\gamemenu\\animations\\Hud_panel_down.xml";
const char* const kPanelShow = "screen\\gamemenu\\show.xml";
// Slot k has its left edge at 172 + 87 k, so the eight slots run from 172 to 781 on the layout.
const int kFirstSlotLeft = 172, kSlotStep = 87, kSlotTop = 685;
// A fly-in aims at the slot's centre line: x = 209 + 87 k, y = 720.
const int kSlotCentreLeft = 209, kSlotCentreTop = 720;
// Rest and pulse keys alternate: 0 rest, 8 large, 17 rest, 26 large. The travel keys begin at 35,
// so both pulses are over before the picture leaves its place.
const int kPulseFrames[] = {8, 26}, kRestFrames[] = {0, 17};
const int kTravelStart = 35, kKeyStep = 5;

// The shrink factor of a picture of w x h, in floating point so that an empty picture flies.
float ShrinkFactor(int w, int h) { return std::min({100.0f / float(w), 100.0f / float(h), 1.0f}); }

// The distance from (x, y) to the target corrected by half the shrunk picture.
float DistanceToTarget(float x, float y, int targetX, int targetY, int w, int h) {
    // A 200 x 100 picture has the factor 0.5, so half of its shrunk size is 50 x 25 and a target
    // of (209, 720) is measured as (159, 695).
    const float s = ShrinkFactor(w, h);
    return std::hypot(x - float(targetX - int(float(w) * s * 0.5f)), y - float(targetY - int(float(h) * s * 0.5f)));
}

std::string Text(const hxWidget* widget, const char* property) {
    std::string text;
    const_cast<hxWidget*>(widget)->GetPropertyTextByName(property, text);
    return text;
}

void Key(AnimationContainer* animation, const char* property, const std::string& widget, int type, int frame,
         const std::string& value) {
    animation->SetKey(property, widget.c_str(), type, frame, value.c_str());
}

// Keys take their values as text, so numbers are turned into strings here and the property type
// tells how to read them.
void IntKey(AnimationContainer* animation, const char* property, const std::string& widget, int frame, int value) {
    Key(animation, property, widget, hxPropInt, frame, std::to_string(value));
}

void FloatKey(AnimationContainer* animation, const char* property, const std::string& widget, int frame,
              float value) {
    Key(animation, property, widget, hxPropFloat, frame, FloatToString(value));
}

// Without a registry, or with no such animation in it, the panel counts as not rising, and a
// raised panel then counts as fully up.
bool HudRising() {
    AnimationContainer* rising = g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(kHudUp) : nullptr;
    return rising && rising->IsPlaying();
}

void PlayOnce(const char* path) {
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(path, false, nullptr);
}

// The panel's rise or fall in place of the other one: both move the same widgets, and the
// one still playing would carry them on to its own end.
void MovePanel(const char* path, const char* other) {
    AnimationContainer* running = g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(other) : nullptr;
    if (running && running->IsPlaying())
        running->Stop();
    PlayOnce(path);
}

} // namespace

// ---- flights ----

bool TInventory::IsFlyingIn(const hxWidget* widget) const {
    return widget && std::any_of(flyIns_.begin(), flyIns_.end(),
                                 [widget](const TInventoryFlight& f) { return f.widget == widget; });
}

bool TInventory::IsWidgetFlying(const hxWidget* widget) const {
    return IsFlyingIn(widget) || (widget && std::any_of(flyBacks_.begin(), flyBacks_.end(), [widget](const auto& f) {
                                      return f.widget == widget;
                                  }));
}

// Drops the records alone. No widget or animation pointer is followed, so the call does not depend
// on either still existing.
void TInventory::ClearFlyAnimations() {
    flyIns_.clear();
    flyBacks_.clear();
}

void TInventory::ForgetReleasedFlights() {
    // A stop of everything has released the run-time animations without their callbacks.
    for (auto* flights : {&flyIns_, &flyBacks_})
        flights->erase(std::remove_if(flights->begin(), flights->end(),
                                      [](const TInventoryFlight& f) { return !StillRegistered(f.name, f.animation); }),
                       flights->end());
}

void TInventory::EndFlightsOf(const hxWidget* widget) {
    // Flights whose animations are gone leave the lists first, so that the loop below hands
    // ReleaseAnimation just those still registered.
    ForgetReleasedFlights();
    for (auto* flights : {&flyIns_, &flyBacks_})
        for (size_t i = 0; i < flights->size();) {
            TInventoryFlight& flight = (*flights)[i];
            if (flight.widget != widget) {
                ++i;
                continue;
            }
            // A fly-in shows the scene's picture on the item widget, and ending it early skips the
            // key that would put the item's own picture back. Fly-backs carry an empty ownImage
            // and need nothing.
            if (!flight.ownImage.empty())
                flight.widget->SetPropertyByName("Image", flight.ownImage.c_str(), 0);
            ReleaseAnimation(flight.animation);
            // The last flight takes the place of the ended one and i stays where it is, so the
            // moved flight is looked at next. The order within the list therefore changes, which
            // nothing here relies on.
            flight = flights->back();
            flights->pop_back();
        }
}

// Expects a registry: both callers test for it before they come here. The caller gets the empty
// container and has to set its keys and play it.
AnimationContainer* TInventory::StartFlight(std::vector<TInventoryFlight>& flights, const std::string& name,
                                            hxWidget* widget, const std::string& ownImage) {
    // One flight per picture, and never a container another flight still holds.
    EndFlightsOf(widget);
    // The record keeps the very name the animation was created under, because
    // ForgetReleasedFlights looks the animation up by that name together with the pointer.
    const std::string animationName = FreeAnimationName(name + "|flyout");
    AnimationContainer* animation = g_pHxAnimationRegistry->CreateAnimation(animationName);
    flights.push_back({animationName, animation, widget, ownImage});
    return animation;
}

// Returns an index into the display list, not a slot on the screen. It is -1 for an item of no
// counted kind and also for the first of its kind, whose entry has a count of one and is treated
// like an ordinary new item.
int TInventory::FindCountedSlot(const std::string& widgetName, const std::vector<TInventoryItem>& display) const {
    if (widgetName.find("_cnt") == std::string::npos)
        return -1;
    for (size_t k = 0; k < display.size(); ++k)
        if (display[k].count > 1 && IsSameCountedItem(display[k].inventoryWidgetName, widgetName))
            return int(k);
    return -1;
}

void TInventory::FlyItemIn(hxWidget* sceneWidget, hxWidget* itemWidget) {
    if (!sceneWidget || !itemWidget || !g_pHxAnimationRegistry || !g_pHxManager)
        return;
    const std::string itemName = itemWidget->GetName();
    // Built before the flight is recorded in flyIns_: once an item is flying in, the display list
    // no longer joins it to its kind, and the counted entry would not be found with its new count.
    const std::vector<TInventoryItem> display = BuildDisplayList();
    int slot;
    const int counted = FindCountedSlot(itemName, display);
    if (counted >= 0) {
        // Scrolled so that the kind's slot is in view.
        firstVisible_ = std::clamp(firstVisible_, counted - (kSlots - 1), counted);
        // With the kind at index 10 and the strip at 0, the clamp gives 3 and the slot is 7. With
        // the kind at index 2 and the strip at 5, it gives 2 and slot 0.
        slot = counted - firstVisible_;
    } else {
        // An item without a counted entry goes to the last place of the list. Five entries from
        // the start give slot 4; with twelve entries the strip scrolls to 4 and the item lands in
        // slot 7.
        const int n = int(display.size());
        if (n - firstVisible_ < kSlots) {
            slot = n - firstVisible_ - 1;
        } else {
            firstVisible_ = n - kSlots;
            slot = kSlots - 1;
        }
    }

    const std::string sceneName = sceneWidget->GetName();
    if (hxWidget* shadow = OptionalWidget(sceneName + "_sh"))
        shadow->SetIntByName("Visible", 0, 0);
    const std::string sceneImage = Text(sceneWidget, "Image");
    sceneWidget->SetIntByName("Visible", 0, 0);
    const int layer = std::clamp(sceneWidget->GetIntByName("Layer"), 0, hxManager::kLayerCount - 1);
    // The item's flight starts from this widget's Left, read further down, so the layer's sideways
    // offset has to be added first or a scrolled scene would start the flight in the wrong place.
    // The widget is hidden by now, so the shift is not seen. The layer is clamped to the range the
    // manager has.
    sceneWidget->SetIntByName("Left", sceneWidget->GetIntByName("Left") + int(g_pHxManager->LayerOffsetX(layer)), 0);
    // Has to be read before the next line overwrites it with the scene's picture. It comes back
    // through the key after the landing, or through EndFlightsOf when the flight is cut short.
    const std::string ownImage = Text(itemWidget, "Image");
    itemWidget->SetPropertyByName("Image", sceneImage.c_str(), 0);
    itemWidget->SetPropertyByName("OnClickCallback", "", 0);
    itemWidget->SetPropertyByName("zOrder", "160", 0);
    // The container is named after the scene widget, while its keys move the item widget.
    AnimationContainer* animation = StartFlight(flyIns_, sceneName, itemWidget, ownImage);

    const int w = sceneWidget->GetIntByName("Width"), h = sceneWidget->GetIntByName("Height");
    const float left = sceneWidget->GetFloatByName("Left"), top = sceneWidget->GetFloatByName("Top");
    const int targetX = slot * kSlotStep + kSlotCentreLeft;
    const float d = DistanceToTarget(left, top, targetX, kSlotCentreTop, w, h);
    // A distance of 600 gives 20 frames of travel after the 35 of the pulses, 55 in all. Counting
    // short distances as 100 leaves at least 3 frames of travel, which also keeps the division by
    // frames - kTravelStart below from being by zero.
    const int frames = int(std::max(d, 100.0f) * 0.033333335f + float(kTravelStart));

    // Two pulses to 130 % about the centre.
    for (int f : kRestFrames) {
        IntKey(animation, "Width", itemName, f, w);
        IntKey(animation, "Height", itemName, f, h);
        FloatKey(animation, "Left", itemName, f, left);
        FloatKey(animation, "Top", itemName, f, top);
    }
    for (int f : kPulseFrames) {
        IntKey(animation, "Width", itemName, f, w * 130 / 100);
        IntKey(animation, "Height", itemName, f, h * 130 / 100);
        // A width of 60 grows to 78 and Left moves back by 9, half of the growth, so the centre
        // stays in place.
        FloatKey(animation, "Left", itemName, f, left - float(w * 15 / 100));
        FloatKey(animation, "Top", itemName, f, top - float(h * 15 / 100));
    }
    // Then along the upward arc, shrinking toward the strip's size.
    const FlightArc arc(left + float(w / 2), top + float(h / 2), float(targetX), float(kSlotCentreTop));
    for (int f = kTravelStart; f < frames; f += kKeyStep) {
        float x, y;
        arc.At(float(f - kTravelStart) / float(frames - kTravelStart), x, y);
        // The size is counted from frame 0, not from the start of the travel. With 55 frames, a
        // 200 wide picture is already 120 wide at frame 35 and goes on to 75.
        const int fw = int(float(w) + float(75 - w) * float(f) / float(frames));
        const int fh = int(float(h) + float(70 - h) * float(f) / float(frames));
        // The arc carries the picture's centre, so half of the current size is taken off to get
        // the corner.
        FloatKey(animation, "Left", itemName, f, x - float(fw / 2));
        FloatKey(animation, "Top", itemName, f, y - float(fh / 2));
        IntKey(animation, "Width", itemName, f, fw);
        IntKey(animation, "Height", itemName, f, fh);
    }
    // The loop stops short of the last frame, so the landing has its own keys: 75 x 70 centred on
    // the slot's line, for slot 0 a Left of 171.5.
    FloatKey(animation, "Left", itemName, frames, float(targetX) - 37.5f);
    FloatKey(animation, "Top", itemName, frames, float(kSlotTop));
    IntKey(animation, "Width", itemName, frames, 75);
    IntKey(animation, "Height", itemName, frames, 70);
    // One frame after the landing the item's own picture returns, together with the slot's own
    // place and a size of 70 x 75, so picture and size change at the same moment.
    Key(animation, "Image", itemName, hxPropString, frames + 1, ownImage);
    IntKey(animation, "Width", itemName, frames + 1, 70);
    IntKey(animation, "Height", itemName, frames + 1, 75);
    FloatKey(animation, "Left", itemName, frames + 1, float(slot * kSlotStep + kFirstSlotLeft));
    FloatKey(animation, "Top", itemName, frames + 1, float(kSlotTop));
    // The range runs to frames + 1. Ending at frames would leave the scene's picture on the item.
    animation->Play(0, frames + 1, false, hxMakeFunctor(this, &TInventory::OnFlyInDone));
}

void TInventory::FlyItemBack(hxWidget* itemWidget) {
    if (!itemWidget || !g_pHxAnimationRegistry)
        return;
    const std::string name = itemWidget->GetName();
    // Home is the slot the strip shows the item in.
    const int i = DisplayIndexOf(name);
    // Index 9 with the strip at 4 goes to 5 * 87 + 172 = 607. An item scrolled out of view flies
    // to where its slot would be beyond the strip, and one not in the list goes to the first slot.
    const int homeLeft = i >= 0 ? (i - firstVisible_) * kSlotStep + kFirstSlotLeft : kFirstSlotLeft;
    itemWidget->SetPropertyByName("OnClickCallback", "", 0);
    itemWidget->SetPropertyByName("zOrder", "160", 0);
    AnimationContainer* animation = StartFlight(flyBacks_, name, itemWidget, std::string());

    const int w = itemWidget->GetIntByName("Width"), h = itemWidget->GetIntByName("Height");
    const float left = itemWidget->GetFloatByName("Left"), top = itemWidget->GetFloatByName("Top");
    const float d = DistanceToTarget(left, top, homeLeft, kSlotTop, w, h);
    // There are no pulses here, so 600 pixels take 20 frames, and the shortest flight takes 3.
    const int frames = int(std::max(d, 100.0f) * 0.033333335f);
    // The arc joins corner to corner, not centre to centre as in a fly-in, because the picture
    // keeps its size on the way back.
    const FlightArc arc(left, top, float(homeLeft), float(kSlotTop));
    for (int f = 0; f < frames; f += kKeyStep) {
        float x, y;
        arc.At(float(f) / float(frames), x, y);
        FloatKey(animation, "Left", name, f, x);
        FloatKey(animation, "Top", name, f, y);
    }
    // Keys stand five frames apart and stop before the end; this one makes the picture finish
    // exactly in its slot.
    FloatKey(animation, "Left", name, frames, float(homeLeft));
    FloatKey(animation, "Top", name, frames, float(kSlotTop));
    animation->Play(0, frames, false, hxMakeFunctor(this, &TInventory::OnFlyBackDone));
}

// Each kind of flight has its own callback, so a finished one is looked for in the list it was
// recorded in.
void TInventory::OnFlyInDone(void* sender) { EndFlight(flyIns_, sender); }
void TInventory::OnFlyBackDone(void* sender) { EndFlight(flyBacks_, sender); }

// ---- the panel ----

bool TInventory::IsHudUp() const { return hudRaised_ && !HudRising(); }

void TInventory::RaiseHud(bool playSound) {
    // Noted before the test below, so a call on a raised panel still puts off its lowering by
    // another second.
    lastHudHoverTime_ = hxGetGameTime();
    if (hudRaised_)
        return;
    if (playSound && gGameHost)
        gGameHost->SoundBank().Play(9, false);
    MovePanel(kHudUp, kHudDown);
    // Set as the movement starts. Code that needs the panel in place asks IsHudUp, which also
    // waits for the rise to end.
    hudRaised_ = true;
    SetOptionalProperty("GAMEMENU_hud_curtain", "MaskImage", "Screen\\gamemenu\\hud_curtain_mask");
}

void TInventory::LowerHud(bool playSound) {
    // A refusal leaves the hover time alone, so ApplyLoweringRule tries again on its next run,
    // until the text and the lists are gone.
    if (!hudRaised_ || !ActionText().empty() || !ListsEmpty())
        return;
    if (playSound && gGameHost)
        gGameHost->SoundBank().Play(9, false);
    MovePanel(kHudDown, kHudUp);
    hudRaised_ = false;
    SetOptionalProperty("GAMEMENU_hud_curtain", "MaskImage", "Screen\\gamemenu\\hud_curtain");
}

void TInventory::ApplyHoverRule() {
    Zestra::WidgetManager* widgets = gGameHost->App().GetWidgetManager();
    if (panelHidden_ || !hudHoverArmed_ || !widgets)
        return;
    const int mx = GetLayoutMouseX(), my = widgets->lastPointerY;
    if (mx < 121 || mx > 907)
        return;
    // Two heights are used: a pointer at y = 750 raises the panel, while one at 700 does not raise
    // it but keeps a raised one up.
    if (my > 740)
        RaiseHud(false);
    if (my > 677)
        lastHudHoverTime_ = hxGetGameTime();
}

void TInventory::ApplyLoweringRule() {
    const float now = hxGetGameTime();
    // Zero stands for a time never set. With a last time of 12.0, lowering is first considered
    // after 13.0.
    if (lastHudHoverTime_ == 0 || now <= lastHudHoverTime_ + 1.0f || !hudRaised_)
        return;
    Zestra::WidgetManager* widgets = gGameHost->App().GetWidgetManager();
    const int mx = GetLayoutMouseX(), my = widgets ? widgets->lastPointerY : 0;
    const bool overStrip = my >= 677 && mx >= 121 && mx <= 907;
    // The pointer over the strip, a widget held by the cursor or a picture flying in starts the
    // second anew. Flights back to a slot do not.
    if (overStrip || gGameHost->Cursor().GetAttachedWidget() || !flyIns_.empty())
        lastHudHoverTime_ = now;
    else
        LowerHud(false);
}

void TInventory::ShowPanel() {
    if (!gGameHost || !g_pHxManager)
        return;
    if (std::set<hxWidget*>* widgets =
            g_pHxManager->GetLayoutWidgets(TInGameMenu::LayoutPathForMode(gGameHost->InGameMenu().m_iMode)))
        SetPropertyOfAll(*widgets, "OffsetTop", "0");
    // The offsets above are put back even when the panel was not hidden; the show animation plays
    // just for one that was.
    if (!panelHidden_)
        return;
    PlayOnce(kPanelShow);
    panelHidden_ = false;
}

void TInventory::HidePanel() {
    if (gGameHost && g_pHxManager)
        if (std::set<hxWidget*>* widgets =
                g_pHxManager->GetLayoutWidgets(TInGameMenu::LayoutPathForMode(gGameHost->InGameMenu().m_iMode)))
            SetPropertyOfAll(*widgets, "OffsetTop", "2000");
    // Set even when there were no widgets to move, since the flag by itself stops the hover rule
    // from raising the panel.
    panelHidden_ = true;
}
