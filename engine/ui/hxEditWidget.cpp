/*
 * Maps layout properties onto the framework edit box's numbered colour slots, font and text.
 * Colour properties go straight to the slots, so the box itself is their only store. Name and
 * scale are kept as fields and pushed into the box together by ApplyFont.
 */
#include "engine/ui/hxEditWidget.h"

#include "engine/cache/hxResourceCache.h"
#include "framework/graphics/fonts/ImageFont.h"

namespace {

hxColor FromColor(const Zestra::Color& c) { return hxColor{c.r, c.g, c.b, c.a}; }
Zestra::Color ToColor(const hxColor& c) { return Zestra::Color(c.r, c.g, c.b, c.a); }

// Indices into the box's colour array; the property table passes the first two through At.
enum { kBackground = 0, kOutline = 1, kTextColor = 2, kSelection = 3, kSelectedText = 4 };

} // namespace

const hxPropertyDesc hxEditWidget::kProperties[] = {
    hxProp::Top, hxProp::Left, hxProp::Width, hxProp::Height, hxProp::ZOrder,
    hxProp::Access<&hxEditWidget::TextColor, &hxEditWidget::SetTextColor>("Color"),
    hxProp::Field<&hxEditWidget::fontName, &hxEditWidget::ApplyFont>("FontName"),
    hxProp::Field<&hxEditWidget::onClick>("OnClickCallback"),
    // The caret and selection stay where they were, but inside the new text.
    hxProp::Field<&hxEditWidget::text, &hxEditWidget::ClampPositions>("Text"),
    hxProp::Field<&hxEditWidget::fontScale, &hxEditWidget::ApplyFont>("FontScale").Fixed5(),
    hxProp::Field<&hxEditWidget::strikeOut>("StrikeOut"),
    hxProp::Visible,
    hxProp::Access<&hxEditWidget::SlotColor, &hxEditWidget::SetSlotColor>("BackColor").At(kBackground),
    hxProp::Access<&hxEditWidget::SlotColor, &hxEditWidget::SetSlotColor>("OutlineColor").At(kOutline),
    hxProp::Field<&hxEditWidget::centred>("Middle"),
    hxProp::Layer,
    {},
};

hxEditWidget::hxEditWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info, nullptr) {
    // Its own listener, which allows everything; game code may put another in its place.
    listener = this;
    priority = 1;
    // Written to the slot directly, not through SetTextColor, so the two selection slots stay
    // untouched until "Color" is set.
    SetColorAt(kTextColor, Zestra::Color(0, 0, 0, 255));
    SetColorAt(kBackground, Zestra::Color(1, 1, 1, 1));
    SetColorAt(kOutline, Zestra::Color(1, 1, 1, 1));
}

hxColor hxEditWidget::TextColor() { return FromColor(ColorAt(kTextColor)); }

// One colour fills three slots: {10, 20, 30, 255} gives that text and selection, with selected
// text {245, 235, 225, 255}. Alpha is carried over, not inverted.
void hxEditWidget::SetTextColor(hxColor c) {
    SetColorAt(kTextColor, ToColor(c));
    SetColorAt(kSelection, ToColor(c));
    SetColorAt(kSelectedText, Zestra::Color(255 - c.r, 255 - c.g, 255 - c.b, c.a));
}

hxColor hxEditWidget::SlotColor(int slot) { return FromColor(ColorAt(slot)); }

void hxEditWidget::SetSlotColor(int slot, hxColor color) { SetColorAt(slot, ToColor(color)); }

// Runs after either font property changes, so the two may arrive in any order. A font that is not
// found leaves the box with its present one.
void hxEditWidget::ApplyFont() {
    Zestra::ImageFont* cached = g_pHxResourceCache ? g_pHxResourceCache->GetFont(fontName) : nullptr;
    if (!cached)
        return;
    // The cache's font keeps this scale: it is shared.
    cached->SetScale(double(fontScale));
    // The scale is set first, so the box receives the font already scaled.
    SetFont(*cached, nullptr);
    cached->Prepare();
}
