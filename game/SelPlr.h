#pragma once
// The player selection dialog.
class TSelPlr {
public:
    bool IsShown() const { return false; }
};
