#pragma once
// The hint window of the bottom panel.
class THintWindow {
public:
    void Update() {}
    // A press closes a hint message shown for more than 2 seconds.
    void DismissOnPress() {}
};
