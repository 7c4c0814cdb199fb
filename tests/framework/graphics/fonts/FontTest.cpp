/*
 * Checks the base font through two small subclasses: one sets the metrics and has a width rule of
 * its own, the other overrides only the copy, so the base defaults show. Character widths are
 * expected to come out of the overridden StringWidth, descent and line spacing out of the fields.
 */
#include "framework/graphics/fonts/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A font that measures every character as 7 pixels except 'V' and 'A' (9) and lacks '#'.
class MeasuringFont : public Zestra::Font {
public:
    MeasuringFont(int asc, int h, int offset) {
        ascent = asc;
        height = h;
        lineSpacingOffset = offset;
    }
    int StringWidth(const std::string& text) const override {
        int w = 0;
        for (char c : text)
            w += c == '#' ? 0 : (c == 'V' || c == 'A') ? 9 : 7;
        return w;
    }
    Zestra::Font* Duplicate() const override { return new MeasuringFont(*this); }
};

class BareFont : public Zestra::Font {
public:
    Zestra::Font* Duplicate() const override { return new BareFont(*this); }
};

} // namespace

TEST(Font, MetricsFollowTheFourFields) {
    // The descent is height less ascent, 16 - 12 = 4, and the line spacing adds the offset, 16 - 2
    // = 14.
    MeasuringFont font(12, 16, -2);
    EXPECT_EQ(font.GetAscent(), 12);
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetDescent(), 4);
    EXPECT_EQ(font.GetHeight(), 16);
    EXPECT_EQ(font.GetLineSpacing(), 14);

    // An ascent above the height gives a negative descent, 8 - 10, which is not raised to 0.
    MeasuringFont squat(10, 8, 0);
    EXPECT_EQ(squat.GetDescent(), -2);
}

TEST(Font, CharacterWidthsComeFromStringWidth) {
    MeasuringFont font(12, 16, 0);
    EXPECT_EQ(font.CharWidth('x'), 7);
    EXPECT_EQ(font.CharWidth('#'), 0);
    // Without kerning the previous character does not matter.
    EXPECT_EQ(font.CharWidthKern('A', 'V'), font.CharWidth('A'));

    BareFont bare;
    EXPECT_EQ(bare.StringWidth("hello"), 0);
    EXPECT_EQ(bare.CharWidth('h'), 0);
    EXPECT_EQ(bare.GetLineSpacing(), 0);
}

TEST(Font, DuplicateIsAnIndependentCopy) {
    MeasuringFont font(12, 16, 3);
    std::unique_ptr<Zestra::Font> copy(font.Duplicate());
    font.height = 20;
    EXPECT_EQ(copy->GetHeight(), 16);
    EXPECT_EQ(copy->GetLineSpacing(), 19);
}
