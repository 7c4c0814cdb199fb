#pragma once
// The message box at the top of the play area: one line of text (a hint, a comment, a
// line of the story) that slides in, closes by itself after 10 seconds of game time or at
// a press once it has been up for 2 seconds, and the game menu's map and task callbacks.
// Callers pass text already localised.
#include "engine/ui/hxRegisterCallback.h"

#include <string>

class TiXmlElement;

class THintWindow {
public:
    THintWindow();
    virtual ~THintWindow() = default;
    THintWindow(const THintWindow&) = delete;
    THintWindow& operator=(const THintWindow&) = delete;

    // Every scene's entry: the window's layout, with no message up.
    void LoadLayout();
    // Shows a message at once, replacing any message on screen (there is no queue).
    void ShowText(const char* text);
    // Once per game update: a message up for 10 seconds closes.
    virtual void Update();
    // A mouse press closes a message that has been up for more than 2 seconds.
    void DismissOnPress();
    // Slides the message out.
    void Close();
    // The element "HintWindow" under a scene's state element. A loaded message is never
    // shown again: loading resets the window.
    void SaveState(TiXmlElement* parent);
    void LoadState(TiXmlElement* parent);

    // "OnHintMapClick": the game menu's clock turns into the map and back.
    void OnHintMapClick(void* sender);
    // "OnTaskCloseClick": the task layout goes.
    void OnTaskCloseClick(void* sender);

    const std::string& Message() const { return message_; }
    // Game time the message was shown at; 0 while none is on its way up.
    float ShownAt() const { return shownAt_; }
    bool IsVisible() const { return visible_; }
    bool IsMapOpen() const { return mapOpen_; }

private:
    void Refresh();
    void Reset();
    void OnSlideOutDone(void* sender);
    void OnEarthShown(void* sender);
    void Nothing(void*) {}

    bool visible_ = false;
    bool mapOpen_ = false;
    std::string message_;
    float shownAt_ = 0;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
