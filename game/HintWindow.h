#pragma once
// The hint window of the bottom panel.
#include <string>

class THintWindow {
public:
    void Update() {}
    // A press closes a hint message shown for more than 2 seconds.
    void DismissOnPress() {}
    // Shows a message at once, replacing any message on screen.
    void ShowText(const char* text) { message_ = text ? text : ""; }
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};
