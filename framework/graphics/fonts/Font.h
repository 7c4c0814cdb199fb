#pragma once
// The abstract font through which text is measured and drawn. Concrete fonts set the
// four metrics and override the measuring and drawing; callers own their fonts and copy
// them with Duplicate.
#include "framework/graphics/Color.h"

#include <string>

namespace Zestra {

class Graphics;

class Font {
public:
    Font() = default;
    virtual ~Font() = default;

    int GetAscent() const { return ascent; }
    int GetAscentPadding() const { return ascentPadding; }
    // May be negative when the height is smaller than the ascent.
    int GetDescent() const { return height - ascent; }
    int GetHeight() const { return height; }
    int GetLineSpacingOffset() const { return lineSpacingOffset; }
    // Distance between the baselines of two lines.
    int GetLineSpacing() const { return height + lineSpacingOffset; }

    virtual int StringWidth(const std::string& text) const;
    virtual int CharWidth(char c) const;
    // Width of c drawn after previous; without kerning the previous character is ignored.
    virtual int CharWidthKern(char c, char previous) const;
    // y is the baseline; clip is in the coordinates of the graphics' target image.
    virtual void DrawString(Graphics* graphics, int x, int y, const std::string& text, const Color& color,
                            const IntRect& clip);
    // A new heap copy the caller owns.
    virtual Font* Duplicate() const = 0;

    int ascent = 0;
    // Extra space the font reports above its glyphs.
    int ascentPadding = 0;
    // Total line height.
    int height = 0;
    // Added to the height to give the distance between baselines (may be negative).
    int lineSpacingOffset = 0;
};

} // namespace Zestra
