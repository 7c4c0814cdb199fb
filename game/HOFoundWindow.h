#pragma once
// The window that shows the reward of a completed hidden-object search.
class THOFoundWindow {
public:
    bool IsOpen() const { return false; }
    // Closes the window as its OK button does, granting the reward.
    void OnOk(void* /*sender*/) {}
};
