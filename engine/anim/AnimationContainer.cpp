/*
 * Keeps an animation as tracks of keys, one track for each widget property, and plays it by
 * setting those properties as time passes. Update turns the time since the start into a frame and
 * SetFrame evaluates every track there, sending the results through the UI manager as numbers or
 * as text. The same tracks are read from and written to XML, while a saved game holds just the
 * state of the play. Editor events change the tracks and ranges and are answered with notices to
 * all widgets. The current frame links the two halves: playing sets it, and recording and hold
 * keys act on it.
 */
#include "engine/anim/AnimationContainer.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "framework/Saturate.h"
#include "framework/files/SaveAttributes.h"
#include "framework/files/XmlFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using Zestra::SaveFloat;
using Zestra::SaveInt;

namespace {

// The frame of a container that has shown none.
const int kNeverShown = -1;
// An animation file bigger than this is not one.
const uint32_t kMaxFileBytes = 64u << 20;

// A missing attribute and one that is not a number both read as 0.
int IntAttribute(const TiXmlElement* element, const char* name) {
    int value = 0;
    return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

// A fixed text field of an editor record, read up to its end even without a terminator.
std::string FieldText(const char* field) { return std::string(field, strnlen(field, kAnimTextSize)); }

// Names and values are narrow text, written as the bytes they are under a declared
// Windows-1252, so that every byte reads back. A file the parser cannot take as it
// declares itself (saves used to declare nothing, which reads as UTF-8) is read byte for
// byte.
const char* const kFileEncoding = "windows-1252";

bool ReadDocument(const char* path, TiXmlDocument& doc) {
    std::string text;
    if (!Zestra::ReadDataFile(path, text, kMaxFileBytes))
        return false;
    // The text is passed whole and kept, since the second attempt needs it again.
    if (Zestra::ParseXmlText(text, doc, Zestra::XmlEncoding::Declared))
        return true;
    // A failed parse can leave nodes behind, which must not mix with those of the second one.
    doc.Clear();
    return Zestra::ParseXmlText(std::move(text), doc, Zestra::XmlEncoding::Bytes);
}

// A looping colour (a title's glow, the pointer's pulse) moves on in steps a player sees:
// a smaller change than this in every channel (or none) waits, so that its widget is not
// drawn anew at every update for a change of one level.
const int kVisibleColorStep = 4;

// One channel that differs by 4 is enough for a visible step, and the top byte counts like the
// others: 0xFF102030 against 0xFF132030 is below it, against 0xFF142030 it is not.
bool BelowVisibleStep(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
        if (d >= kVisibleColorStep || d <= -kVisibleColorStep)
            return false;
    }
    return true;
}

// The notify flag goes with every value a track sets. RecordPropertyChange passes over changes
// that carry it, so that playing does not record keys.
int TrackSetFlags(bool atKey, int keyFlags) {
    return hxSetNotifyAlways | ((keyFlags & kAnimKeyHold) ? hxSetHoldKey : 0) | (atKey ? hxSetAtKey : 0);
}

// Goes to every widget and is dropped while there is no manager.
void Send(hxEvent* event) {
    if (g_pHxManager)
        g_pHxManager->SendEvent(event, hxDeliverEverything, nullptr);
}

} // namespace

// Splits a copy of the track name at its first bar: "Title|Left" sets "Left" of the widget
// "Title". The event points into that copy and into the caller's text, so both must last until
// SendEvent returns. A name without a bar sends nothing.
void SendTrackValue(const char* valueText, const char* trackName, bool atKey, int keyFlags) {
    char widget[kAnimTextSize];
    std::snprintf(widget, sizeof widget, "%s", trackName);
    char* bar = std::strchr(widget, '|');
    if (!bar || !g_pHxManager)
        return;
    *bar = '\0';
    hxSetPropertyEvent event;
    event.code = hxEvSetProperty;
    event.property = bar + 1;
    event.value = valueText;
    event.setFlags = TrackSetFlags(atKey, keyFlags);
    g_pHxManager->SendEvent(&event, hxDeliverTarget, widget);
}

