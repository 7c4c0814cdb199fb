/*
 * Plays short screen effects, each a layout of widgets paired with an animation, and addresses
 * both by their index in one table. LoadLayouts brings them in hidden; Play then centres and shows
 * the widgets and starts the animation with OnAnimationEnd as its callback, which hides them
 * again. Widgets and animations stay in the engine's manager and registry and are looked up anew
 * on each call, so Play shows nothing for a layout that is not loaded. SaveState and LoadState
 * carry the animations' progress through XML.
 */
#include "game/media/EffectsManager.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "framework/Utilities.h"

#include <string>
#include <tinyxml.h>

// The position in this table is the effect number passed to Play and also part of the saved
// state's name, so reordering rows would give old saves to other effects. The paths double as
// lookup keys and must match the engine's spelling exactly.
const TEffectFiles EffectTable[kEffectCount] = {
    {"Screen\\Particles\\found\\layout.xml", "Screen\\Particles\\found\\found.xml"},
    {"Screen\\Particles\\hint\\layout.xml", "Screen\\Particles\\hint\\hint.xml"},
    {"Screen\\Particles\\nicely\\layout.xml", "Screen\\Particles\\nicely\\nicely.xml"},
    {"Screen\\Particles\\Sparks\\Layout.xml", "Screen\\Particles\\Sparks\\sparks.xml"},
    {"Screen\\Particles\\LittleSpark\\layout.xml", "Screen\\Particles\\LittleSpark\\anim.xml"},
    {"Screen\\Particles\\hint2\\layout.xml", "Screen\\Particles\\hint2\\hint.xml"},
};

namespace {

const char* const kSaveElement = "EffectsManager";

// The effect's widgets; null, with a debug line, when its layout is not loaded.
std::set<hxWidget*>* WidgetsOf(int index) {
    std::set<hxWidget*>* widgets = g_pHxManager ? g_pHxManager->GetLayoutWidgets(EffectTable[index].layout) : nullptr;
    if (!widgets)
        Zestra::DebugPrintf("TEffectsManager: layout %s is not loaded\n", EffectTable[index].layout);
    return widgets;
}

// The effect's animation, loaded when needed; null, with a debug line, when it cannot be.
AnimationContainer* AnimationOf(int index) {
    AnimationContainer* animation =
        g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(EffectTable[index].animation) : nullptr;
    if (!animation)
        Zestra::DebugPrintf("TEffectsManager: no animation %s\n", EffectTable[index].animation);
    return animation;
}

// The effect's animation only when it was loaded: one never loaded is not running.
AnimationContainer* LoadedAnimationOf(int index) {
    if (!g_pHxAnimationRegistry)
        return nullptr;
    // Searching the entries directly keeps StopAll from loading an animation merely to stop it.
    // The registry's entry still owns the container; the caller only borrows the pointer.
    const auto& entries = g_pHxAnimationRegistry->Entries();
    auto it = entries.find(EffectTable[index].animation);
    return it == entries.end() ? nullptr : it->second.container.get();
}

// Index 2 gives "effect_anim2". Saving and loading both build the name here, so they cannot drift
// apart.
std::string PlayStateName(int index) { return "effect_anim" + std::to_string(index); }

} // namespace

void TEffectsManager::Play(int index, int x, int y, int zOrder, int layer) {
    if (index < 0 || index >= kEffectCount)
        return;
    if (std::set<hxWidget*>* widgets = WidgetsOf(index)) {
        const std::string z = std::to_string(zOrder), l = std::to_string(layer);
        for (hxWidget* widget : *widgets) {
            // Every widget is centred on the point by its own size, whatever its place in the
            // layout: with x = 400, a width of 64 gives Left 368, and so does 65, as the halving
            // drops the remainder.
            const int left = x - widget->GetIntByName("Width") / 2, top = y - widget->GetIntByName("Height") / 2;
            widget->SetPropertyByName("Left", std::to_string(left).c_str(), 0);
            widget->SetPropertyByName("Top", std::to_string(top).c_str(), 0);
            widget->SetPropertyByName("zOrder", z.c_str(), 0);
            widget->SetPropertyByName("Visible", "1", 0);
            widget->SetPropertyByName("IgnoreMouseClicks", "1", 0); // clicks reach the scene
            widget->SetPropertyByName("Layer", l.c_str(), 0);
        }
    }
    // Played again, it starts over with its one callback.
    if (AnimationContainer* animation = AnimationOf(index))
        animation->PlayTotalRange(false, hxMakeFunctor(this, &TEffectsManager::OnAnimationEnd));
}

void TEffectsManager::LoadLayouts() {
    if (!g_pHxManager)
        return;
    for (int i = 0; i < kEffectCount; ++i) {
        // The layout has to be loaded before WidgetsOf can find its widgets.
        g_pHxManager->LoadLayout(EffectTable[i].layout, false);
        std::set<hxWidget*>* widgets = WidgetsOf(i);
        if (widgets)
            SetPropertyOfAll(*widgets, "Layer", "12");
        // The result is dropped on purpose: the call is there to load the animation ahead of the
        // first Play.
        AnimationOf(i);
        if (widgets)
            SetPropertyOfAll(*widgets, "Visible", "0");
    }
}

void TEffectsManager::StopAll() {
    for (int i = 0; i < kEffectCount; ++i)
        if (AnimationContainer* animation = LoadedAnimationOf(i))
            animation->Stop();
}

void TEffectsManager::OnAnimationEnd(void* sender) {
    // The sender is the address of a container pointer, not the container itself, hence the extra
    // dereference.
    AnimationContainer* ended = sender ? *static_cast<AnimationContainer**>(sender) : nullptr;
    if (!ended || !ended->name)
        return;
    // All effects share this callback, so the animation's name tells which one ended; a name
    // outside the table hides nothing.
    for (int i = 0; i < kEffectCount; ++i) {
        if (std::string(ended->name) == EffectTable[i].animation) {
            if (std::set<hxWidget*>* widgets = WidgetsOf(i))
                SetPropertyOfAll(*widgets, "Visible", "0");
            return;
        }
    }
}

void TEffectsManager::SaveState(TiXmlElement* parent) {
    if (!parent)
        return;
    // LinkEndChild hands the new element to the parent, which deletes it with the document.
    TiXmlElement* element = static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(kSaveElement)));
    element->SetAttribute("version", "1");
    for (int i = 0; i < kEffectCount; ++i)
        if (AnimationContainer* animation = AnimationOf(i))
            animation->SaveState(PlayStateName(i).c_str(), element);
}

void TEffectsManager::LoadState(TiXmlElement* parent) {
    TiXmlElement* element = parent ? parent->FirstChildElement(kSaveElement) : nullptr;
    if (!element)
        return;
    int version = 0;
    element->QueryIntAttribute("version", &version); // any version reads alike
    // The callback cannot be stored in XML, so it is passed anew; without it a resumed effect
    // would not be hidden at its end.
    for (int i = 0; i < kEffectCount; ++i)
        if (AnimationContainer* animation = AnimationOf(i))
            animation->LoadState(PlayStateName(i).c_str(), element,
                                 hxMakeFunctor(this, &TEffectsManager::OnAnimationEnd));
}
