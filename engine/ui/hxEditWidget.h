#pragma once
// The framework's single-line edit box placed by layouts, with its font, scale, text,
// colours and centring as properties. Typing, caret, selection and clipboard are the
// box's own; it accepts every key and reports nothing.
#include "engine/ui/hxWidgetEx.h"
#include "framework/widgets/EditWidget.h"

#include <string>

class hxEditWidget : public hxWidgetEx<Zestra::EditWidget>, public Zestra::EditListener {
public:
    enum : int {
        kTop, kLeft, kWidth, kHeight, kZOrder, kColor, kFontName, kOnClick, kText, kFontScale, kStrikeOut,
        kVisible, kBackColor, kOutlineColor, kMiddle, kLayer, kCount
    };
    static const hxPropertyDesc kProperties[];

    explicit hxEditWidget(const hxWidgetCreateInfo* info);

    void GetPropertyText(int index, std::string& out) override;
    void SetPropertyText(int index, const char* text, int setFlags) override;

    std::string fontName, onClick;
    float fontScale = 1.0f;
    bool strikeOut = false;

private:
    void ApplyFont();
};
