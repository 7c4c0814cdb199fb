#pragma once
// The texts of the game's screens: a bitmap font from the cache, the text looked up in
// the localisation table of the layout's group, line breaks, word wrapping, alignment,
// a border, a strike-out bar, a typewriter reveal, shrinking to fit, and a colour and
// springy enlargement under the pointer.
#include "engine/ui/hxSpring.h"
#include "engine/ui/hxWidgetEx.h"

#include <string>
#include <vector>

namespace Zestra {
class ImageFont;
}

class hxTextLabel : public hxWidgetEx<Zestra::Widget> {
public:
    static const hxPropertyDesc kProperties[];

    explicit hxTextLabel(const hxWidgetCreateInfo* info);

    void Tick() override;
    void TickFraction(float fraction) override;
    void PaintContent(Zestra::Graphics* graphics) override;
    void RunClickCallback(int x, int y, int button, int clicks) override;

    // Shrinks the font scale so that the text fits the width, and lowers the lines by
    // half the height given up.
    void FitTextToBox();

    // The height the whole text takes, its lines wrapped as they are drawn.
    int TextHeight();

    // The group texts are looked up in: "<folder>_layout" of a layout under "screen\".
    const std::string& LocGroup() const { return locGroup; }

    int fitOffset = 0;
    hxSpring hoverSpring;
    bool border = false, fitBox = false;
    hxColor animColor{255, 255, 255, 255};
    float animScale = 1.0f;
    hxColor mouseOverColor{255, 255, 255, 0};
    std::string fontName, text, onClick;
    float fontScale = 1.0f;
    int justification = -1, vJustification = -1;
    bool strikeOut = false;
    float teletype = 1.0f;
    bool scaleOnMouseOver = false, wrapping = false;
    // Leading bytes of the text the strike-out bar covers; 0: all of it.
    int StrikeOutLength = 0;

private:
    // The text's lines as written, each with the byte it starts at.
    struct Line {
        std::string text;
        int start;
    };
    std::vector<Line> Lines() const;
    // Game code and layouts give the original text, looked up in the label's group; the
    // editor gives what is shown.
    void SetTextProperty(const char* value, int index, int setFlags);
    void RefitText() {
        if (fitBox)
            FitTextToBox();
    }
    // Lays out (and draws, when graphics is set) one line starting at byte start of the
    // text, with n characters to show; returns the height it takes.
    int LineLayout(Zestra::Graphics* graphics, Zestra::ImageFont* font, const std::string& line, int baseline,
                   int n, bool draw);
    void DrawTyped(Zestra::Graphics& graphics, Zestra::ImageFont* font, const std::string& piece, int baseline,
                   int n);

    std::string locGroup;
    // What the last paint drew with of the fields game code sets directly.
    struct Drawn {
        int strikeOutLength = 0, fitOffset = 0;
        float fontScale = 1.0f;
        bool operator==(const Drawn& o) const {
            return strikeOutLength == o.strikeOutLength && fitOffset == o.fitOffset && fontScale == o.fontScale;
        }
    };
    Drawn Current() const { return Drawn{StrikeOutLength, fitOffset, fontScale}; }
    Drawn drawn_;
};