// Hands a number straight to the widget, which saves printing it and parsing it again. With an
// editor hook in place the value goes as a text event instead, through SendTrackValue.
void SendTrackNumber(double number, int textForm, const char* trackName, bool atKey, int keyFlags) {
    const char* bar = std::strchr(trackName, '|');
    // A name too long for the text field is left to SendTrackValue, which cuts it, so that the
    // direct way does not reach a widget the text way would miss.
    if (g_pHxManager && !g_pHxManager->EditorHook() && bar && std::strlen(trackName) < size_t(kAnimTextSize)) {
        hxWidget* widget = g_pHxManager->FindWidget(std::string_view(trackName, size_t(bar - trackName)));
        if (widget)
            widget->SetNumberByName(bar + 1, number, textForm, TrackSetFlags(atKey, keyFlags));
        // Without such a widget the number is dropped; no event is sent in its place.
        return;
    }
    char text[kAnimTextSize];
    // The cast cuts the fraction off, so 2.9 is sent as "2"; the other form writes 0.5 as
    // "0.50000".
    if (textForm == hxNumberInt)
        std::snprintf(text, sizeof text, "%d", int(number));
    else
        std::snprintf(text, sizeof text, "%1.5f", number);
    SendTrackValue(text, trackName, atKey, keyFlags);
}

// Carries no details: a receiver has to read the tracks again to learn what changed.
void PostAnimationChanged() {
    hxEvent event{hxEvAnimationChanged};
    Send(&event);
}

AnimationContainer::AnimationContainer() = default;

// An end callback still held is freed with the container and not invoked.
AnimationContainer::~AnimationContainer() = default;

// ---- files ----

bool AnimationContainer::LoadFromFile(const char* path) {
    // The old tracks go before the file is read, so a load that fails leaves the container without
    // tracks and posts nothing, while the ranges stay as they were.
    bRealTime = false;
    tracks.clear();
    currentFrame = kNeverShown;
    TiXmlDocument doc;
    if (!path || !ReadDocument(path, doc))
        return false;
    // The version has to be there, but its value is not looked at.
    const TiXmlElement* root = doc.FirstChildElement("AnimationContainer");
    if (!root || !root->Attribute("version"))
        return false;
    for (const TiXmlElement* t = root->FirstChildElement("Track"); t; t = t->NextSiblingElement("Track")) {
        const char* trackName = t->Attribute("name");
        int propertyType = 0, controllerType = kAnimLinear;
        // A property type that is there but not a number passes as 0; just a missing one refuses
        // the file. A missing controller type is taken as linear.
        if (!trackName || t->QueryIntAttribute("propertytype", &propertyType) == TIXML_NO_ATTRIBUTE) {
            tracks.clear();
            return false;
        }
        if (t->QueryIntAttribute("controllertype", &controllerType) == TIXML_NO_ATTRIBUTE)
            controllerType = kAnimLinear;
        // Track elements with the same name fall together into one track, which keeps the types of
        // the last.
        AnimationTrack& track = tracks[trackName];
        track.propertyType = propertyType;
        track.controllerType = controllerType;
        for (const TiXmlElement* k = t->FirstChildElement("Key"); k; k = k->NextSiblingElement("Key")) {
            const char* value = k->Attribute("value");
            // All three attributes must be present. One bad key drops the tracks already read too,
            // so that half an animation is not kept.
            if (!k->Attribute("frame") || !value || !k->Attribute("flags")) {
                tracks.clear();
                return false;
            }
            track.keys.emplace(IntAttribute(k, "frame"), AnimationKey{IntAttribute(k, "flags"), value});
        }
    }
    // A missing element gives the range 0 to 100; an element that lacks one end gets 0 for that
    // end.
    auto range = [root](const char* element, int& start, int& end) {
        start = 0;
        end = 100;
        if (const TiXmlElement* e = root->FirstChildElement(element)) {
            start = IntAttribute(e, "start");
            end = IntAttribute(e, "end");
        }
    };
    range("WorkingRange", workingStart, workingEnd);
    range("TotalRange", totalStart, totalEnd);
    // Posted once tracks and ranges are complete, so that a receiver that reads them finds the
    // loaded ones.
    PostAnimationChanged();
    PostRanges();
    return true;
}

