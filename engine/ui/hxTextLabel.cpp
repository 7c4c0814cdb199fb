/*
 * Draws a text label in a cached image font, with wrapping, gradual typing, growth under the
 * mouse, a dark border copy and a strike line. PaintContent splits the text with Lines, runs
 * LineLayout once to measure and again to draw, so both passes break lines alike. Tick asks for a
 * new picture when the state differs from the one kept at the last paint. TickFraction moves the
 * hover spring, whose target the paint sets. The font's scale must be set and the font prepared
 * before its widths are used.
 */
#include "engine/ui/hxTextLabel.h"

#include "engine/cache/hxResourceCache.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxRegisterCallback.h"
#include "framework/Saturate.h"
#include "framework/TextLanguage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/ImageFont.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Null without a cache or a name; the label's methods then return early.
Zestra::ImageFont* FontNamed(const std::string& name) {
    return g_pHxResourceCache && !name.empty() ? g_pHxResourceCache->GetFont(name) : nullptr;
}

// Korean and Japanese texts are UTF-8.
bool Utf8Language() {
    unsigned language = Zestra::GetTextLanguage();
    return language == 5 || language == 6;
}

// Byte length of the UTF-8 character starting with lead.
size_t Utf8Length(unsigned char lead) {
    // Tested from the highest lead down. A continuation byte (0x80 to 0xBF) counts as 1, so a scan
    // that meets a stray one still moves on.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

// The offsets are read as whole pixels, as the layouts have always written them.
const hxPropertyDesc hxTextLabel::kProperties[] = {
    hxProp::Top, hxProp::Left, hxProp::Width, hxProp::Height, hxProp::ZOrder, hxProp::Color,
    hxProp::Field<&hxTextLabel::fontName>("FontName"),
    hxProp::Field<&hxTextLabel::onClick>("OnClickCallback"),
    hxProp::IgnoreMouseClicks,
    hxProp::Access<&hxTextLabel::text, &hxTextLabel::SetTextProperty>("Text"),
    hxProp::Field<&hxTextLabel::fontScale, &hxTextLabel::RefitText>("FontScale").Fixed5(),
    hxProp::Field<&hxTextLabel::justification>("Justification"),
    hxProp::Field<&hxTextLabel::strikeOut>("StrikeOut"),
    hxProp::Visible,
    hxProp::Field<&hxTextLabel::teletype>("Teletype").Fixed5(),
    hxProp::Field<&hxTextLabel::scaleOnMouseOver>("ScaleOnMouseOver"),
    hxProp::Field<&hxTextLabel::wrapping>("Wrapping"),
    hxProp::Layer,
    hxProp::Field<&hxTextLabel::offsetY>("OffsetTop").Whole(),
    hxProp::Field<&hxTextLabel::offsetX>("OffsetLeft").Whole(),
    hxProp::Field<&hxTextLabel::border>("Border"),
    hxProp::Field<&hxTextLabel::fitBox, &hxTextLabel::RefitText>("FitBox"),
    hxProp::Field<&hxTextLabel::mouseOverColor>("MouseOverColor"),
    hxProp::Field<&hxTextLabel::vJustification>("VJustification"),
    hxProp::Field<&hxTextLabel::animScale>("AnimScale").Quiet(),
    hxProp::Field<&hxTextLabel::animColor>("AnimColor"),
    {},
};

hxTextLabel::hxTextLabel(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info) {
    priority = 1;
    SetBoundsXYWH(0, 0, 100, 100);
    color = hxColor{255, 255, 255, 255};
    hoverSpring.stiffness = 10.0f;
    // Critical damping for stiffness 10, about 6.3, so the label grows and shrinks without
    // swinging.
    hoverSpring.damping = 2.0f * std::sqrt(10.0f);
    hoverSpring.position = 1.0f;
    hoverSpring.target = 1.0f;
    hoverSpring.velocity = 0.0f;

    std::string layout = info && info->layoutFile ? info->layoutFile : "";
    // The cast matters: tolower is undefined for a negative char.
    for (char& c : layout)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    size_t at = layout.find("screen\\");
    if (at != std::string::npos) {
        // The folder after "screen\" names the text group: "ui\Screen\Shop\top.txt" gives
        // "shop_layout". The 7 is the length of "screen\".
        size_t begin = at + 7;
        size_t end = layout.find('\\', begin);
        locGroup = layout.substr(begin, end == std::string::npos ? std::string::npos : end - begin) + "_layout";
    }
}

void hxTextLabel::SetTextProperty(const char* value, int index, int setFlags) {
    // Only a write without flags is looked up in the localization; with a flag set the text is
    // taken as it stands.
    std::string shown = setFlags == 0 ? std::string(Loc.Lookup(value, locGroup)) : std::string(value);
    // The result points into shown, which outlives the assignment, and the old text is compared
    // before it is replaced.
    text = PostStringPropertyChange(shown.c_str(), *this, index, text, setFlags);
    RefitText();
}

void hxTextLabel::FitTextToBox() {
    Zestra::ImageFont* font = FontNamed(fontName);
    if (!font)
        return;
    font->SetScale(1.0);
    font->Prepare();
    int w = font->StringWidth(text);
    // Nothing to measure: this avoids dividing by zero and leaves the earlier scale and offset.
    if (w == 0)
        return;
    // Text is shrunk to the box but never enlarged. A width of 200 in a box 100 wide and 40 high
    // gives scale 0.5 and an offset of 10, which moves the smaller text down toward the middle.
    float s = std::min(float(width) / float(w), 1.0f);
    fitOffset = int((1.0f - s) * float(height) * 0.5f);
    fontScale = s;
}

void hxTextLabel::Tick() {
    hxWidgetEx::Tick();
    if (!(Current() == drawn_))
        NotePictureChange();
}

void hxTextLabel::TickFraction(float fraction) {
    hxWidgetEx::TickFraction(fraction);
    hoverSpring.Update(fraction);
    // The hover's growth shows frame by frame until the spring rests; its target is taken
    // when the label is painted.
    if (hoverSpring.position != hoverSpring.target || hoverSpring.velocity != 0)
        NotePictureChange();
}

void hxTextLabel::RunClickCallback(int x, int y, int button, int) {
    if (button != 0 || onClick.empty())
        return;
    // The record lives on the stack, so a callback must not keep its address after returning.
    hxCallbackArgs args{this, x, y, 0, 0};
    hxRegisterCallback::Run(onClick, &args);
}

// ---- drawing ----

void hxTextLabel::DrawTyped(Zestra::Graphics& graphics, Zestra::ImageFont* font, const std::string& piece,
                            int baseline, int n) {
    int length = int(piece.size());
    // n counts the bytes already typed; a piece typed to its end is drawn in one call.
    if (n >= length) {
        DrawText(graphics, piece, 0, baseline, width, justification, true, 0, -1);
        return;
    }
    if (n > 0)
        DrawText(graphics, piece.substr(0, size_t(n)), 0, baseline, width, justification, true, 0, -1);
    // The typed characters fade in over the next four.
    int first = std::max(n, 0);
    // With n 3 and alpha 255, the characters at 3, 4, 5 and 6 get alpha 204, 153, 102 and 51.
    for (int j = 4, at = first; j >= 1 && at < length; --j, ++at) {
        graphics.SetColor(Zestra::Color(color.r, color.g, color.b, j * color.a / 5));
        int x = font->StringWidth(piece.substr(0, size_t(at)));
        DrawText(graphics, piece.substr(size_t(at), 1), x, baseline, width, justification, true, 0, -1);
    }
}

// Returns the height the line takes. With draw false graphics is not touched and may be null, as
// TextHeight passes it.
int hxTextLabel::LineLayout(Zestra::Graphics* graphics, Zestra::ImageFont* font, const std::string& line,
                            int baseline, int n, bool draw) {
    int lineHeight = font->GetHeight();
    int y = baseline + fitOffset;
    if (n < 1)
        return lineHeight; // nothing shown yet still takes its line
    if (!wrapping) {
        if (draw)
            DrawTyped(*graphics, font, line, y, n);
        return lineHeight;
    }
    bool utf8 = Utf8Language();
    // A single-byte font's string width is the sum of its characters' kerned widths, so the
    // piece's width grows a character at a time instead of being measured whole each time.
    const bool adds = !Zestra::IsUtf8Language(Zestra::GetTextLanguage());
    int total = 0;
    std::string piece;
    int pieceWidth = 0;
    size_t at = 0;
    while (at < line.size()) {
        // The remaining length caps the step, so a character cut off at the end of the text is not
        // read past it.
        size_t step = utf8 ? std::min(Utf8Length(static_cast<unsigned char>(line[at])), line.size() - at) : 1;
        size_t appendedAt = piece.size();
        piece.append(line, at, step);
        at += step;
        if (adds && step == 1)
            pieceWidth = Zestra::AddSaturated(
                pieceWidth, font->CharWidthKern(piece.back(), appendedAt ? piece[appendedAt - 1] : 0));
        else
            pieceWidth = font->StringWidth(piece);
        // The first character of a piece stays even if wider than the box; otherwise an empty row
        // would come before it.
        if (pieceWidth < width || appendedAt == 0)
            continue;
        // Break at the last space; without one, before the character just added.
        size_t space = piece.rfind(' ');
        std::string finished, rest;
        int k;
        if (space != std::string::npos) {
            // If "red car" overflows at its last letter, "red" is finished, "car" starts the next
            // row and k is 3. UTF-8 text keeps the space on the finished row.
            finished = piece.substr(0, utf8 ? space + 1 : space);
            rest = piece.substr(space + 1);
            k = int(space);
        } else {
            finished = piece.substr(0, appendedAt);
            rest = piece.substr(appendedAt);
            k = int(appendedAt);
        }
        if (draw)
            DrawTyped(*graphics, font, finished, y, n);
        y += lineHeight;
        total += lineHeight;
        n -= k;
        // Typing has not reached the next row, so the height counts just the rows reached, and
        // centred or bottom-aligned text shifts as it is typed.
        if (n < 0)
            return total;
        piece = rest;
        // The running width still included the finished row, so the remainder is measured afresh.
        pieceWidth = font->StringWidth(piece);
    }
    if (draw)
        DrawTyped(*graphics, font, piece, y, n);
    return total + lineHeight;
}

// Each line keeps its byte offset in the whole text, from which the paint works out how much of it
// is typed. The marked text "ab\ncd" gives "ab " at 0 and "cd" at 4; an empty text gives one empty
// line.
std::vector<hxTextLabel::Line> hxTextLabel::Lines() const {
    // "\n" written as backslash and n ends a line; the backslash stays as a space.
    std::vector<Line> lines;
    size_t begin = 0;
    for (;;) {
        size_t mark = text.find("\\n", begin);
        if (mark == std::string::npos) {
            lines.push_back({text.substr(begin), int(begin)});
            break;
        }
        lines.push_back({text.substr(begin, mark - begin) + " ", int(begin)});
        begin = mark + 2;
    }
    return lines;
}

// Passes the full text length as typed, so the height does not depend on teletype, though it does
// follow the hover growth.
int hxTextLabel::TextHeight() {
    Zestra::ImageFont* font = FontNamed(fontName);
    if (!font)
        return 0;
    font->SetScale(double(hoverSpring.position * animScale * fontScale));
    font->Prepare();
    int total = 0;
    for (const Line& line : Lines())
        total += LineLayout(nullptr, font, line.text, 0, int(text.size()), false);
    return total;
}

void hxTextLabel::PaintContent(Zestra::Graphics* graphics) {
    // Kept before the early return, so a label without a font or colour does not ask for a new
    // picture at every Tick.
    drawn_ = Current();
    Zestra::ImageFont* font = FontNamed(fontName);
    if (!graphics || !font || (color.a == 0 && mouseOverColor.a == 0))
        return;
    hoverSpring.target = hovered && scaleOnMouseOver ? 1.1f : 1.0f;
    font->SetScale(double(hoverSpring.position * animScale * fontScale));
    graphics->SetFont(font);
    font->Prepare();
    int ascent = font->GetAscent();

    const std::vector<Line> lines = Lines();
    // The extra 5 makes room for the fading tail. Twenty characters at teletype 0.5 give int(12.5)
    // - 5 = 7; at 0 the result is -5 and at 1 it is all 20.
    int shown = int(float(int(text.size()) + 5) * teletype) - 5;

    int total = 0;
    for (const Line& line : lines)
        total += LineLayout(graphics, font, line.text, 0, shown - line.start, false);
    // 0 centres, 1 aligns to the bottom and other values to the top: height 100 and total 40 give
    // 30, 60 and 0. Text taller than the box gets a negative start unless aligned to the top.
    float y0 = vJustification == 0 ? float(height - total) * 0.5f : vJustification == 1 ? float(height - total) : 0.0f;

    auto drawAll = [&](int firstBaseline) {
        int baseline = firstBaseline;
        for (const Line& line : lines)
            baseline += LineLayout(graphics, font, line.text, baseline, shown - line.start, true);
    };
    // A black copy one pixel right and down goes first, so the coloured text covers it. The saved
    // state keeps the shift from the second drawing.
    if (border) {
        graphics->SetColor(Zestra::Color(0, 0, 0, animColor.a * color.a / 255));
        graphics->SetColorizeImages(true);
        graphics->PushState();
        graphics->Translate(1, 0);
        drawAll(int(float(ascent) + y0 + 1.0f));
        graphics->PopState();
    }
    // White with alpha 0 stands for no hover colour, and the label keeps its own.
    const hxColor& base = hovered && !(mouseOverColor == hxColor{255, 255, 255, 0}) ? mouseOverColor : color;
    // Channels multiply on a scale where 255 is one: 128 with 128 gives 64.
    hxColor c{animColor.r * base.r / 255, animColor.g * base.g / 255, animColor.b * base.b / 255,
              animColor.a * base.a / 255};
    graphics->SetColor(Zestra::Color(c.r, c.g, c.b, c.a));
    graphics->SetColorizeImages(!(c == hxColor{255, 255, 255, 255}));
    drawAll(int(float(ascent) + y0));

    if (strikeOut) {
        // A positive StrikeOutLength limits the strike to that many leading bytes.
        int w = font->StringWidth(StrikeOutLength > 0 ? text.substr(0, size_t(StrikeOutLength)) : text);
        int y = int(float(ascent) * (1.0f - 0.3f * fontScale)) + fitOffset;
        // Centred text gets a centred strike: width 100 and w 60 start it at 20.
        int x = justification == 0 ? (width - w) / 2 : 0;
        if (graphics->color.a != 0)
            graphics->FillRect(x, y, w, 2);
    }
}
