/*
 * Lets layouts write plain fields and leaves the picture work to painting. Paint turns the two
 * stored names into cache pictures and lends them to the framework box, which does the drawing, so
 * a changed property needs no apply step.
 */
#include "engine/ui/hxCheckBox.h"

#include "engine/cache/hxResourceCache.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

// "IsChecked" sets the flag alone: the listener hears nothing.
const hxPropertyDesc hxCheckBox::kProperties[] = {
    hxProp::Top, hxProp::Left, hxProp::Width, hxProp::Height, hxProp::ZOrder,
    hxProp::Field<&hxCheckBox::onClick>("OnClickCallback"),
    hxProp::Visible,
    hxProp::Field<&hxCheckBox::checkedImageName>("CheckedImage"),
    hxProp::Field<&hxCheckBox::uncheckedImageName>("UnCheckedImage"),
    hxProp::Field<&hxCheckBox::checked>("IsChecked"),
    hxProp::Layer,
    hxProp::Color,
    hxProp::Field<&hxCheckBox::id>("ID"),
    {},
};

hxCheckBox::hxCheckBox(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info, nullptr) {
    // Its own listener, which drops the notices; game code may put another in its place.
    listener = this;
    color = hxColor{255, 255, 255, 255};
    priority = 1;
    layer = 0;
    left = top = 0;
}

void hxCheckBox::Paint(Zestra::Graphics& graphics) {
    graphics.SetColor(Zestra::Color(color.r, color.g, color.b, color.a));
    // Opaque white draws the pictures untinted; {255, 255, 255, 128} already turns tinting on.
    graphics.SetColorizeImages(!(color == hxColor{255, 255, 255, 255}));
    checkedPicture = g_pHxResourceCache ? g_pHxResourceCache->GetImage(checkedImageName, -1, nullptr) : nullptr;
    uncheckedPicture = g_pHxResourceCache ? g_pHxResourceCache->GetImage(uncheckedImageName, -1, nullptr) : nullptr;
    // The base keeps bare pointers, so the owners are members: as locals they would drop their
    // hold when Paint returns. Without a cache both are null.
    checkedImage = checkedPicture.get();
    uncheckedImage = uncheckedPicture.get();
    Zestra::Checkbox::Paint(graphics);
}
