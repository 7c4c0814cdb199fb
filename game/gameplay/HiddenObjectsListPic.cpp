/*
 * Shows the objects still to find as pictures, switching existing widgets on or off and fading
 * them in through keyed animations. Entries sit in a map by display name, and changes to the
 * counts or to the list's showing end in ApplyStrikeOut, which sets every widget's visibility from
 * both. AddItem and PlayAppear share appearEndTick_, the moment the latest fade ends, so that
 * fades queue up behind one another. Saving stores times as what remains of them, and loading
 * rebuilds the entries before it restores their animations.
 */
#include "game/gameplay/HiddenObjectsListPic.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/LocTextEncoding.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "framework/files/SaveAttributes.h"
#include "game/gameplay/SceneObjects.h"
#include "platform/Clock.h"

#include <algorithm>
#include <tinyxml.h>

using Zestra::SaveInt;
using Zestra::SaveText;

namespace {

// A thirtieth of a second in whole milliseconds, so a fade of five frames lasts 165 ms.
const int kFrameMs = 33;
const int kFadeFrames = 5;
// A saved appear that still runs ends within this; anything longer is not ours.
const int kLongestAppearMs = 60000;

hxWidget* FindOptional(const std::string& name) {
    return g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
}

// The container registered under the name; a name never registered is no missing file.
AnimationContainer* Registered(const std::string& name) {
    if (!g_pHxAnimationRegistry || name.empty())
        return nullptr;
    Zestra::QuietLookups quiet;
    return g_pHxAnimationRegistry->GetAnimation(name);
}

} // namespace

int64_t THiddenObjectsListPic::Now() { return platform::CurrentClock().Nanoseconds() / 1000000; }

// Starting at the present moment leaves nothing to wait for, so the first picture fades in without
// a lead.
THiddenObjectsListPic::THiddenObjectsListPic() : appearEndTick_(Now()) {}

// Sort order, count and dependency are ignored: the entry already holds its count, and a name
// without an entry does not even make the list show.
void THiddenObjectsListPic::AddItem(const std::string& displayName, int, int, bool) {
    if (!entries_.count(displayName))
        return;
    bListVisible = true;
    ApplyStrikeOut(nullptr);
    const int64_t now = Now();
    // The wait is what is left of the latest fade, in whole frames. With 165 ms left a second
    // picture waits 165 / 33 = 5 frames, which moves the end to 330 ms, so a third added at once
    // waits 10.
    const int leading = now < appearEndTick_ ? int((appearEndTick_ - now) / kFrameMs) : 0;
    PlayAppear(displayName, leading, true);
}

void THiddenObjectsListPic::SetFoundCount(const std::string& displayName, int numFound) {
    auto entry = entries_.find(displayName);
    if (entry == entries_.end())
        return;
    entry->second.numFound = numFound;
    ApplyStrikeOut(nullptr);
}

void THiddenObjectsListPic::Reset() {
    bListVisible = false;
    ApplyStrikeOut(nullptr);
}

// The scene is not used, which is why the callers here can pass null. A picture goes when its
// found number equals its count.
void THiddenObjectsListPic::ApplyStrikeOut(THiddenObjectGame*) {
    for (const auto& [name, entry] : entries_)
        if (hxWidget* widget = FindOptional(entry.widgetName))
            widget->SetPropertyByName("Visible", bListVisible && entry.numFound != entry.count ? "1" : "0", 0);
}

// The animations are released while the entries still exist, because the entries hold the names
// they are registered under.
void THiddenObjectsListPic::Clear() {
    if (g_pHxAnimationRegistry)
        for (const auto& [name, entry] : entries_)
            if (AnimationContainer* appear = Registered(entry.appear))
                g_pHxAnimationRegistry->ReleaseAnimation(appear);
    entries_.clear();
    bListVisible = false;
}

void THiddenObjectsListPic::GetItemCenter(const std::string& displayName, int& x, int& y) const {
    x = 0;
    y = 0;
    auto entry = entries_.find(displayName);
    hxWidget* widget = entry != entries_.end() ? FindOptional(entry->second.widgetName) : nullptr;
    if (!widget)
        return;
    x = widget->GetIntByName("Left") + widget->GetIntByName("Width") / 2;
    y = widget->GetIntByName("Top") + widget->GetIntByName("Height") / 2;
}

void THiddenObjectsListPic::AddPictureItem(const std::string& widgetName, const std::string& displayName,
                                           int count) {
    // An existing entry is left as it was: emplace changes neither its widget nor its counts.
    entries_.emplace(displayName, TPicListItem{count, 0, widgetName, 0, std::string()});
}

