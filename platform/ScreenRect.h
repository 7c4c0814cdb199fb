#pragma once

namespace platform {

// A rectangle by its edges; right and bottom lie outside.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

} // namespace platform
