// Text through the drawing context: colour-coded strings and word wrapping.
#include "framework/graphics/fonts/Font.h"
#include "framework/graphics/Graphics.h"

#include <algorithm>

namespace Zestra {

namespace {

// A character that is no hex digit counts as 0, so a malformed code still yields a colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

} // namespace

int Graphics::DrawColorCodedString(const std::string& s, int x, int y, int width, int justification, bool draw,
                                   int start, int length, int oldColor) {
    if (!font)
        return 0;
    if (oldColor == -1)
        oldColor = int(color.ToARGB());
    // Justified text needs its width first, so the same range is measured by a call with
    // justification -1, which does not recurse again. In a width of 100, text 40 wide moves right
    // by 30 when centred and by 54 when right-aligned.
    if (draw && (justification == 0 || justification == 1)) {
        const int measured = DrawColorCodedString(s, x, y, width, -1, false, start, length, oldColor);
        x += justification == 0 ? (width - measured) / 2 : width - measured - 6;
    }
    const int n = int(s.size());
    const int end = length < 0 || start + length > n ? n : start + length;
    std::string run;
    int total = 0;
    int i = std::max(start, 0);
    while (i < end) {
        const char c = s[size_t(i)];
        if (!colorCodes || c != '^') {
            run += c;
            ++i;
            continue;
        }
        if (i + 1 < end && s[size_t(i) + 1] == '^') {
            run += '^';
            i += 2;
            continue;
        }
        // A code is "^", six characters and one more; a short one ends the text here.
        if (end - i < 8)
            break;
        uint32_t code;
        // "o" is no hex digit, so it marks the word form; a word other than oldclr gives black.
        if (s[size_t(i) + 1] == 'o') {
            code = s.compare(size_t(i) + 1, 6, "oldclr") == 0 ? uint32_t(oldColor) : 0;
        } else {
            code = 0;
            for (int k = 1; k <= 6; ++k)
                code = code << 4 | uint32_t(HexDigit(s[size_t(i + k)]));
        }
        // The run collected so far belongs to the old colour, so it is drawn before the change.
        // FF8000 then sets 255, 128, 0 and leaves the alpha; a measuring call leaves the colour
        // alone.
        if (draw) {
            DrawString(run, x + total, y);
            color.r = int((code >> 16) & 0xFF);
            color.g = int((code >> 8) & 0xFF);
            color.b = int(code & 0xFF);
        }
        total += font->StringWidth(run);
        run.clear();
        i += 8;
    }
    if (draw)
        DrawString(run, x + total, y);
    return total + font->StringWidth(run);
}

int Graphics::DrawWordWrapped(const std::string& s, const IntRect& rect, int lineSpacing, int justification) {
    if (!font)
        return 0;
    // Each drawn line leaves its last code's colour in place for the next one, so the caller's
    // colour has to be put back at the end.
    const Color savedColor = color;
    uint32_t packed = color.ToARGB();
    // Opaque colours are passed without their alpha, so that opaque white is not taken for -1.
    if ((packed >> 24) == 255)
        packed &= 0x00FFFFFFu;
    const int oldColor = int(packed);
    int yOffset = font->GetAscent() - font->GetAscentPadding();
    if (lineSpacing == -1)
        lineSpacing = font->GetLineSpacing();

    const int n = int(s.size());
    int i = 0, lineStart = 0, breakAt = -1, lineWidth = 0;
    char previous = 0;
    auto drawLine = [&](int from, int to) {
        DrawColorCodedString(s, rect.x, rect.y + yOffset, rect.width, justification, true, from, to - from,
                             oldColor);
    };
    while (i < n) {
        char c = s[size_t(i)];
        if (c == '^' && colorCodes && i + 1 < n) {
            if (s[size_t(i) + 1] != '^') {
                i += 8;
                continue;
            }
            ++i; // the second caret is measured as one caret
        }
        bool newline = false;
        if (c == ' ') {
            breakAt = i;
        } else if (c == '\n') {
            breakAt = i;
            // A width past the limit forces the wrap below, with the newline itself as the break.
            lineWidth = rect.width + 1;
            newline = true;
        }
        if (!newline) {
            lineWidth += font->CharWidthKern(c, previous);
            previous = c;
        }
        if (lineWidth <= rect.width) {
            ++i;
            continue;
        }
        // The break character belongs to neither line. Scanning restarts just after it, so
        // characters already measured beyond the break are measured again for the new line.
        if (breakAt >= 0) {
            // A line outside the clip's height is not drawn here but still advances yOffset, so
            // clipping does not alter the returned height. The extra lineSpacing keeps a line
            // whose baseline is below the clip while its glyphs reach up into it.
            const int baseline = int(float(rect.y + yOffset) + translateY);
            if (baseline >= clip.y && baseline < clip.y + clip.height + lineSpacing)
                drawLine(lineStart, breakAt);
            // After a wrap at a space the spaces that follow are dropped; after a newline they
            // stay as indentation.
            const bool brokeAtNewline = s[size_t(breakAt)] == '\n';
            i = breakAt + 1;
            if (!brokeAtNewline)
                while (i < n && s[size_t(i)] == ' ')
                    ++i;
        } else {
            // No break: the line ends before the character that overflowed, with at least one.
            if (i == lineStart)
                ++i;
            drawLine(lineStart, i);
        }
        lineStart = i;
        yOffset += lineSpacing;
        breakAt = -1;
        lineWidth = 0;
        previous = 0;
    }
    if (lineStart < n) {
        drawLine(lineStart, n);
        yOffset += lineSpacing;
    } else if (n > 0 && s[size_t(n) - 1] == '\n') {
        yOffset += lineSpacing;
    }
    color = savedColor;
    // yOffset has moved one spacing past the last baseline. With a first baseline of 10, spacing
    // 12 and descent 3, two lines give 3 + 34 - 12 = 25.
    return font->GetDescent() + yOffset - lineSpacing;
}

int Graphics::GetWordWrappedHeight(const std::string& s, int width, int lineSpacing) const {
    // Runs the drawing pass itself on a throwaway context, so this object's state stays untouched.
    // The rectangle's height can be 0 because wrapping reads only its position and width.
    Graphics measure(nullptr);
    measure.font = font;
    return measure.DrawWordWrapped(s, IntRect(0, 0, width, 0), lineSpacing, -1);
}

} // namespace Zestra
