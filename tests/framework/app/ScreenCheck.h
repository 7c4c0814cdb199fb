#pragma once
// A backdrop over the whole screen and a check of how a presented picture shows a
// rectangle on it (a dialog): the pixels inside and outside that are off the backdrop.
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

class Backdrop : public Zestra::Widget {
public:
    static constexpr uint32_t kColor = 0xFF2A4C6E;
    Backdrop(int width, int height) { SetBoundsXYWH(0, 0, width, height); }
    void Paint(Zestra::Graphics& g) override {
        g.SetColor(Zestra::Color(0x2A, 0x4C, 0x6E, 255));
        g.FillRect(0, 0, width, height);
    }
};

struct RectPixels {
    size_t inside = 0, insideOff = 0, outsideOff = 0;
    // Most of the rectangle drawn over the backdrop, nothing else.
    bool Shown() const { return inside > 0 && insideOff * 2 > inside && outsideOff == 0; }
    bool Gone() const { return insideOff == 0 && outsideOff == 0; }
};

// frame: 0x..RRGGBB words, width x height; a channel within 8 of the backdrop counts as it
// (the 3D road rounds a little differently).
inline RectPixels CountOffBackdrop(const std::vector<uint32_t>& frame, int width, int height, int rx, int ry, int rw,
                                   int rh) {
    RectPixels c;
    if (frame.size() < size_t(width) * size_t(height))
        return RectPixels{0, 0, 1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t v = frame[size_t(y) * size_t(width) + size_t(x)];
            bool off = false;
            for (int s = 0; s < 24; s += 8)
                off = off || std::abs(int((v >> s) & 0xFF) - int((Backdrop::kColor >> s) & 0xFF)) > 8;
            bool in = x >= rx && y >= ry && x < rx + rw && y < ry + rh;
            c.inside += in;
            c.insideOff += in && off;
            c.outsideOff += !in && off;
        }
    return c;
}
