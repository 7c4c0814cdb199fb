// A window shown a picture that changed in a few places is written only there, and ends
// up showing exactly what a window shown the whole picture shows.
#include "platform/DisplayService.h"
#include "platform/Random.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Layout {
    const char* what;
    PixelFormat format;
    int width, height;        // the picture
    ScreenRect source, dest;  // as presented
    int windowWidth, windowHeight;
};

// A picture of w x h pixels of the format, its rows padded as surfaces pad them.
struct Picture {
    Picture(const PixelFormat& f, int w, int h) : format(f), width(w), height(h) {
        bytes = f.bitsPerPixel / 8;
        pitch = (w * bytes + 7) & ~3;
        pixels.assign(size_t(pitch) * size_t(h), 0);
    }
    void Fill(int x, int y, int w, int h, uint32_t value) {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                std::memcpy(&pixels[size_t(row) * size_t(pitch) + size_t(col * bytes)], &value, size_t(bytes));
    }
    PixelFormat format;
    int width, height, bytes, pitch;
    std::vector<uint8_t> pixels;
};

bool Show(HeadlessPresenter& window, const Picture& p, const Layout& l) {
    return window.Present(p.pixels.data(), p.pitch, p.width, p.height, p.format, l.source, l.dest);
}

// One to three small changes anywhere (round 3 at the right edge, round 4 at the top, round
// 5 whole rows to the right); the rectangle around them.
std::vector<ScreenRect> ChangeSomePlaces(Picture& picture, const Layout& l, int round) {
    std::vector<ScreenRect> changed;
    for (int n = 1 + Rand() % 3; n > 0; --n) {
        const int w = 1 + Rand() % 9, h = round == 5 ? 1 : 1 + Rand() % 7;
        const int x = round == 3 ? l.width - w : Rand() % (l.width - w + 1);
        const int y = round == 4 ? 0 : Rand() % (l.height - h + 1);
        const int filled = round == 5 ? l.width - x : w;
        picture.Fill(x, y, filled, h, uint32_t(Rand()) * 2654435761u);
        changed.push_back(ScreenRect{x, y, x + filled, y + h});
    }
    return changed;
}

int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

} // namespace

TEST(Presenting, AChangedPartShowsAsTheWholePictureWouldShowIt) {
    const Layout layouts[] = {
        {"unscaled", PixelFormat::Rgb32(), 64, 48, {0, 0, 64, 48}, {0, 0, 64, 48}, 64, 48},
        {"scaled up, uneven", PixelFormat::Rgb32(), 64, 48, {0, 0, 64, 48}, {0, 0, 80, 64}, 80, 64},
        {"scaled down into bars", PixelFormat::Rgb32(), 64, 48, {0, 0, 64, 48}, {5, 3, 52, 43}, 60, 46},
        {"565, part of the picture", PixelFormat::Rgb565(), 64, 48, {4, 2, 60, 44}, {0, 0, 71, 53}, 71, 53},
        {"555, beyond the window", PixelFormat::Rgb555(), 64, 48, {0, 0, 64, 48}, {-7, -5, 90, 70}, 75, 55},
    };
    Srand(7);
    for (const Layout& l : layouts) {
        Picture picture(l.format, l.width, l.height);
        picture.Fill(0, 0, l.width, l.height, 0x1234);
        HeadlessPresenter partial(l.windowWidth, l.windowHeight);
        ASSERT_TRUE(Show(partial, picture, l)) << l.what;
        for (int round = 0; round < 40; ++round) {
            ChangeSomePlaces(picture, l, round);
            ASSERT_TRUE(Show(partial, picture, l));
            HeadlessPresenter whole(l.windowWidth, l.windowHeight);
            ASSERT_TRUE(Show(whole, picture, l));
            ASSERT_EQ(Differing(partial.frame, whole.frame), 0) << l.what << ", round " << round;
        }
    }
}

TEST(Presenting, AnUnchangedPictureLeavesTheWindowAloneUntilItLosesWhatItShowed) {
    const Layout l{"scaled", PixelFormat::Rgb32(), 32, 24, {0, 0, 32, 24}, {4, 0, 44, 30}, 48, 30};
    Picture picture(l.format, l.width, l.height);
    picture.Fill(0, 0, 32, 24, 0x00406080);
    HeadlessPresenter window(l.windowWidth, l.windowHeight);
    ASSERT_TRUE(Show(window, picture, l));
    const std::vector<uint32_t> first = window.frame;
    // Whatever the window shows now stays until the picture changes where it lands...
    std::fill(window.frame.begin(), window.frame.end(), 0xFFFFFFFFu);
    ASSERT_TRUE(Show(window, picture, l));
    EXPECT_EQ(Differing(window.frame, std::vector<uint32_t>(first.size(), 0xFFFFFFFFu)), 0);
    EXPECT_EQ(window.presents, 2);
    // ...or the window says it lost it: then all of it is shown again, bars included.
    window.Invalidate();
    ASSERT_TRUE(Show(window, picture, l));
    EXPECT_EQ(Differing(window.frame, first), 0);
    // Another destination is another picture of the window.
    const Layout moved{"moved", l.format, 32, 24, {0, 0, 32, 24}, {0, 0, 48, 30}, 48, 30};
    ASSERT_TRUE(Show(window, picture, moved));
    HeadlessPresenter whole(l.windowWidth, l.windowHeight);
    ASSERT_TRUE(Show(whole, picture, moved));
    EXPECT_EQ(Differing(window.frame, whole.frame), 0);
}

