/*
 * Checks what the base Image does without pixel storage: working out animation timing, building
 * outlines and spans from fills, and copying. FillRecorder overrides only FillRect, so whatever
 * the base class draws through it appears as a list of rectangles.
 */
#include "framework/graphics/Image.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using Zestra::Color;
using Zestra::Image;
using Zestra::ImageAnimInfo;
using Zestra::IntRect;

TEST(ImageAnimInfo, Compute) {
    struct Case {
        const char* what;
        int kind, frameDelay, cels, begin, end;
        std::vector<int> mapIn, delaysIn;
        int frameCount, totalTime;
        std::vector<int> map, delays;
    } cases[] = {
        {"ping-pong of 4", ImageAnimInfo::PingPong, 10, 4, 0, 0, {}, {}, 6, 60, {0, 1, 2, 3, 2, 1}, {}},
        {"ping-pong of 1 builds no map", ImageAnimInfo::PingPong, 10, 1, 0, 0, {}, {}, 1, 10, {}, {}},
        {"end delay fills a delay per frame", ImageAnimInfo::Loop, 5, 3, 0, 20, {}, {}, 3, 30, {}, {5, 5, 20}},
        {"begin delay, delay 0 becomes 1", ImageAnimInfo::Once, 0, 2, 7, 0, {}, {}, 2, 8, {}, {7, 1}},
        {"frame map sets the count", ImageAnimInfo::Loop, 2, 4, 0, 0, {3, 0}, {}, 2, 4, {3, 0}, {}},
        {"delays cut to the count", ImageAnimInfo::Loop, 3, 2, 0, 0, {}, {4, 0, 9}, 2, 7, {}, {4, 3}},
        {"no cels counts as one", ImageAnimInfo::Once, 4, 0, 0, 0, {}, {}, 1, 4, {}, {}},
        {"a total past the int range saturates", ImageAnimInfo::Loop, INT_MAX, 3, 0, 0, {}, {}, 3, INT_MAX, {}, {}},
        {"so do summed delays", ImageAnimInfo::Loop, 1, 2, 0, 0, {}, {INT_MAX, INT_MAX}, 2, INT_MAX, {}, {INT_MAX, INT_MAX}},
    };
    // Ping-pong over 4 cels plays 2 x 4 - 2 = 6 frames, 60 in total at 10 each. An end delay
    // replaces the last frame's own, 5 + 5 + 20 = 30. A 0 in the delay list takes the general
    // delay, so {4, 0, 9} cut to two frames becomes {4, 3} and totals 7.
    for (const Case& c : cases) {
        ImageAnimInfo info;
        info.kind = c.kind;
        info.frameDelay = c.frameDelay;
        info.frameMap = c.mapIn;
        info.perFrameDelays = c.delaysIn;
        // Compute reads the map and delays already in the object and rewrites them, so they must
        // be set first.
        info.Compute(c.cels, c.begin, c.end);
        EXPECT_EQ(info.frameCount, c.frameCount) << c.what;
        EXPECT_EQ(info.totalTime, c.totalTime) << c.what;
        EXPECT_EQ(info.frameMap, c.map) << c.what;
        EXPECT_EQ(info.perFrameDelays, c.delays) << c.what;
    }
}

namespace {

// Records the fills that the base class's own operations make.
class FillRecorder : public Image {
public:
    void FillRect(const IntRect& rect, const Color&, int) override { fills.push_back(rect); }
    std::vector<IntRect> fills;
};

} // namespace

TEST(Image, OutlineAndSpansAreMadeOfFills) {
    FillRecorder image;
    // Top and bottom are w + 1 = 5 wide at rows 3 and 8; the sides start one row lower and are h -
    // 1 = 4 high. No corner is filled twice, which would show with a translucent colour.
    image.DrawRect(IntRect(2, 3, 4, 5), Color::White, 0);
    std::vector<IntRect> outline = {{2, 3, 5, 1}, {2, 8, 5, 1}, {2, 4, 1, 4}, {6, 4, 1, 4}};
    EXPECT_EQ(image.fills, outline);

    image.fills.clear();
    // With no size, the same pixel is filled twice and the sides get height -1, so a FillRect
    // override has to cope with negative heights.
    image.DrawRect(IntRect(1, 1, 0, 0), Color::White, 0);
    std::vector<IntRect> dot = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, -1}, {1, 2, 1, -1}};
    EXPECT_EQ(image.fills, dot);

    image.fills.clear();
    // A span is row, start column, width: {4, 1, 3} becomes the fill 1,4 3x1.
    Zestra::Span spans[] = {{4, 1, 3}, {5, 0, 2}};
    image.FillSpans(spans, 2, Color::White, 0);
    std::vector<IntRect> rows = {{1, 4, 3, 1}, {0, 5, 2, 1}};
    EXPECT_EQ(image.fills, rows);
}

TEST(Image, CopyKeepsCelsAndOwnsItsAnimation) {
    Image image;
    image.width = 8;
    image.height = 4;
    image.celRows = 2;
    image.celColumns = 3;
    image.filePath = "ui\\door.png";
    image.drawn = true;
    image.animInfo = std::make_unique<ImageAnimInfo>();
    image.animInfo->frameMap = {0, 1};

    // Size, cels and animation carry over, but the path and the drawn mark start afresh, and the
    // animation is a separate object.
    Image copy(image);
    EXPECT_EQ(copy.GetWidth(), 8);
    EXPECT_EQ(copy.GetHeight(), 4);
    EXPECT_EQ(copy.celRows, 2);
    EXPECT_EQ(copy.celColumns, 3);
    EXPECT_TRUE(copy.filePath.empty());
    EXPECT_FALSE(copy.drawn);
    ASSERT_TRUE(copy.animInfo);
    EXPECT_NE(copy.animInfo.get(), image.animInfo.get());
    EXPECT_EQ(copy.animInfo->frameMap, image.animInfo->frameMap);

    Image other;
    other.CopyAnimationFrom(image);
    EXPECT_EQ(other.celColumns, 3);
    ASSERT_TRUE(other.animInfo);
    EXPECT_NE(other.animInfo.get(), image.animInfo.get());
    Image plain;
    // Copying from an image without animation removes the one held and sets the cel counts back,
    // instead of keeping the old values.
    other.CopyAnimationFrom(plain);
    EXPECT_FALSE(other.animInfo);
    EXPECT_EQ(other.celRows, 1);
}