void THiddenObjectsListPic::PlayAppear(const std::string& displayName, int leadingFrames, bool withCallback) {
    auto found = entries_.find(displayName);
    if (found == entries_.end() || !g_pHxAnimationRegistry)
        return;
    TPicListItem& entry = found->second;
    // The name comes from the widget and not the display name, so entries that shared a widget
    // would also share one animation.
    const std::string name = entry.widgetName + "|ListAppear";
    // An earlier appear's keys would stay beside the new ones (keys are only added), so
    // the picture is keyed afresh.
    AnimationContainer* earlier = Registered(name);
    // From here on the pointer serves only as a flag that an earlier appear existed; it must not
    // be dereferenced after the release.
    if (earlier)
        g_pHxAnimationRegistry->ReleaseAnimation(earlier);
    AnimationContainer* appear = g_pHxAnimationRegistry->CreateAnimation(name);
    entry.appear = name;
    entry.leadingFrames = leadingFrames;
    // Transparent white until the lead-in is over, then five frames to opaque.
    const char* widget = entry.widgetName.c_str();
    appear->SetKey("Color", widget, 2, 0, "0x00ffffff");
    // A lead of 10 frames gives keys at 0, 10 and 15. Without the middle key nothing would hold
    // the picture transparent during the wait.
    if (leadingFrames > 0)
        appear->SetKey("Color", widget, 2, leadingFrames, "0x00ffffff");
    appear->SetKey("Color", widget, 2, leadingFrames + kFadeFrames, "0xffffffff");
    if (earlier) // shown transparent at once
        appear->Play(0, leadingFrames + kFadeFrames, false, nullptr);
    appearEndTick_ = Now() + int64_t(leadingFrames + kFadeFrames) * kFrameMs;
    // Without the callback a first appear is keyed but not started, which is what LoadState needs
    // before it restores the saved animation.
    if (withCallback)
        appear->Play(0, leadingFrames + kFadeFrames, false, hxMakeFunctor(this, &THiddenObjectsListPic::OnAppearEnd));
}

void THiddenObjectsListPic::SaveState(TiXmlElement* parent) const {
    if (!parent)
        return;
    TiXmlElement list("HiddenObjectsListPic");
    list.SetAttribute("version", 1);
    list.SetAttribute("bListVisible", bListVisible ? 1 : 0);
    const int64_t now = Now();
    // The clock's own value means nothing in another session, so the remaining time is saved, from
    // 0 to 60000 ms.
    list.SetAttribute("AnimationEndTime", appearEndTick_ > now ? int(std::min<int64_t>(appearEndTick_ - now, kLongestAppearMs)) : 0);
    for (const auto& [name, entry] : entries_) {
        TiXmlElement item("Item");
        item.SetAttribute("displayName", LocToUtf8(name));
        item.SetAttribute("count", entry.count);
        item.SetAttribute("numFound", entry.numFound);
        item.SetAttribute("LeadingFramesCount", entry.leadingFrames);
        TiXmlElement widget("Widget");
        widget.SetAttribute("name", entry.widgetName);
        item.InsertEndChild(widget);
        if (AnimationContainer* appear = Registered(entry.appear))
            appear->SaveState("AppearAnimation", &item);
        list.InsertEndChild(item);
    }
    parent->InsertEndChild(list);
}

void THiddenObjectsListPic::LoadState(TiXmlElement* parent) {
    // Old entries go before the element is looked up, so a save without one leaves the list empty
    // and hidden.
    Clear();
    TiXmlElement* list = parent ? parent->FirstChildElement("HiddenObjectsListPic") : nullptr;
    if (!list)
        return;
    bListVisible = SaveInt(list, "bListVisible") != 0;
    for (TiXmlElement* item = list->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
        const std::string widgetName = SaveText(item->FirstChildElement("Widget"), "name");
        if (widgetName.empty())
            continue; // nothing to show it with
        const std::string displayName = LocFromUtf8(SaveText(item, "displayName"));
        AddPictureItem(widgetName, displayName, SaveInt(item, "count", 0, THiddenObject::kMaxPieces));
        TPicListItem& entry = entries_[displayName];
        // Limited by the count just stored, so a loaded entry cannot have more pieces found than
        // there are to find.
        entry.numFound = SaveInt(item, "numFound", 0, entry.count);
        if (hxWidget* widget = FindOptional(entry.widgetName))
            widget->SetPropertyByName("Color", "0xffffffff", 0);
        // The keys have to exist before the animation's saved state is loaded into it below.
        PlayAppear(displayName, SaveInt(item, "LeadingFramesCount", 0, kLongestAppearMs / kFrameMs), false);
        if (AnimationContainer* appear = Registered(entry.appear))
            appear->LoadState("AppearAnimation", item, nullptr);
    }
    // After the appears are replayed: they resume part way, and the next item waits for
    // what was left of them when saved.
    appearEndTick_ = Now() + SaveInt(list, "AnimationEndTime", 0, kLongestAppearMs);
    ApplyStrikeOut(nullptr);
}
