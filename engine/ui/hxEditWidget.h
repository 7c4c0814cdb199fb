#pragma once
// The framework's single-line edit box placed by layouts, with its font, scale, text,
// colours and centring as properties. Typing, caret, selection and clipboard are the
// box's own; it accepts every key and reports nothing.
#include "engine/ui/hxWidgetEx.h"
#include "framework/widgets/EditWidget.h"

#include <string>

class hxEditWidget : public hxWidgetEx<Zestra::EditWidget>, public Zestra::EditListener {
public:
    static const hxPropertyDesc kProperties[];

    explicit hxEditWidget(const hxWidgetCreateInfo* info);


    std::string fontName, onClick;
    float fontScale = 1.0f;
    bool strikeOut = false;

private:
    void ApplyFont();
    // The text colour; the selection is the text colour with the text inverted on it.
    hxColor TextColor();
    void SetTextColor(hxColor color);
    hxColor SlotColor(int slot);
    void SetSlotColor(int slot, hxColor color);
};