bool AnimationContainer::SaveToFile(const char* path) const {
    if (!path)
        return false;
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", kFileEncoding, ""));
    // The document owns each linked node; the pointers returned serve just to fill it in.
    auto* root = static_cast<TiXmlElement*>(doc.LinkEndChild(new TiXmlElement("AnimationContainer")));
    root->SetAttribute("version", 1);
    for (const auto& [trackName, track] : tracks) {
        auto* t = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("Track")));
        t->SetAttribute("name", trackName.c_str());
        t->SetAttribute("propertytype", track.propertyType);
        t->SetAttribute("controllertype", track.controllerType);
        for (const auto& [frame, key] : track.keys) {
            auto* k = static_cast<TiXmlElement*>(t->LinkEndChild(new TiXmlElement("Key")));
            k->SetAttribute("frame", frame);
            k->SetAttribute("value", key.value.c_str());
            // The selection belongs to the editing session, so its bit is left out of the file.
            k->SetAttribute("flags", key.flags & ~kAnimKeySelected);
        }
    }
    auto range = [root](const char* element, int start, int end) {
        auto* e = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement(element)));
        e->SetAttribute("start", start);
        e->SetAttribute("end", end);
    };
    range("WorkingRange", workingStart, workingEnd);
    range("TotalRange", totalStart, totalEnd);
    return Zestra::SaveXmlDocument(doc, path);
}

// ---- playing ----

void AnimationContainer::Play(int first, int last, bool loop, ThxFunctorBase* callback) {
    // The container owns the callback from here on. One left from an earlier play is freed without
    // being invoked.
    endCallback.reset(callback);
    startFrame = first;
    endFrame = last;
    bLoop = loop;
    bPaused = false;
    startTime = hxGetGameTime();
    // The first frame shows at once and does not wait for the next Update.
    SetFrame(startFrame, 0, true);
}

void AnimationContainer::PlayTotalRange(bool loop, ThxFunctorBase* callback) {
    Play(totalStart, totalEnd, loop, callback);
}

// The widgets stay at the last frame shown. The callback is dropped without a call, since the play
// did not reach its end.
void AnimationContainer::Stop() {
    bPaused = true;
    endCallback.reset();
}

// Works out the position anew from the start time at each call, so that rounding does not add up
// over a long play.
void AnimationContainer::Update(float time) {
    if (bPaused)
        return;
    // Thousandths of a frame, at 30 frames a second. With speed 1, start frame 10 and a quarter of
    // a second gone, 7500 is added to 10000, and 17500 is frame 17 and 500 thousandths.
    float elapsed = (time - startTime) * speedFactor * 30000.0f;
    long long ms = (long long)startFrame * 1000;
    // Converting a float beyond the range of long long is undefined, so the sum is capped first. A
    // NaN fails both tests and adds nothing, which shows the start frame.
    if (elapsed >= 9.0e15f)
        ms += 9000000000000000LL;
    else if (elapsed > -9.0e15f)
        ms += (long long)elapsed;
    long long frame = ms / 1000;
    // The end frame still runs through its own thousandths: a play to frame 20 ends when frame 21
    // is reached.
    if (frame <= endFrame) {
        // Tells SetFrame that this is a step of a running play, where a small change of a looping
        // colour may wait.
        stepping_ = true;
        SetFrame(int(frame), int(ms - frame * 1000), true);
        stepping_ = false;
        return;
    }
    // Shown without the stepping mark, so that a colour lands exactly on its end value.
    SetFrame(endFrame, 0, true);
    if (bLoop) {
        // The start moves on instead of being set to now, which keeps the time run past the end. A
        // loop from 0 to 20 is 20 frames long, so at speed 1 the time that reached frame 21 stands
        // for frame 1 of the next round.
        startTime += float(int64_t(endFrame) - startFrame) * kFrameSeconds;
        return;
    }
    // Set before the callback runs: set afterwards, it would halt a play the callback has just
    // started.
    bPaused = true;
    // Out of the container first: the callback may play, stop or release it.
    std::unique_ptr<ThxFunctorBase> callback = std::move(endCallback);
    if (callback) {
        // The callback gets the address of this local pointer. After the call the container may be
        // gone, so no member is touched any more.
        AnimationContainer* self = this;
        callback->Invoke(&self);
    }
}