TEST(Presenting, APictureChangingWhollyIsShownWholeUntilItCalms) {
    const Layout l{"scaled", PixelFormat::Rgb32(), 32, 24, {0, 0, 32, 24}, {0, 0, 40, 30}, 40, 30};
    Picture a(l.format, l.width, l.height), b(l.format, l.width, l.height);
    a.Fill(0, 0, 32, 24, 0x00102030);
    b.Fill(0, 0, 32, 24, 0x00A0B0C0);
    HeadlessPresenter window(l.windowWidth, l.windowHeight);
    // A video's frames: every present shows its whole picture, compared or not.
    for (int n = 0; n < 3 * ShownPicture::kWholeRun; ++n) {
        Picture& p = n % 2 ? b : a;
        if (n % 7 == 0)
            p.Fill(n % 32, 0, 1, 24, uint32_t(n) * 0x010203u);
        std::fill(window.frame.begin(), window.frame.end(), 0xFFFFFFFFu);
        ASSERT_TRUE(Show(window, p, l));
        HeadlessPresenter whole(l.windowWidth, l.windowHeight);
        ASSERT_TRUE(Show(whole, p, l));
        ASSERT_EQ(Differing(window.frame, whole.frame), 0) << "present " << n;
    }
    // Once it is still, presents go back to leaving the window alone.
    for (int n = 0; n <= ShownPicture::kWholeRun; ++n)
        ASSERT_TRUE(Show(window, b, l));
    std::fill(window.frame.begin(), window.frame.end(), 0xFFFFFFFFu);
    ASSERT_TRUE(Show(window, b, l));
    EXPECT_EQ(Differing(window.frame, std::vector<uint32_t>(window.frame.size(), 0xFFFFFFFFu)), 0);
}

// Told where the picture changed (a few places, each on its own), the window looks only
// there: what it shows is what a window shown the whole picture shows, and a change
// outside the hint stays unseen.
TEST(Presenting, AHintedPresentLooksOnlyWhereTheHintSays) {
    const Layout layouts[] = {
        {"unscaled", PixelFormat::Rgb32(), 64, 48, {0, 0, 64, 48}, {0, 0, 64, 48}, 64, 48},
        {"scaled up, uneven", PixelFormat::Rgb32(), 64, 48, {0, 0, 64, 48}, {0, 0, 80, 64}, 80, 64},
        {"565, part of the picture", PixelFormat::Rgb565(), 64, 48, {4, 2, 60, 44}, {0, 0, 71, 53}, 71, 53},
    };
    Srand(11);
    for (const Layout& l : layouts) {
        Picture picture(l.format, l.width, l.height);
        picture.Fill(0, 0, l.width, l.height, 0x1234);
        HeadlessPresenter hinted(l.windowWidth, l.windowHeight);
        ASSERT_TRUE(Show(hinted, picture, l)) << l.what;
        for (int round = 0; round < 30; ++round) {
            hinted.HintChanged(ChangeSomePlaces(picture, l, round));
            ASSERT_TRUE(Show(hinted, picture, l));
            HeadlessPresenter whole(l.windowWidth, l.windowHeight);
            ASSERT_TRUE(Show(whole, picture, l));
            ASSERT_EQ(Differing(hinted.frame, whole.frame), 0) << l.what << ", round " << round;
        }
        // A change the hint leaves out is not looked for; the next unhinted present finds it.
        const std::vector<uint32_t> before = hinted.frame;
        picture.Fill(10, 10, 4, 4, 0xABCDEF);
        hinted.HintChanged({ScreenRect{40, 30, 44, 34}});
        ASSERT_TRUE(Show(hinted, picture, l));
        EXPECT_EQ(Differing(hinted.frame, before), 0) << l.what;
        ASSERT_TRUE(Show(hinted, picture, l));
        HeadlessPresenter whole(l.windowWidth, l.windowHeight);
        ASSERT_TRUE(Show(whole, picture, l));
        EXPECT_EQ(Differing(hinted.frame, whole.frame), 0) << l.what;
    }
}
