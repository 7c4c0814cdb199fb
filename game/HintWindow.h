#pragma once
// The hint window of the bottom panel.
#include <string>

class THintWindow {
public:
    void Update() {}
    // A press closes a hint message shown for more than 2 seconds.
    void DismissOnPress() {}
    // Shows a message at once, replacing any message on screen.
    void ShowText(const char* text);
    // The current message, and the game time it was shown at (0: none on its way up).
    const std::string& Message() const { return message_; }
    float ShownAt() const { return shownAt_; }

private:
    std::string message_;
    float shownAt_ = 0;
};