// Moves to a frame and, with apply set, sends each track's value there to its widget. Without it
// just the two frame counters change.
void AnimationContainer::SetFrame(int frame, int milliseconds, bool apply) {
    // 1000 is let through and counts as the start of the next frame: frame 26 with 1000 makes the
    // fractional counter 27.
    milliseconds = std::clamp(milliseconds, 0, 1000);
    currentFrame = frame;
    m_fCurrentFrame = float(frame) + float(milliseconds) * 0.001f;
    if (!apply)
        return;
    // While this is set, RecordPropertyChange ignores what the widgets report, so that values set
    // by the tracks do not come back as new keys.
    applying = true;
    const bool stepping = stepping_; // not for a frame a widget's change sets meanwhile
    stepping_ = false;
    char value[kAnimTextSize];
    for (auto& [trackName, track] : tracks) {
        bool atKey = false, numbered = false;
        int keyFlags = 0;
        double number = 0;
        // A track that has no value at this frame leaves its property as it is.
        if (!track.Evaluate(frame, milliseconds, value, &atKey, &keyFlags, &number, &numbered))
            continue;
        if (numbered) {
            // Type 1 goes as a whole number, any other type that evaluates to a number with five
            // decimals.
            SendTrackNumber(number, track.propertyType == 1 ? hxNumberInt : hxNumberFixed5, trackName.c_str(), atKey,
                            keyFlags);
            continue;
        }
        if (track.propertyType == 2) {
            // Base 0 lets the text be decimal or, with 0x in front, hexadecimal.
            const uint32_t color = uint32_t(std::strtoul(value, nullptr, 0));
            // A key's own value is shown as it is: at its very frame, or held.
            const bool exactKey = atKey && (milliseconds == 0 || (keyFlags & kAnimKeyHold));
            // A skipped colour is not remembered, so small changes add up against the last one
            // sent: with a channel shown at 100, the values 101 to 103 wait and 104 goes out.
            if (stepping && bLoop && !exactKey && track.colorShown && BelowVisibleStep(color, track.shownColor))
                continue;
            // Kept for plays that do not loop as well, so that a later loop compares with what the
            // widget was last sent.
            track.shownColor = color;
            track.colorShown = true;
        }
        SendTrackValue(value, trackName.c_str(), atKey, keyFlags);
    }
    applying = false;
}

// Adds a key from code and, unlike a recorded change, posts no event and puts no key at frame 0.
// The property type counts just for a new track; an existing one keeps its own. Null names and
// values are taken as empty text.
void AnimationContainer::SetKey(const char* propertyName, const char* widgetName, int propertyType, int frame,
                                const char* valueText) {
    std::string trackName = std::string(widgetName ? widgetName : "") + "|" + (propertyName ? propertyName : "");
    auto found = tracks.find(trackName);
    if (found == tracks.end()) {
        found = tracks.emplace(std::move(trackName), AnimationTrack()).first;
        found->second.propertyType = propertyType;
        found->second.controllerType = kAnimLinear;
    }
    found->second.keys.emplace(frame, AnimationKey{0, valueText ? valueText : ""});
}

// The ranges, the play's frames and its callback stay, and no event is posted.
void AnimationContainer::ClearTracks() {
    tracks.clear();
    currentFrame = kNeverShown;
    m_fCurrentFrame = 0;
}

// ---- saved games ----

void AnimationContainer::SaveState(const char* elementName, TiXmlElement* parent) const {
    // Writes the state of the play, without tracks, ranges, speed or callback, so the same
    // animation has to be loaded before LoadState. The start time is left out as well, since
    // LoadState works it out from the current frame.
    if (!parent || !elementName)
        return;
    auto* e = static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(elementName)));
    e->SetAttribute("bRealTime", bRealTime ? 1 : 0);
    e->SetAttribute("bPaused", bPaused ? 1 : 0);
    e->SetAttribute("bLoop", bLoop ? 1 : 0);
    e->SetAttribute("startFrame", startFrame);
    e->SetAttribute("endFrame", endFrame);
    e->SetAttribute("currentFrame", currentFrame);
    // Room enough for any float: the largest has 39 digits before the point, and six follow it.
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(m_fCurrentFrame));
    e->SetAttribute("m_fCurrentFrame", text);
}

