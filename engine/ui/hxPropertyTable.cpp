#include "engine/ui/hxPropertyTable.h"

#include "engine/ui/hxWidgetCore.h"

#include <algorithm>
#include <climits>
#include <cmath>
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

namespace {

// PropertyFloat of a number's exact text.
double Saturated(double value) {
    if (!(value == value))
        return 0;
    return double(float(std::clamp(value, -double(kMaxPropertyFloat), double(kMaxPropertyFloat))));
}

// strtol of a number's exact text: its whole part, saturated to a long, then cut to an
// int as the text path cuts it.
double WholePart(double value) {
    const double whole = std::trunc(value);
    const double limit = 9.2233720368547758e18; // 2^63
    const long part = whole >= limit ? LONG_MAX : whole <= -limit ? LONG_MIN : long(whole);
    return double(int(part));
}

} // namespace

double AsRead(const hxPropertyDesc& property, int textForm, double number) {
    const bool readsInt = property.form == hxTextInt || property.whole;
    if (textForm == hxNumberInt)
        return readsInt ? double(int(number)) : Saturated(double(int(number)));
    const float value = float(number);
    if (textForm == hxNumberFixed5) {
        // "inf" and "nan" read as no number for strtol, as themselves for atof.
        if (!std::isfinite(value))
            return readsInt ? 0 : Saturated(double(value));
        // The text's digits: the float times 10^5 is exact in a double, so rounding it
        // to a whole number (half to even) is printf's rounding, and the quotient is the
        // double nearest the text.
        const double d = value;
        const double rounded = std::fabs(d) >= 1e10 ? d : std::nearbyint(d * 1e5) / 1e5;
        return readsInt ? WholePart(rounded) : Saturated(rounded);
    }
    // "%.6g": whole numbers below a million are written as they are; others in digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e6f)
        return readsInt ? double(int(value)) : double(value);
    char text[48];
    FloatToText(value, text);
    return readsInt ? double(int(std::strtol(text, nullptr, 0))) : double(PropertyFloat(text));
}

double TakeNumber(hxWidgetCore& widget, const hxPropertyDesc& property, int index, double value, int setFlags,
                  double old) {
    if (property.form == hxTextInt)
        return property.quiet ? value : PostIntPropertyChange(index, widget, int(value), int(old), setFlags);
    if (property.whole)
        return PostIntPropertyChange(index, widget, int(value), int(old), setFlags);
    if (property.quiet || !hxWidgetCore::EditorActive())
        return value;
    return PostFloatPropertyChange(widget, index, float(old), float(value), setFlags);
}

hxColor ReadColor(hxWidgetCore& widget, int index, const char* text, int setFlags, const hxColor& old) {
    return ParseColorProperty(text, widget, index, setFlags, old);
}

const char* ReadString(hxWidgetCore& widget, int index, const char* text, int setFlags, const std::string& old) {
    return PostStringPropertyChange(text, widget, index, old, setFlags);
}

} // namespace hxProp
