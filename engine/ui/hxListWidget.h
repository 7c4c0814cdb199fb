#pragma once
// The framework's text list placed by layouts: font, colours, line spacing and centring
// as properties, pictures from the image cache laid over its lines, a click callback. A
// new list holds three sample lines; code that needs others works on the framework list.
#include "engine/ui/hxWidgetEx.h"
#include "framework/widgets/ListWidget.h"

#include <string>

class hxListWidget : public hxWidgetEx<Zestra::ListWidget> {
public:
    enum : int {
        kTop, kLeft, kWidth, kHeight, kZOrder, kColor, kItemImage, kHoverImage, kSelectImage, kOnClick,
        kIgnoreMouseClicks, kVisible, kOnEnter, kOnLeave, kFontName, kInterval, kCentered, kLayer, kColorBkg,
        kColorSelectText = kColorBkg + 5, kCount
    };
    static const hxPropertyDesc kProperties[];

    explicit hxListWidget(const hxWidgetCreateInfo* info);

    void GetPropertyText(int index, std::string& out) override;
    void SetPropertyText(int index, const char* text, int setFlags) override;
    void PaintContent(Zestra::Graphics* graphics) override;
    void RunClickCallback(int x, int y, int button, int clicks) override;

    std::string itemImage, hoverImage, selectImage, fontName, onClick, onEnter, onLeave;
    int interval = 20;
    bool centered = false;
};
