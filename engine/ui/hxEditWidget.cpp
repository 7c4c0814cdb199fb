#include "engine/ui/hxEditWidget.h"

#include "engine/cache/hxResourceCache.h"
#include "framework/graphics/fonts/ImageFont.h"

namespace {

hxColor FromColor(const Zestra::Color& c) { return hxColor{c.r, c.g, c.b, c.a}; }
Zestra::Color ToColor(const hxColor& c) { return Zestra::Color(c.r, c.g, c.b, c.a); }

enum { kBackground = 0, kOutline = 1, kTextColor = 2, kSelection = 3, kSelectedText = 4 };

} // namespace

const hxPropertyDesc hxEditWidget::kProperties[] = {
    {"Top", hxPropFloat},        {"Left", hxPropFloat},          {"Width", hxPropInt},
    {"Height", hxPropInt},       {"zOrder", hxPropInt},          {"Color", hxPropColor},
    {"FontName", hxPropString},  {"OnClickCallback", hxPropString}, {"Text", hxPropString},
    {"FontScale", hxPropFloat},  {"StrikeOut", hxPropInt},       {"Visible", hxPropInt},
    {"BackColor", hxPropColor},  {"OutlineColor", hxPropColor},  {"Middle", hxPropInt},
    {"Layer", hxPropInt},        {nullptr, 0},
};

hxEditWidget::hxEditWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info, nullptr) {
    // Its own listener, which allows everything; game code may put another in its place.
    listener = this;
    priority = 1;
    SetColorAt(kTextColor, Zestra::Color(0, 0, 0, 255));
    SetColorAt(kBackground, Zestra::Color(1, 1, 1, 1));
    SetColorAt(kOutline, Zestra::Color(1, 1, 1, 1));
}

void hxEditWidget::GetPropertyText(int index, std::string& out) {
    if (GetPlacementText(index, out))
        return;
    switch (index) {
    case kColor: out = FormatColorProperty(FromColor(ColorAt(kTextColor))); break;
    case kFontName: out = fontName; break;
    case kOnClick: out = onClick; break;
    case kText: out = text; break;
    case kFontScale: out = FormatFloatProperty(fontScale, true); break;
    case kStrikeOut: out = FormatIntProperty(strikeOut); break;
    case kVisible: out = FormatIntProperty(visible); break;
    case kBackColor: out = FormatColorProperty(FromColor(ColorAt(kBackground))); break;
    case kOutlineColor: out = FormatColorProperty(FromColor(ColorAt(kOutline))); break;
    case kMiddle: out = FormatIntProperty(centred); break;
    case kLayer: out = FormatIntProperty(layer); break;
    default: break;
    }
}

void hxEditWidget::SetPropertyText(int index, const char* value, int setFlags) {
    if (!value)
        value = "";
    if (SetPlacementText(index, value, setFlags))
        return;
    auto integer = [&](int old) { return ParseIntProperty(value, *this, index, old, setFlags); };
    auto colour = [&](int slot) {
        return ParseColorProperty(value, *this, index, setFlags, FromColor(ColorAt(slot)));
    };
    switch (index) {
    case kColor: {
        // The selection is the text colour with the text inverted on it.
        hxColor c = colour(kTextColor);
        SetColorAt(kTextColor, ToColor(c));
        SetColorAt(kSelection, ToColor(c));
        SetColorAt(kSelectedText, Zestra::Color(255 - c.r, 255 - c.g, 255 - c.b, c.a));
        break;
    }
    case kFontName:
        fontName = PostStringPropertyChange(value, *this, index, fontName, setFlags);
        ApplyFont();
        break;
    case kOnClick: onClick = PostStringPropertyChange(value, *this, index, onClick, setFlags); break;
    case kText:
        text = PostStringPropertyChange(value, *this, index, text, setFlags);
        // The caret and selection stay where they were, but inside the new text.
        ClampPositions();
        break;
    case kFontScale:
        fontScale = ParseFloatProperty(value, *this, index, fontScale, setFlags);
        ApplyFont();
        break;
    case kStrikeOut: strikeOut = integer(strikeOut) != 0; break;
    case kVisible: visible = integer(visible) != 0; break;
    case kBackColor: SetColorAt(kBackground, ToColor(colour(kBackground))); break;
    case kOutlineColor: SetColorAt(kOutline, ToColor(colour(kOutline))); break;
    case kMiddle: centred = integer(centred) != 0; break;
    case kLayer: layer = integer(layer); break;
    default: break;
    }
}

void hxEditWidget::ApplyFont() {
    Zestra::ImageFont* cached = g_pHxResourceCache ? g_pHxResourceCache->GetFont(fontName) : nullptr;
    if (!cached)
        return;
    // The cache's font keeps this scale: it is shared.
    cached->SetScale(double(fontScale));
    SetFont(*cached, nullptr);
    cached->Prepare();
}
