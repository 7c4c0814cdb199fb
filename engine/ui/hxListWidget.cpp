#include "engine/ui/hxListWidget.h"

#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxRegisterCallback.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/MemoryImage.h"

namespace {

hxColor FromColor(const Zestra::Color& c) { return hxColor{c.r, c.g, c.b, c.a}; }

Zestra::ImageFont* FontNamed(const std::string& name) {
    return g_pHxResourceCache ? g_pHxResourceCache->GetFont(name) : nullptr;
}

} // namespace

const hxPropertyDesc hxListWidget::kProperties[] = {
    {"Top", hxPropFloat},
    {"Left", hxPropFloat},
    {"Width", hxPropInt},
    {"Height", hxPropInt},
    {"zOrder", hxPropInt},
    {"Color", hxPropColor},
    {"ItemImage", hxPropString},
    {"HoverImage", hxPropString},
    {"SelectImage", hxPropString},
    {"OnClickCallback", hxPropString},
    {"IgnoreMouseClicks", hxPropInt},
    {"Visible", hxPropInt},
    {"OnMouseEnterCallback", hxPropString},
    {"OnMouseLeaveCallback", hxPropString},
    {"FontName", hxPropString},
    {"Interval", hxPropInt},
    {"Centered", hxPropInt},
    {"Layer", hxPropInt},
    {"Color_BKG", hxPropColor},
    {"Color_OUTLINE", hxPropColor},
    {"Color_TEXT", hxPropColor},
    {"Color_HILITE", hxPropColor},
    {"Color_SELECT", hxPropColor},
    {"Color_SELECT_TEXT", hxPropColor},
    {nullptr, 0},
};

hxListWidget::hxListWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info) {
    color = hxColor{255, 255, 255, 255};
    font = FontNamed("fonts\\vinerhanditc16bold.txt");
    const Zestra::Color colours[6] = {{255, 255, 255, 0},   {255, 255, 255, 0}, {255, 200, 200, 200},
                                      {255, 255, 255, 255}, {255, 255, 255, 0}, {255, 255, 255, 255}};
    for (int i = 0; i < 6; ++i)
        SetColorAt(i, colours[i]);
    for (const char* line : {"Test 1", "Test 2", "Test 3"})
        AddLine(line, false);
    lineHeight = interval;
    priority = 1;
    SetBoundsXYWH(0, 0, 100, 100);
}

void hxListWidget::GetPropertyText(int index, std::string& out) {
    if (GetPlacementText(index, out))
        return;
    if (index >= kColorBkg && index <= kColorSelectText) {
        int slot = index - kColorBkg;
        out = FormatColorProperty(FromColor(ColorAt(slot)));
        // Reading the line colour gives it to every line, as the editor has always seen it.
        if (slot == 2)
            ResetLineColors();
        return;
    }
    switch (index) {
    case kColor: out = FormatColorProperty(color); break;
    case kItemImage: out = itemImage; break;
    case kHoverImage: out = hoverImage; break;
    case kSelectImage: out = selectImage; break;
    case kOnClick: out = onClick; break;
    case kIgnoreMouseClicks: out = FormatIntProperty(hittable ? 0 : 1); break;
    case kVisible: out = FormatIntProperty(visible); break;
    case kOnEnter: out = onEnter; break;
    case kOnLeave: out = onLeave; break;
    case kFontName: out = fontName; break;
    case kInterval: out = FormatIntProperty(interval); break;
    case kCentered: out = FormatIntProperty(centered); break;
    case kLayer: out = FormatIntProperty(layer); break;
    default: break;
    }
}

void hxListWidget::SetPropertyText(int index, const char* value, int setFlags) {
    if (!value)
        value = "";
    if (SetPlacementText(index, value, setFlags))
        return;
    auto integer = [&](int old) { return ParseIntProperty(value, *this, index, old, setFlags); };
    auto str = [&](std::string& s) { s = PostStringPropertyChange(value, *this, index, s, setFlags); };
    if (index >= kColorBkg && index <= kColorSelectText) {
        int slot = index - kColorBkg;
        hxColor c = ParseColorProperty(value, *this, index, setFlags, FromColor(ColorAt(slot)));
        SetColorAt(slot, Zestra::Color(c.r, c.g, c.b, c.a));
        return;
    }
    switch (index) {
    case kColor: color = ParseColorProperty(value, *this, index, setFlags, color); break;
    case kItemImage: str(itemImage); break;
    case kHoverImage: str(hoverImage); break;
    case kSelectImage: str(selectImage); break;
    case kOnClick: str(onClick); break;
    case kIgnoreMouseClicks: hittable = integer(hittable ? 0 : 1) == 0; break;
    case kVisible: visible = integer(visible) != 0; break;
    case kOnEnter: str(onEnter); break;
    case kOnLeave: str(onLeave); break;
    case kFontName:
        str(fontName);
        font = FontNamed(fontName);
        break;
    case kInterval:
        interval = integer(interval);
        lineHeight = interval;
        break;
    case kCentered:
        centered = integer(centered) != 0;
        justification = centered ? 1 : 0;
        break;
    case kLayer: layer = integer(layer); break;
    default: break;
    }
}

void hxListWidget::PaintContent(Zestra::Graphics* graphics) {
    if (!graphics || !g_pHxResourceCache)
        return;
    auto item = g_pHxResourceCache->GetImage(itemImage, -1, nullptr);
    auto selection = g_pHxResourceCache->GetImage(selectImage, -1, nullptr);
    for (int i = 0; i < int(lines.size()); ++i) {
        int y = i * interval + 4;
        if (selection && i == selectedLine)
            graphics->DrawImageStretched(selection.get(), 0, y, selection->width, selection->height);
        if (item)
            graphics->DrawImageStretched(item.get(), 0, y, item->width, item->height);
    }
}

void hxListWidget::RunClickCallback(int x, int y, int button, int) {
    if (button != 0 || onClick.empty())
        return;
    hxCallbackArgs args{this, x, y, 0, 0};
    hxRegisterCallback::Run(onClick, &args);
}
