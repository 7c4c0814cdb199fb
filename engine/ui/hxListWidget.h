#pragma once
// The framework's text list placed by layouts: font, colours, line spacing and centring
// as properties, pictures from the image cache laid over its lines, a click callback. A
// new list holds three sample lines; code that needs others works on the framework list.
#include "engine/ui/hxWidgetEx.h"
#include "framework/widgets/ListWidget.h"

#include <string>

class hxListWidget : public hxWidgetEx<Zestra::ListWidget> {
public:
    static const hxPropertyDesc kProperties[];

    explicit hxListWidget(const hxWidgetCreateInfo* info);

    void PaintContent(Zestra::Graphics* graphics) override;
    void RunClickCallback(int x, int y, int button, int clicks) override;

    std::string itemImage, hoverImage, selectImage, fontName, onClick, onEnter, onLeave;
    int interval = 20;
    bool centered = false;

private:
    void ApplyFont();
    void ApplyInterval() { lineHeight = interval; }
    void ApplyCentering() { justification = centered ? 1 : 0; }
    // The six colours of the framework list: background, outline, text, highlight,
    // selection, selected text.
    hxColor SlotColor(int slot);
    void SetSlotColor(int slot, hxColor color);
    // Slot 2; reading it also gives it to every line.
    hxColor LineTextColor();
    void SetLineTextColor(const char* text, int index, int setFlags);
};
