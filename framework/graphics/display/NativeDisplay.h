#pragma once
// The pixel format of the display that software images convert to. The display device
// derives from it and fills it at set-up; it is all zero until then.
#include <cstdint>

namespace Zestra {

class NativeDisplay {
public:
    virtual ~NativeDisplay() = default;

    // Fills the format of a 32-bit display with 8-bit channels at 16, 8 and 0.
    void SetFormat32() {
        bitsPerPixel = 32;
        redMask = 0x00FF0000, greenMask = 0x0000FF00, blueMask = 0x000000FF;
        redBits = greenBits = blueBits = 8;
        redShift = 16, greenShift = 8, blueShift = 0;
    }
    // The channels SetFormat32 gives: red, green and blue as 8 bits at 16, 8 and 0.
    bool HasRgb888Channels() const {
        return redMask == 0x00FF0000 && greenMask == 0x0000FF00 && blueMask == 0x000000FF && redBits == 8 &&
               greenBits == 8 && blueBits == 8 && redShift == 16 && greenShift == 8 && blueShift == 0;
    }

    int bitsPerPixel = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    int redBits = 0, greenBits = 0, blueBits = 0;
    int redShift = 0, greenShift = 0, blueShift = 0;
};

} // namespace Zestra