void AnimationContainer::LoadState(const char* elementName, TiXmlElement* parent, ThxFunctorBase* callback) {
    // Taken over before anything can return, so that each early way out frees the callback instead
    // of leaking it.
    std::unique_ptr<ThxFunctorBase> given(callback);
    if (!parent)
        return;
    // From here the old callback is gone even if the element is missing; the rest of the state
    // then stays as it was.
    endCallback.reset();
    const TiXmlElement* e = elementName ? parent->FirstChildElement(elementName) : nullptr;
    if (!e)
        return;
    // A saved game is outside input: its frames are held within this animation, so that a
    // play it resumes ends when the animation does.
    int first = 0, last = 0;
    // Has to come before the frames below are read, as it counts the present start and end frames
    // in.
    FrameExtent(first, last);
    bRealTime = SaveInt(e, "bRealTime") != 0;
    bPaused = SaveInt(e, "bPaused") != 0;
    bLoop = SaveInt(e, "bLoop") != 0;
    startFrame = SaveInt(e, "startFrame", first, last);
    endFrame = SaveInt(e, "endFrame", first, last);
    // A stopped one may have shown no frame yet; a running one is within its play.
    if (bPaused && SaveInt(e, "currentFrame") == kNeverShown)
        currentFrame = kNeverShown;
    else if (bPaused)
        currentFrame = SaveInt(e, "currentFrame", first, last);
    else
        currentFrame = SaveInt(e, "currentFrame", std::min(startFrame, endFrame), std::max(startFrame, endFrame));
    // Sets the clock back by the frames already played, so that Update goes on from the loaded
    // frame: with start 10 and current 40, the play began 30 frames ago.
    startTime = hxGetGameTime() - float((long long)currentFrame - startFrame) * kFrameSeconds;
    endCallback = std::move(given);
    SetFrame(currentFrame, 0, true);
    // Showing the frame set its whole number; the saved fraction of it goes back on top, so
    // that a state loaded and saved again is the same.
    m_fCurrentFrame = SaveFloat(e, "m_fCurrentFrame", float(currentFrame), float(currentFrame) + 1);
}

// The widest span of the two ranges, the play and the keys: ranges 0 to 100, a play from 10 to 50
// and a key at 140 give 0 to 140. The play's two frames count on both sides, so first cannot come
// out above last, even if a range is reversed.
void AnimationContainer::FrameExtent(int& first, int& last) const {
    first = std::min({totalStart, workingStart, startFrame, endFrame});
    last = std::max({totalEnd, workingEnd, startFrame, endFrame});
    for (const auto& [trackName, track] : tracks)
        if (!track.keys.empty()) {
            // The keys are sorted by frame, so the first and last of them bound the track.
            first = std::min(first, track.keys.begin()->first);
            last = std::max(last, track.keys.rbegin()->first);
        }
}

// ---- the editor ----

void AnimationContainer::PostRanges() const {
    // Sent after a load and in answer to a change of the ranges, so that an editor's display
    // follows both.
    hxRangesEvent event;
    event.code = hxEvAnimationRanges;
    event.name = name;
    event.workingStart = workingStart;
    event.workingEnd = workingEnd;
    event.totalStart = totalStart;
    event.totalEnd = totalEnd;
    Send(&event);
}

// Appends one point for each frame that lies within the keys of either track and within the
// registry's path window. Nothing is appended for an unknown widget or one with neither track.
void AnimationContainer::CollectMotionPath(const char* widgetName, std::vector<MotionPathPoint>& points) {
    hxWidget* widget = g_pHxManager && widgetName ? g_pHxManager->FindWidgetIfAny(widgetName) : nullptr;
    if (!widget)
        return;
    // This class is placed by its source properties, so its path is read from those instead of
    // Left and Top.
    bool particles = std::strcmp(widget->GetClassName(), "Particle Source") == 0;
    const char* xName = particles ? "SourceX" : "Left";
    const char* yName = particles ? "SourceY" : "Top";
    std::string prefix = std::string(widgetName) + "|";
    auto xTrack = tracks.find(prefix + xName), yTrack = tracks.find(prefix + yName);
    const AnimationTrack* x = xTrack != tracks.end() ? &xTrack->second : nullptr;
    const AnimationTrack* y = yTrack != tracks.end() ? &yTrack->second : nullptr;
    if (!x && !y)
        return;
    // With no key in either track these stay crossed, and the test below finds an empty span.
    int first = INT_MAX, last = INT_MIN;
    for (const AnimationTrack* track : {x, y})
        if (track && !track->keys.empty()) {
            first = std::min(first, track->keys.begin()->first);
            last = std::max(last, track->keys.rbegin()->first);
        }
    int pathStart = g_pHxAnimationRegistry ? g_pHxAnimationRegistry->pathStart : 0;
    int pathEnd = g_pHxAnimationRegistry ? g_pHxAnimationRegistry->pathEnd : 1000;
    first = std::max(first, pathStart);
    last = std::min(last, pathEnd);
    if (last < first)
        return;
    // The widget's present position stands in for a direction without a track or without a value
    // at a frame, so a widget animated in Left alone gives a level path.
    std::string xNow, yNow;
    widget->GetPropertyTextByName(xName, xNow);
    widget->GetPropertyTextByName(yName, yNow);
    char xText[kAnimTextSize], yText[kAnimTextSize];
    // The counter is wider than int, so that a last frame of INT_MAX still ends the loop.
    for (long long frame = first; frame <= last; ++frame) {
        bool xKey = false, yKey = false, xHas = false, yHas = false;
        int xFlags = 0, yFlags = 0;
        xHas = x && x->Evaluate(int(frame), 0, xText, &xKey, &xFlags);
        yHas = y && y->Evaluate(int(frame), 0, yText, &yKey, &yFlags);
        MotionPathPoint point;
        // The fraction is cut off: "12.75000" gives 12.
        point.x = std::atoi(xHas ? xText : xNow.c_str());
        point.y = std::atoi(yHas ? yText : yNow.c_str());
        // A key or a hold in one of the two directions is enough to mark the point.
        point.atKey = (xHas && xKey) || (yHas && yKey);
        point.hold = (xHas && (xFlags & kAnimKeyHold)) || (yHas && (yFlags & kAnimKeyHold));
        points.push_back(point);
    }
}

