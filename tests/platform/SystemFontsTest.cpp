// System fonts: faces found for the families the data asks for, metrics at a pixel
// height, measuring and coverage drawing; the headless twin's exact boxes.
#include "platform/SystemFonts.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct Canvas {
    Canvas(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    platform::PixelTarget Target() { return {pixels.data(), width, height, width}; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    int Count(uint32_t value) const {
        int n = 0;
        for (uint32_t p : pixels)
            n += p == value;
        return n;
    }
    int width, height;
    std::vector<uint32_t> pixels;
};

TEST(SystemFonts, FamiliesOfTheDataFindAnInstalledFace) {
    platform::FreeTypeFontService service;
    for (const char* family : {"Arial Unicode MS", "Tahoma", "Arial", "Times New Roman", "no such family"}) {
        platform::FontRequest request;
        request.face = family;
        request.pixelHeight = 16;
        auto face = service.CreateFace(request);
        EXPECT_FALSE(face->FamilyName().empty()) << family;
        // A 16-pixel em: the ascent lies within it, the line is a little taller.
        EXPECT_GE(face->Ascent(), 11) << family;
        EXPECT_LE(face->Ascent(), 17) << family;
        EXPECT_GE(face->Height(), 16) << family;
        EXPECT_LE(face->Height(), 22) << family;
        EXPECT_EQ(face->TextWidth(""), 0);
        int one = face->TextWidth("W");
        EXPECT_GT(one, 4) << family;
        EXPECT_EQ(face->TextWidth("WW"), 2 * one) << family;
    }
}

// fontconfig's configuration is the process's: one service going away must not free it
// under another thread's match.
TEST(SystemFonts, ServicesOnSeveralThreadsComeAndGo) {
    auto work = [] {
        for (int i = 0; i < 20; ++i) {
            platform::FreeTypeFontService service;
            platform::FontRequest request;
            request.face = i % 2 ? "DejaVu Sans" : "Tahoma";
            request.pixelHeight = 12;
            EXPECT_FALSE(service.CreateFace(request)->FamilyName().empty());
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
}

TEST(SystemFonts, DrawsCoverageInTheTextColour) {
    platform::FreeTypeFontService service;
    platform::FontRequest request;
    request.face = "Tahoma";
    request.pixelHeight = 16;
    auto face = service.CreateFace(request);
    Canvas canvas(60, face->Height(), 0x00FFFFFF);
    face->DrawText("Hi\xE9", 0, 0, 0x000000, canvas.Target()); // é in Windows-1252
    EXPECT_GT(canvas.Count(0x00000000), 10); // solid stems
    int partial = 0;
    for (uint32_t p : canvas.pixels)
        partial += p != 0 && p != 0x00FFFFFF && (p & 0xFF) == ((p >> 8) & 0xFF); // grey levels
    EXPECT_GT(partial, 0);
    // Nothing above the ascent's top or left of x = 0 was asked for: drawing at an
    // offset outside the target touches nothing and does not crash.
    Canvas small(4, 4, 0x00FFFFFF);
    face->DrawText("Hi", -40, -40, 0, small.Target());
    EXPECT_EQ(small.Count(0x00FFFFFF), 16);

    request.bold = true;
    auto bold = service.CreateFace(request);
    EXPECT_GT(bold->TextWidth("Hello"), face->TextWidth("Hello"));
}

TEST(SystemFonts, HeadlessBoxes) {
    platform::HeadlessFontService service;
    platform::FontRequest request;
    request.pixelHeight = 8;
    request.underline = true;
    auto face = service.CreateFace(request);
    EXPECT_EQ(face->Ascent(), 8);
    EXPECT_EQ(face->Height(), 10);
    EXPECT_EQ(face->TextWidth("a b"), 15);
    Canvas canvas(16, 10, 0x00FFFFFF);
    face->DrawText("a b", 0, 0, 0x00000000, canvas.Target());
    EXPECT_EQ(canvas.At(0, 0), 0x00000000u);
    EXPECT_EQ(canvas.At(3, 7), 0x007F7F7Fu); // the half-covered last column
    EXPECT_EQ(canvas.At(5, 0), 0x00FFFFFFu); // the blank
    EXPECT_EQ(canvas.At(7, 8), 0x00000000u); // underline under the blank too
    EXPECT_EQ(canvas.At(15, 8), 0x00FFFFFFu);
}

TEST(SystemFonts, TheProcessServiceCanBeReplaced) {
    platform::HeadlessFontService headless;
    platform::SetFontService(&headless);
    EXPECT_EQ(platform::GetFontService().CreateFace({})->FamilyName(), "Headless Boxes");
    platform::SetFontService(nullptr);
    EXPECT_NE(platform::GetFontService().CreateFace({})->FamilyName(), "Headless Boxes");
}

} // namespace
