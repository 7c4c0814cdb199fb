/*
 * Adapts the framework list to layouts: properties set its colours, font and spacing, and painting
 * lays cache pictures along its lines. The colours live in the base's six numbered slots, reached
 * through SlotColor and SetSlotColor. Line text, slot 2, has its own accessors because reading it
 * also resets the line colours. Pictures are looked up by name on each paint, whereas the font is
 * looked up when its name changes.
 */
#include "engine/ui/hxListWidget.h"

#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxRegisterCallback.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/MemoryImage.h"

namespace {

hxColor FromColor(const Zestra::Color& c) { return hxColor{c.r, c.g, c.b, c.a}; }

// Null when there is no cache yet or it returns no font.
Zestra::ImageFont* FontNamed(const std::string& name) {
    return g_pHxResourceCache ? g_pHxResourceCache->GetFont(name) : nullptr;
}

} // namespace

const hxPropertyDesc hxListWidget::kProperties[] = {
    hxProp::Top, hxProp::Left, hxProp::Width, hxProp::Height, hxProp::ZOrder, hxProp::Color,
    hxProp::Field<&hxListWidget::itemImage>("ItemImage"),
    hxProp::Field<&hxListWidget::hoverImage>("HoverImage"),
    hxProp::Field<&hxListWidget::selectImage>("SelectImage"),
    hxProp::Field<&hxListWidget::onClick>("OnClickCallback"),
    hxProp::IgnoreMouseClicks, hxProp::Visible,
    hxProp::Field<&hxListWidget::onEnter>("OnMouseEnterCallback"),
    hxProp::Field<&hxListWidget::onLeave>("OnMouseLeaveCallback"),
    hxProp::Field<&hxListWidget::fontName, &hxListWidget::ApplyFont>("FontName"),
    hxProp::Field<&hxListWidget::interval, &hxListWidget::ApplyInterval>("Interval"),
    hxProp::Field<&hxListWidget::centered, &hxListWidget::ApplyCentering>("Centered"),
    hxProp::Layer,
    hxProp::Access<&hxListWidget::SlotColor, &hxListWidget::SetSlotColor>("Color_BKG").At(0),
    hxProp::Access<&hxListWidget::SlotColor, &hxListWidget::SetSlotColor>("Color_OUTLINE").At(1),
    hxProp::Access<&hxListWidget::LineTextColor, &hxListWidget::SetLineTextColor>("Color_TEXT"),
    hxProp::Access<&hxListWidget::SlotColor, &hxListWidget::SetSlotColor>("Color_HILITE").At(3),
    hxProp::Access<&hxListWidget::SlotColor, &hxListWidget::SetSlotColor>("Color_SELECT").At(4),
    hxProp::Access<&hxListWidget::SlotColor, &hxListWidget::SetSlotColor>("Color_SELECT_TEXT").At(5),
    {},
};

hxListWidget::hxListWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info) {
    color = hxColor{255, 255, 255, 255};
    // Set without filling fontName, so the property does not name this starting font.
    font = FontNamed("fonts\\vinerhanditc16bold.txt");
    // Indexed by slot, as in the At numbers of the property table, with 2 for line text. Slots 0,
    // 1 and 4 start with alpha 0.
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

// Stores whatever the lookup gives, null included, so a failed name does not keep the previous
// font.
void hxListWidget::ApplyFont() { font = FontNamed(fontName); }

hxColor hxListWidget::SlotColor(int slot) { return FromColor(ColorAt(slot)); }

// Reading has a side effect; the colour is copied before the reset and returned from that copy.
hxColor hxListWidget::LineTextColor() {
    hxColor color = SlotColor(2);
    // As the editor has always seen it.
    ResetLineColors();
    return color;
}

// Takes the raw text, since parsing needs the present colour as well as the index and flags. That
// colour is read through SlotColor because LineTextColor would reset the lines.
void hxListWidget::SetLineTextColor(const char* text, int index, int setFlags) {
    SetSlotColor(2, ParseColorProperty(text, *this, index, setFlags, SlotColor(2)));
}

void hxListWidget::SetSlotColor(int slot, hxColor c) { SetColorAt(slot, Zestra::Color(c.r, c.g, c.b, c.a)); }

void hxListWidget::PaintContent(Zestra::Graphics* graphics) {
    if (!graphics || !g_pHxResourceCache)
        return;
    // The shared pointers hold both pictures for the whole loop; either may be null and is then
    // skipped.
    auto item = g_pHxResourceCache->GetImage(itemImage, -1, nullptr);
    auto selection = g_pHxResourceCache->GetImage(selectImage, -1, nullptr);
    for (int i = 0; i < int(lines.size()); ++i) {
        // Rows start 4 pixels down: with an interval of 20 they lie at 4, 24 and 44.
        int y = i * interval + 4;
        // The selection goes down before the item picture, which therefore lies on top. Both keep
        // their own size, whatever the interval or widget width.
        if (selection && i == selectedLine)
            graphics->DrawImageStretched(selection.get(), 0, y, selection->width, selection->height);
        if (item)
            graphics->DrawImageStretched(item.get(), 0, y, item->width, item->height);
    }
}

// Only button 0 runs the callback, and the click count is ignored, so a double click is passed on
// like a single one.
void hxListWidget::RunClickCallback(int x, int y, int button, int) {
    if (button != 0 || onClick.empty())
        return;
    hxCallbackArgs args{this, x, y, 0, 0};
    hxRegisterCallback::Run(onClick, &args);
}