// Finds the tracks an edit is meant for, with "*" standing for all of the widget's. Names are
// sorted, so those sharing the prefix lie side by side, and the bar in it keeps "Title2|Left" out
// of a search for "Title". The iterators hold until one of these tracks is erased.
std::vector<std::map<std::string, AnimationTrack>::iterator>
AnimationContainer::EditedTracks(const char* widget, const char* property, bool* all) {
    std::vector<std::map<std::string, AnimationTrack>::iterator> found;
    std::string prefix = std::string(widget) + "|";
    *all = std::strcmp(property, "*") == 0;
    if (*all) {
        for (auto it = tracks.lower_bound(prefix); it != tracks.end() && it->first.compare(0, prefix.size(), prefix) == 0;
             ++it)
            found.push_back(it);
    } else {
        auto it = tracks.find(prefix + property);
        if (it != tracks.end())
            found.push_back(it);
    }
    return found;
}

// Erasing gives back the next track, which keeps the walk valid. Iterators to the erased tracks
// are dead afterwards, so callers must be done with theirs.
void AnimationContainer::RemoveEmptyTracks() {
    for (auto it = tracks.begin(); it != tracks.end();)
        it = it->second.keys.empty() ? tracks.erase(it) : std::next(it);
}

// The code alone decides which struct the event is cast to, so a sender must fill the struct that
// belongs to its code. The answer is 0 for every event.
int AnimationContainer::HandleEditorEvent(hxEvent* event) {
    if (!event)
        return 0;
    switch (event->code) {
    case hxEvPropertyChanged:
        RecordPropertyChange(event);
        break;
    case hxEvShowFrame: {
        auto* show = static_cast<hxShowFrameEvent*>(event);
        SetFrame(show->frame, show->milliseconds, show->apply != 0);
        break;
    }
    case hxEvDeleteKeys:
    case hxEvInsertTime:
    case hxEvDeleteTime:
    case hxEvSetController:
    case hxEvSetHoldKey:
    case hxEvClearHoldKey: {
        auto* edit = static_cast<hxTrackEditEvent*>(event);
        std::string widget = FieldText(edit->widget), property = FieldText(edit->property);
        bool all = false;
        auto edited = EditedTracks(widget.c_str(), property.c_str(), &all);
        // An edit that names a missing track ends here without a notice; one for "*" goes on and
        // posts it even if the widget has no tracks.
        if (edited.empty() && !all)
            break;
        for (auto it : edited) {
            AnimationTrack& track = it->second;
            switch (event->code) {
            case hxEvDeleteKeys:
                // Both ends are included. A reversed pair is skipped, since it would make an
                // iterator range that runs backwards.
                if (edit->a <= edit->b)
                    track.keys.erase(track.keys.lower_bound(edit->a), track.keys.upper_bound(edit->b));
                break;
            case hxEvInsertTime:
            case hxEvDeleteTime: {
                bool insert = event->code == hxEvInsertTime;
                // The first frame whose keys move. Inserting 5 frames at 10 takes a key at 12 to
                // 17; deleting 5 at 10 erases the keys at 10 to 14 and takes one at 20 to 15. The
                // sum is 64-bit, as it can pass the int range.
                long long from = insert ? edit->a : (long long)edit->a + edit->b;
                if (!insert && edit->b > 0)
                    track.keys.erase(track.keys.lower_bound(edit->a), track.keys.lower_bound(Zestra::SaturateToInt(int64_t(from))));
                // The keys are all taken out before one goes back in, so that a moved key does not
                // meet one still waiting and is not moved twice.
                std::vector<std::pair<int, AnimationKey>> moved;
                for (auto k = track.keys.lower_bound(Zestra::SaturateToInt(int64_t(from))); k != track.keys.end();) {
                    // The search used the start cut down to INT_MAX, so it can find a key that
                    // lies before the true start. That key stays.
                    if (k->first < from) { // from past the int range
                        ++k;
                        continue;
                    }
                    moved.emplace_back(Zestra::SaturateToInt(int64_t(k->first) + (insert ? edit->b : -int64_t(edit->b))),
                                       std::move(k->second));
                    k = track.keys.erase(k);
                }
                for (auto& key : moved)
                    track.keys.emplace(key.first, std::move(key.second));
                break;
            }
            case hxEvSetController:
                track.controllerType = edit->a;
                break;
            case hxEvSetHoldKey: {
                // Works on the frame last shown, not on one given in the event.
                auto key = track.keys.find(currentFrame);
                if (key != track.keys.end()) {
                    key->second.flags |= kAnimKeyHold;
                    break;
                }
                // Without a key at this frame one is made from the track's own value there, so
                // that the picture at this frame does not change. If the track has no value, no
                // key is added.
                char value[kAnimTextSize];
                bool atKey = false;
                int flags = 0;
                if (track.Evaluate(currentFrame, 0, value, &atKey, &flags))
                    track.keys.emplace(currentFrame, AnimationKey{flags | kAnimKeyHold, value});
                break;
            }
            case hxEvClearHoldKey: {
                auto key = track.keys.find(currentFrame);
                if (key != track.keys.end())
                    key->second.flags &= ~kAnimKeyHold;
                break;
            }
            default:
                break;
            }
        }
        // Left until after the loop, because erasing a track would break the iterators it walks
        // over.
        if (event->code == hxEvDeleteKeys || event->code == hxEvDeleteTime)
            RemoveEmptyTracks();
        // One notice for the whole edit, however many tracks it touched.
        PostAnimationChanged();
        break;
    }
    case hxEvSetRanges: {
        auto* ranges = static_cast<hxSetRangesEvent*>(event);
        workingStart = ranges->workingStart;
        workingEnd = ranges->workingEnd;
        totalStart = ranges->totalStart;
        totalEnd = ranges->totalEnd;
        PostRanges();
        break;
    }
    case hxEvListKeys:
        ListKeys(event);
        break;
    case hxEvSelectKeys:
        SelectKeys(event);
        break;
    case hxEvMoveSelectedKeys:
        MoveSelectedKeys(static_cast<hxIntEvent*>(event)->value);
        break;
    default:
        break;
    }
    return 0;
}

