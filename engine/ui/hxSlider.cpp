#include "engine/ui/hxSlider.h"

#include "engine/cache/hxResourceCache.h"
#include "framework/graphics/MemoryImage.h"

const hxPropertyDesc hxSlider::kProperties[] = {
    {"Top", hxPropFloat},        {"Left", hxPropFloat},           {"Width", hxPropInt},
    {"Height", hxPropInt},       {"zOrder", hxPropInt},           {"OnClickCallback", hxPropString},
    {"Visible", hxPropInt},      {"TrackImage", hxPropString},    {"ThumbImage", hxPropString},
    {"Layer", hxPropInt},        {nullptr, 0},
};

hxSlider::hxSlider(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info, nullptr) {
    // Its own listener, which drops the notices; game code may put another in its place.
    listener = this;
    priority = 1;
    layer = 0;
    left = top = 0;
}

void hxSlider::GetPropertyText(int index, std::string& out) {
    if (GetPlacementText(index, out))
        return;
    switch (index) {
    case kOnClick: out = onClick; break;
    case kVisible: out = FormatIntProperty(visible); break;
    case kTrackImage: out = trackImageName; break;
    case kThumbImage: out = thumbImageName; break;
    case kLayer: out = FormatIntProperty(layer); break;
    default: break;
    }
}

void hxSlider::SetPropertyText(int index, const char* text, int setFlags) {
    if (!text)
        text = "";
    if (SetPlacementText(index, text, setFlags))
        return;
    auto integer = [&](int old) { return ParseIntProperty(text, *this, index, old, setFlags); };
    auto str = [&](std::string& value) { value = PostStringPropertyChange(text, *this, index, value, setFlags); };
    switch (index) {
    case kOnClick: str(onClick); break;
    case kVisible: visible = integer(visible) != 0; break;
    case kTrackImage: str(trackImageName); break;
    case kThumbImage: str(thumbImageName); break;
    case kLayer: layer = integer(layer); break;
    default: break;
    }
}

void hxSlider::PaintContent(Zestra::Graphics*) {
    // For the next drawing: the slider has already drawn this one.
    trackPicture = g_pHxResourceCache ? g_pHxResourceCache->GetImage(trackImageName, -1, nullptr) : nullptr;
    thumbPicture = g_pHxResourceCache ? g_pHxResourceCache->GetImage(thumbImageName, -1, nullptr) : nullptr;
    trackImage = trackPicture.get();
    thumbImage = thumbPicture.get();
}
