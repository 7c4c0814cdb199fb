#include "engine/ui/hxSlider.h"

#include "engine/cache/hxResourceCache.h"
#include "framework/graphics/MemoryImage.h"

const hxPropertyDesc hxSlider::kProperties[] = {
    hxProp::Top, hxProp::Left, hxProp::Width, hxProp::Height, hxProp::ZOrder,
    hxProp::Field<&hxSlider::onClick>("OnClickCallback"), hxProp::Visible,
    hxProp::Field<&hxSlider::trackImageName>("TrackImage"), hxProp::Field<&hxSlider::thumbImageName>("ThumbImage"),
    hxProp::Layer, {},
};

hxSlider::hxSlider(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info, nullptr) {
    // Its own listener, which drops the notices; game code may put another in its place.
    listener = this;
    priority = 1;
    layer = 0;
    left = top = 0;
}

void hxSlider::PaintContent(Zestra::Graphics*) {
    // For the next drawing: the slider has already drawn this one.
    trackPicture = g_pHxResourceCache ? g_pHxResourceCache->GetImage(trackImageName, -1, nullptr) : nullptr;
    thumbPicture = g_pHxResourceCache ? g_pHxResourceCache->GetImage(thumbImageName, -1, nullptr) : nullptr;
    // Pictures that came (or changed) show at the next drawing, which they ask for.
    if (trackImage != trackPicture.get() || thumbImage != thumbPicture.get())
        NotePictureChange();
    trackImage = trackPicture.get();
    thumbImage = thumbPicture.get();
}
