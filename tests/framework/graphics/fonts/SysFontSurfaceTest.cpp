// System-font text written onto a surface image lies one pixel lower than in memory.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "platform/SystemFonts.h"
#include "tests/framework/graphics/display/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Zestra::Color;
using Zestra::IntRect;

// Routes system-font lookups to the headless box font for as long as the object lives. Each test
// declares it first, so it is destroyed last, after the fonts and images that may still use the
// service, and the destructor unsets the pointer before boxes itself goes away.
struct BoxFonts {
    BoxFonts() { platform::SetFontService(&boxes); }
    ~BoxFonts() { platform::SetFontService(nullptr); }
    platform::HeadlessFontService boxes;
};

TEST(SysFontOnASurface, TextLiesOnePixelLowerThanInMemory) {
    BoxFonts fonts;
    DisplayApp app(48, 24, platform::PixelFormat::Rgb32());
    Zestra::SysFont font(&app, "Tahoma", 6, 0);
    std::vector<uint32_t> black(48 * 24, 0xFF000000);
    std::unique_ptr<Zestra::DDImage> surface(MakeSurfaceImage(app.Display(), 48, 24, black));
    Zestra::MemoryImage memory(&app);
    memory.SetBits(black.data(), 48, 24, true);

    // Both targets get the same calls, so any difference comes from the kind of image. With an
    // ascent of 8, the text top in memory is row 2 + 10 - 8 = 4 and its first column is 3 + 1 = 4,
    // the column probed below.
    for (Zestra::Image* target : {static_cast<Zestra::Image*>(surface.get()), static_cast<Zestra::Image*>(&memory)}) {
        Zestra::Graphics g(target);
        g.Translate(3, 2);
        font.DrawString(&g, 1, 10, "AB", Color(255, 255, 255), IntRect(0, 0, 48, 24));
    }
    // This has to come before GetBits, which asks the surface for a pixel array.
    EXPECT_EQ(surface->PeekBits(), nullptr); // the surface alone holds the text
    const uint32_t* s = surface->GetBits();
    const uint32_t* m = memory.GetBits();
    // Alpha is masked off because the black background is already opaque; -1 means no row has any
    // colour.
    auto firstRow = [](const uint32_t* p) {
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x)
                if ((p[y * 48 + x] & 0xFFFFFF) != 0)
                    return y;
        return -1;
    };
    // Rules out a blank memory image, whose -1 + 1 would match a surface with text in row 0.
    ASSERT_GE(firstRow(m), 0);
    EXPECT_EQ(firstRow(s), firstRow(m) + 1);
    // A fully covered pixel is the text colour in both.
    const int y = firstRow(m) + 2;
    EXPECT_EQ(m[y * 48 + 4], 0xFFFFFFFFu);
    EXPECT_EQ(s[(y + 1) * 48 + 4], 0xFFFFFFFFu);
}

TEST(SysFontOnASurface, AClipThatExcludesTheTextChangesNoPixel) {
    BoxFonts fonts;
    DisplayApp app(48, 24, platform::PixelFormat::Rgb565());
    Zestra::SysFont font(&app, "Tahoma", 6, 0);
    std::unique_ptr<Zestra::DDImage> surface(
        MakeSurfaceImage(app.Display(), 48, 24, std::vector<uint32_t>(48 * 24, 0xFF000000)));
    Zestra::Graphics g(surface.get());
    // The clip spans columns 30 to 39, while the box for "A" starts at column 1 and is 4 wide, so
    // no part of it may land.
    g.SetClipRect(IntRect(30, 0, 10, 24));
    font.DrawString(&g, 1, 10, "A", Color(255, 255, 255), IntRect(0, 0, 48, 24));
    const uint32_t* s = surface->GetBits();
    for (int i = 0; i < 48 * 24; ++i)
        ASSERT_EQ(s[i], 0xFF000000u) << i;
}

} // namespace