void AnimationContainer::RecordPropertyChange(hxEvent* event) {
    auto* change = static_cast<hxPropertyChangedEvent*>(event);
    // Takes a change just while recording is on, and not if a track caused it, which shows in the
    // applying mark or in the notify flag. Types outside 1 to 3 and changes without names are left
    // out.
    if (!g_pHxAnimationRegistry || !g_pHxAnimationRegistry->recordKeys || applying ||
        (change->setFlags & hxSetNotifyAlways) || change->type < 1 || change->type > 3 || !change->widget ||
        !change->property)
        return;
    std::string trackName = std::string(change->widget) + "|" + change->property;
    auto it = tracks.find(trackName);
    if (it == tracks.end()) {
        it = tracks.emplace(std::move(trackName), AnimationTrack()).first;
        it->second.propertyType = change->type;
        it->second.controllerType = kAnimLinear;
        // The old value becomes a key at frame 0, so that the property has somewhere to start
        // from: a change from 10 to 50 made at frame 30 gives the keys 0: 10 and 30: 50. Made at
        // frame 0, the change finds this key below and replaces its value.
        it->second.keys.emplace(0, AnimationKey{0, change->oldValue ? change->oldValue : ""});
    }
    const char* newText = change->newValue ? change->newValue : "";
    auto key = it->second.keys.find(currentFrame);
    if (key != it->second.keys.end()) {
        // Just the value is replaced, so a hold or a selection on the key survives.
        key->second.value = newText;
        return;
    }
    it->second.keys.emplace(currentFrame, AnimationKey{0, newText});
    PostAnimationChanged();
}

