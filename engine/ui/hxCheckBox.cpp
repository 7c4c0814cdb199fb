#include "engine/ui/hxCheckBox.h"

#include "engine/cache/hxResourceCache.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

const hxPropertyDesc hxCheckBox::kProperties[] = {
    {"Top", hxPropFloat},          {"Left", hxPropFloat},          {"Width", hxPropInt},
    {"Height", hxPropInt},         {"zOrder", hxPropInt},          {"OnClickCallback", hxPropString},
    {"Visible", hxPropInt},        {"CheckedImage", hxPropString}, {"UnCheckedImage", hxPropString},
    {"IsChecked", hxPropInt},      {"Layer", hxPropInt},           {"Color", hxPropColor},
    {"ID", hxPropInt},             {nullptr, 0},
};

hxCheckBox::hxCheckBox(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info, nullptr) {
    // Its own listener, which drops the notices; game code may put another in its place.
    listener = this;
    color = hxColor{255, 255, 255, 255};
    priority = 1;
    layer = 0;
    left = top = 0;
}

void hxCheckBox::GetPropertyText(int index, std::string& out) {
    if (GetPlacementText(index, out))
        return;
    switch (index) {
    case kOnClick: out = onClick; break;
    case kVisible: out = FormatIntProperty(visible); break;
    case kCheckedImage: out = checkedImageName; break;
    case kUnCheckedImage: out = uncheckedImageName; break;
    case kIsChecked: out = FormatIntProperty(checked); break;
    case kLayer: out = FormatIntProperty(layer); break;
    case kColor: out = FormatColorProperty(color); break;
    case kId: out = FormatIntProperty(id); break;
    default: break;
    }
}

void hxCheckBox::SetPropertyText(int index, const char* text, int setFlags) {
    if (!text)
        text = "";
    if (SetPlacementText(index, text, setFlags))
        return;
    auto integer = [&](int old) { return ParseIntProperty(text, *this, index, old, setFlags); };
    auto str = [&](std::string& value) { value = PostStringPropertyChange(text, *this, index, value, setFlags); };
    switch (index) {
    case kOnClick: str(onClick); break;
    case kVisible: visible = integer(visible) != 0; break;
    case kCheckedImage: str(checkedImageName); break;
    case kUnCheckedImage: str(uncheckedImageName); break;
    // The flag alone: no notice, no repaint.
    case kIsChecked: checked = integer(checked) != 0; break;
    case kLayer: layer = integer(layer); break;
    case kColor: color = ParseColorProperty(text, *this, index, setFlags, color); break;
    case kId: id = integer(id); break;
    default: break;
    }
}

void hxCheckBox::Paint(Zestra::Graphics& graphics) {
    graphics.SetColor(Zestra::Color(color.r, color.g, color.b, color.a));
    graphics.SetColorizeImages(!(color == hxColor{255, 255, 255, 255}));
    checkedPicture = g_pHxResourceCache ? g_pHxResourceCache->GetImage(checkedImageName, -1, nullptr) : nullptr;
    uncheckedPicture = g_pHxResourceCache ? g_pHxResourceCache->GetImage(uncheckedImageName, -1, nullptr) : nullptr;
    checkedImage = checkedPicture.get();
    uncheckedImage = uncheckedPicture.get();
    Zestra::Checkbox::Paint(graphics);
}
