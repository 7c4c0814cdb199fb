#pragma once
// The window a hidden-object scene opens when its list is complete: up to four pictures
// of the found items and an OK button that closes it and runs the scene's continuation
// (the reward item and task).
#include "engine/ui/hxRegisterCallback.h"

#include <memory>
#include <string>
#include <vector>

class THOFoundWindow {
public:
    THOFoundWindow();
    THOFoundWindow(const THOFoundWindow&) = delete;
    THOFoundWindow& operator=(const THOFoundWindow&) = delete;

    // Opens the window with the pictures of the named item widgets (the first four). The
    // window takes the continuation (null for none). A continuation still waiting from an
    // earlier Show runs first, so no reward is lost.
    void Show(ThxFunctorBase* continuation, const std::vector<std::string>& itemWidgets);
    bool IsOpen() const { return open_; }
    // "SOF_OK": closes the window, runs the continuation once and raises the inventory.
    void OnOk(void* sender);

private:
    void OnMouseEnter(void* sender);
    void OnMouseLeave(void* sender);

    bool open_ = false;
    std::unique_ptr<ThxFunctorBase> continuation_;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