// Answers with one event for each key of the widget within the working range, both ends included.
// It goes track by track, so a frame keyed in two properties is listed twice.
void AnimationContainer::ListKeys(hxEvent* event) {
    std::string prefix = FieldText(static_cast<hxWidgetKeysEvent*>(event)->widget) + "|";
    // Collected first: a receiver of event 46 may edit the container.
    std::vector<std::pair<int, int>> listed;
    for (auto it = tracks.lower_bound(prefix); it != tracks.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        for (auto key = it->second.keys.lower_bound(workingStart);
             key != it->second.keys.end() && key->first <= workingEnd; ++key)
            listed.emplace_back(key->first, key->second.flags);
    for (const auto& [frame, flags] : listed) {
        hxKeyListedEvent keyEvent;
        keyEvent.code = hxEvKeyListed;
        keyEvent.frame = frame;
        keyEvent.flags = flags;
        Send(&keyEvent);
    }
}

// Touches the tracks of one widget; keys of others keep their selection. With toggle, the keys in
// the span flip and the rest stay. Without it the span becomes the whole selection: for 10 to 20,
// a key at 15 is selected and one at 5 loses its mark.
void AnimationContainer::SelectKeys(hxEvent* event) {
    auto* select = static_cast<hxSelectKeysEvent*>(event);
    std::string prefix = FieldText(select->widget) + "|";
    for (auto it = tracks.lower_bound(prefix); it != tracks.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        for (auto& [frame, key] : it->second.keys) {
            if (frame >= select->first && frame <= select->last)
                key.flags = select->toggle ? key.flags ^ kAnimKeySelected : key.flags | kAnimKeySelected;
            else if (!select->toggle)
                key.flags &= ~kAnimKeySelected;
        }
}

// Moves the selected keys of all tracks by one common distance, which keeps their spacing. The
// first pass shortens that distance until no selected key reaches an unselected neighbour, and the
// second one moves.
void AnimationContainer::MoveSelectedKeys(int delta) {
    for (const auto& entry : tracks) {
        const auto& keys = entry.second.keys;
        for (auto k = keys.begin(); k != keys.end(); ++k) {
            if (!(k->second.flags & kAnimKeySelected))
                continue;
            if (delta <= 0 && k != keys.begin()) {
                auto before = std::prev(k);
                // The key stops one frame short of its neighbour: from 10, with an unselected key
                // at 7, a move by -6 becomes -2 and ends at 8. A selected neighbour sets no limit,
                // as it moves along.
                if (!(before->second.flags & kAnimKeySelected))
                    delta = int(std::max<int64_t>(delta, int64_t(before->first) - k->first + 1));
            }
            auto after = std::next(k);
            // The same to the right: from 10, with an unselected key at 14, a move by 6 becomes 3.
            // The distance can shrink to 0 but not change its sign.
            if (delta >= 1 && after != keys.end() && !(after->second.flags & kAnimKeySelected))
                delta = int(std::min<int64_t>(delta, int64_t(after->first) - k->first - 1));
        }
    }
    for (auto& entry : tracks) {
        auto& keys = entry.second.keys;
        // Taken out first and put back after the walk, so that a key moved to the right is not met
        // again.
        std::vector<std::pair<int, AnimationKey>> moved;
        for (auto k = keys.begin(); k != keys.end();) {
            if (k->second.flags & kAnimKeySelected) {
                // A frame that would leave the int range stops at its limit.
                moved.emplace_back(Zestra::SaturateToInt(int64_t(k->first) + delta), std::move(k->second));
                k = keys.erase(k);
            } else {
                ++k;
            }
        }
        for (auto& key : moved)
            keys.emplace(key.first, std::move(key.second));
    }
    PostAnimationChanged();
}
