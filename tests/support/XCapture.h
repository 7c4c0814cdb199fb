#pragma once
// The picture of a real X window, taken with xwd (tests run under xvfb-run).
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Capture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xFFRRGGBB
};

// The client area of the window with this title; false when xwd cannot take it.
bool CaptureWindow(const std::string& title, Capture& out);

} // namespace testing_support
