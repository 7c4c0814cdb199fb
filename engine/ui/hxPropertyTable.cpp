#include "engine/ui/hxPropertyTable.h"

#include "engine/ui/hxWidgetCore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace hxProp {

Zestra::Widget& FrameworkPart(hxWidgetCore& widget) { return *widget.GetFrameworkWidget(); }

void WriteText(const hxPropertyDesc& property, double number, std::string& out) {
    if (property.form == hxTextInt)
        out = FormatIntProperty(int(number));
    else
        out = FormatFloatProperty(float(number), property.form == hxTextFloat5);
}

float ReadBack(const hxPropertyDesc& property, double number) {
    // Read back on every paint (the screen's zoom) and update: the last numbers' texts are
    // remembered, by what the text follows from.
    struct Seen {
        uint8_t form;
        double number;
        float value;
        bool used;
    };
    static thread_local Seen seen[64];
    uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    Seen& slot = seen[(bits ^ (bits >> 29) ^ (bits >> 47) ^ property.form) & 63];
    if (slot.used && slot.form == property.form && std::memcmp(&slot.number, &number, sizeof number) == 0)
        return slot.value;
    std::string text;
    WriteText(property, number, text);
    slot = Seen{property.form, number, PropertyFloat(text.c_str()), true};
    return slot.value;
}

double ReadNumber(hxWidgetCore& widget, const hxPropertyDesc& property, int index, const char* text, int setFlags,
                  double old) {
    if (property.form == hxTextInt)
        return property.quiet ? std::atoi(text) : ParseIntProperty(text, widget, index, int(old), setFlags);
    if (property.whole)
        return ParseIntProperty(text, widget, index, int(old), setFlags);
    if (property.quiet)
        return PropertyFloat(text);
    return ParseFloatProperty(text, widget, index, float(old), setFlags);
}

hxColor ReadColor(hxWidgetCore& widget, int index, const char* text, int setFlags, const hxColor& old) {
    return ParseColorProperty(text, widget, index, setFlags, old);
}

const char* ReadString(hxWidgetCore& widget, int index, const char* text, int setFlags, const std::string& old) {
    return PostStringPropertyChange(text, widget, index, old, setFlags);
}

} // namespace hxProp
