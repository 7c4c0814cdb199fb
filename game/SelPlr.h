#pragma once
// The player selection dialog.
class TSelPlr {
public:
    void Show() {}
    bool IsShown() const { return false; }
};
