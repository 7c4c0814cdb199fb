#pragma once
// The headless application with system fonts that draw exact boxes, and solid images.
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/SystemFonts.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct BoxFonts {
    BoxFonts() { platform::SetFontService(&boxes); }
    ~BoxFonts() { platform::SetFontService(nullptr); }
    platform::HeadlessFontService boxes;
};

struct ControlsFixture : testing::Test {
    BoxFonts fonts;
    testing_support::UiHarness ui{320, 240};

    std::unique_ptr<Zestra::MemoryImage> Solid(int w, int h, uint32_t argb) {
        auto image = std::make_unique<Zestra::MemoryImage>(&ui.App());
        std::vector<uint32_t> pixels(size_t(w) * size_t(h), argb);
        image->SetBits(pixels.data(), w, h, true);
        return image;
    }
    // The screen pixel is the colour, give or take the blits' rounding of a channel.
    bool Near(int x, int y, uint32_t argb) {
        uint32_t p = ui.Pixel(x, y);
        for (int shift = 0; shift < 32; shift += 8) {
            int d = int((p >> shift) & 0xFF) - int((argb >> shift) & 0xFF);
            if (d < -2 || d > 2)
                return false;
        }
        return true;
    }
    // Channels of a screen pixel.
    int Red(int x, int y) { return int((ui.Pixel(x, y) >> 16) & 0xFF); }
    int Blue(int x, int y) { return int(ui.Pixel(x, y) & 0xFF); }
};
