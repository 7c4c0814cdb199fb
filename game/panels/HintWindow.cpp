/*
 * Runs a box for one message on game time. ShowText stores the text and the time, starts the
 * slide-in and updates the widgets; Update and DismissOnPress compare that time with the clock and
 * call Close, which starts the slide-out. shownAt_ is the countdown, with 0 for none, while
 * visible_ stays true until the slide-out has ended. The map button's clock and earth animations
 * run apart from the message.
 */
#include "game/panels/HintWindow.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/LocTextEncoding.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/panels/PanelWidgets.h"

#include <cstdio>
#include <tinyxml.h>

namespace {

const char* const kLayout = "screen\\HintWindow\\layout.xml";
const char* const kSlideIn = "screen\\hintwindow\\hint_top.xml";
const char* const kSlideOut = "screen\\hintwindow\\hint_topb.xml";
const char* const kCentre = "screen\\hintwindow\\hint_center.xml";
const char* const kClockToEarth = "screen\\gamemenu\\animations\\clock_in_earth.xml";
const char* const kEarthLoop = "screen\\gamemenu\\animations\\earth_loop.xml";
const char* const kEarthToClock = "screen\\gamemenu\\animations\\earth_in_clock.xml";
const char* const kTaskLayout = "screen\\Task\\layout.xml";
const char* const kWho = "hint window";

const float kCloseAfter = 10.0f;
const float kPressAfter = 2.0f;

AnimationContainer* Animation(const char* path) {
    return g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(path) : nullptr;
}

bool IsEditor() { return g_pHxManager && g_pHxManager->EditorMode(); }

} // namespace

THintWindow::THintWindow() {
    callbacks_.Add("TutorialBackCallback", this, &THintWindow::Nothing);
    callbacks_.Add("OnHintMapClick", this, &THintWindow::OnHintMapClick);
    callbacks_.Add("OnTaskCloseClick", this, &THintWindow::OnTaskCloseClick);
}

// Changes the members only; callers follow it with Refresh to bring the widgets into line.
void THintWindow::Reset() {
    message_.clear();
    visible_ = false;
    shownAt_ = 0;
    mapOpen_ = false;
}

void THintWindow::LoadLayout() {
    Reset();
    if (g_pHxManager) {
        g_pHxManager->LoadLayout(kLayout, false);
        PutLayoutOnTop(kLayout);
    }
    Refresh();
}

void THintWindow::ShowText(const char* text) {
    visible_ = true;
    message_ = text ? text : "";
    shownAt_ = hxGetGameTime();
    // A slide-out under way halts; its end, which would hide the new message, never comes.
    if (AnimationContainer* out = Animation(kSlideOut))
        out->Stop();
    PlayWorkingRange(kSlideIn, false, nullptr);
    Refresh();
}

void THintWindow::Refresh() {
    if (hxWidget* text = PanelWidget("hint_text", kWho)) {
        text->SetPropertyByName("Visible", visible_ ? "1" : "0", 0);
        text->SetPropertyByName("Text", message_.c_str(), 0);
    }
    if (hxWidget* top = PanelWidget("hint_top", kWho))
        top->SetPropertyByName("Visible", visible_ ? "1" : "0", 0);
}

void THintWindow::Update() {
    // The comparison is strict: a message shown at 30 closes at the first update past 40. The zero
    // test keeps a message already closing from being closed again.
    if (!IsEditor() && shownAt_ != 0 && hxGetGameTime() > shownAt_ + kCloseAfter)
        Close();
}

void THintWindow::DismissOnPress() {
    if (shownAt_ != 0 && hxGetGameTime() > shownAt_ + kPressAfter)
        Close();
}

void THintWindow::Close() {
    // The slide-out hides the widgets itself; the text stays in "hint_text".
    PlayWorkingRange(kSlideOut, false, hxMakeFunctor(this, &THintWindow::OnSlideOutDone));
    // Ends the countdown at once, so Update does not restart the slide-out at the next update.
    // visible_ waits for the end callback, so a game saved meanwhile still records the box as
    // visible.
    shownAt_ = 0;
}

void THintWindow::OnSlideOutDone(void*) { visible_ = false; }

void THintWindow::OnHintMapClick(void*) {
    // The flag flips first, so below it names the state being entered. Opening chains two
    // animations, the loop starting from the end callback of the first; closing stops the loop
    // before the way back plays.
    mapOpen_ = !mapOpen_;
    if (!mapOpen_) {
        if (AnimationContainer* loop = Animation(kEarthLoop))
            loop->Stop();
        PlayWorkingRange(kEarthToClock, false, nullptr);
    } else {
        PlayWorkingRange(kClockToEarth, false, hxMakeFunctor(this, &THintWindow::OnEarthShown));
    }
}

void THintWindow::OnEarthShown(void*) { PlayWorkingRange(kEarthLoop, true, nullptr); }

void THintWindow::OnTaskCloseClick(void*) {
    if (g_pHxManager)
        g_pHxManager->UnloadLayout(kTaskLayout);
}

void THintWindow::SaveState(TiXmlElement* parent) {
    if (!parent)
        return;
    TiXmlElement element("HintWindow");
    element.SetAttribute("version", 1);
    element.SetAttribute("bHintBoxVisible", visible_ ? "1" : "0");
    element.SetAttribute("HintBoxText", LocToUtf8(message_));
    char age[64];
    // Stored relative to now, so it is zero or negative: shown at 50 and saved at 53 gives
    // -3.000000. Without a countdown it is 0.
    std::snprintf(age, sizeof age, "%f", shownAt_ != 0 ? double(shownAt_ - hxGetGameTime()) : 0.0);
    element.SetAttribute("HintBoxTime", age);
    const struct {
        const char* path;
        const char* name;
    } animations[] = {{kCentre, "HintBoxAnim"}, {kSlideIn, "HintBoxTopAnim"}, {kSlideOut, "HintBoxTopBAnim"}};
    for (const auto& saved : animations)
        if (AnimationContainer* animation = Animation(saved.path))
            animation->SaveState(saved.name, &element);
    // TinyXML inserts a copy, so the local element may end with this function.
    parent->InsertEndChild(element);
}

void THintWindow::LoadState(TiXmlElement*) {
    // The element and its version are accepted as they are (or missing): a saved message
    // is never shown again.
    Reset();
    Refresh();
}
