/*
 * Converts property values to text and back, and tells the manager when a written value differs
 * from the old one. A Parse function reads the text and hands the old and new value to the Post
 * function of its type, which compares them, formats both and sends the event through PostChange.
 * Nothing here stores the value in the widget: the caller must assign what is returned. The global
 * manager pointer is the one piece of shared state, and it may be null.
 */
#include "engine/ui/hxPropertyText.h"

#include "engine/ui/hxEvent.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool EditorActive() { return g_pHxManager && g_pHxManager->EditorMode(); }

void PostChange(hxWidget& widget, int index, int type, const char* oldText, const char* newText, int setFlags) {
    // Int changes get here without an EditorActive test, so the manager has to be checked again.
    if (!g_pHxManager)
        return;
    hxPropertyChangedEvent event;
    event.code = hxEvPropertyChanged;
    event.type = type;
    event.widget = widget.GetName();
    event.property = widget.PropertyName(index);
    event.oldValue = oldText;
    event.newValue = newText;
    // The selection bit is added for the receiver; the callers' own tests have already been made
    // on the flags without it.
    event.setFlags = setFlags | (widget.editorSelected ? hxSetSelected : 0);
    g_pHxManager->SendEvent(&event, hxDeliverEverything, nullptr);
}

// Each channel is cut to its low 8 bits, so 256 packs as 0 and -1 as 255. Opaque r 255, g 128, b 0
// gives 0xffff8000.
uint32_t Pack(const hxColor& c) {
    return uint32_t(c.a & 0xff) << 24 | uint32_t(c.r & 0xff) << 16 | uint32_t(c.g & 0xff) << 8 | uint32_t(c.b & 0xff);
}

} // namespace

std::string FormatIntProperty(int value) {
    char text[16];
    // to_chars writes no terminator, so the end pointer sets the length. The longest int takes 11
    // characters.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::string FormatColorProperty(const hxColor& color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", unsigned(Pack(color)));
    return text;
}

std::string FormatFloatProperty(float value, bool fiveDecimals) {
    // Written on every paint and write of a float. Fixed notation with a precision rounds
    // exactly as printf does, without its format parsing; what it cannot write (not a
    // number, no room) goes to printf.
    if (std::isfinite(value)) {
        // The longest finite float needs 47 characters: a sign, 39 digits, the point and six
        // decimals.
        char fixed[64];
        const std::to_chars_result end =
            std::to_chars(fixed, fixed + sizeof fixed, double(value), std::chars_format::fixed, fiveDecimals ? 5 : 6);
        if (end.ec == std::errc())
            return std::string(fixed, end.ptr);
    }
    const char* format = fiveDecimals ? "%1.5f" : "%f";
    char shortText[48];
    int length = std::snprintf(shortText, sizeof shortText, format, double(value));
    if (length >= 0 && length < int(sizeof shortText))
        return std::string(shortText, size_t(length));
    // The first call reported the full length, so the text is made that long and printed again;
    // the extra 1 lets the terminator fall on the string's own.
    std::string text(size_t(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, double(value));
    return text;
}

// A default text stream's forms, without making a stream: "%d", and "%.6g" of the float.
std::string IntToString(int value) {
    char text[16];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::string FloatToString(float value) {
    char text[48];
    return std::string(text, size_t(FloatToText(value, text)));
}

// Six significant digits in general notation: 0.1 stays "0.1", while 1234567 becomes
// "1.23457e+06".
int FloatToText(float value, char (&text)[48]) {
    // Written on every float write by name (animated widgets, each update): to_chars with
    // a precision is printf's "%.6g" without its format parsing.
    if (std::isfinite(value)) {
        // One byte is held back for the terminator written below.
        const std::to_chars_result end =
            std::to_chars(text, text + sizeof text - 1, double(value), std::chars_format::general, 6);
        if (end.ec == std::errc()) {
            *end.ptr = '\0';
            return int(end.ptr - text);
        }
    }
    const int length = std::snprintf(text, sizeof text, "%.6g", double(value));
    return std::clamp(length, 0, int(sizeof text) - 1);
}

const char* PostStringPropertyChange(const char* newText, hxWidget& widget, int index, const std::string& oldText,
                                     int setFlags) {
    // The returned pointer is the caller's own text or a literal, so it is good for as long as the
    // caller's text is.
    if (!newText)
        newText = "";
    if (EditorActive() && (oldText != newText || (setFlags & hxSetNotifyAlways)))
        PostChange(widget, index, hxPropString, oldText.c_str(), newText, setFlags);
    return newText;
}

int PostIntPropertyChange(int index, hxWidget& widget, int newValue, int oldValue, int setFlags) {
    if (newValue != oldValue || (setFlags & hxSetNotifyAlways))
        PostChange(widget, index, hxPropInt, FormatIntProperty(oldValue).c_str(), FormatIntProperty(newValue).c_str(),
                   setFlags);
    return newValue;
}

hxColor PostColorPropertyChange(hxWidget& widget, int index, int setFlags, const hxColor& oldColor,
                                const hxColor& newColor) {
    // Packed values are compared, so a notice goes out when the two texts would differ, not when
    // channels differ above their low 8 bits.
    if (EditorActive() && (Pack(oldColor) != Pack(newColor) || (setFlags & hxSetNotifyAlways)))
        PostChange(widget, index, hxPropColor, FormatColorProperty(oldColor).c_str(),
                   FormatColorProperty(newColor).c_str(), setFlags);
    return newColor;
}

float PostFloatPropertyChange(hxWidget& widget, int index, float oldValue, float newValue, int setFlags) {
    // The comparison is exact but the texts have five decimals: going from 1.0 to 1.000001 posts a
    // notice whose old and new text are both "1.00000".
    if (EditorActive() && (oldValue != newValue || (setFlags & hxSetNotifyAlways)))
        PostChange(widget, index, hxPropFloat, FormatFloatProperty(oldValue, true).c_str(),
                   FormatFloatProperty(newValue, true).c_str(), setFlags);
    return newValue;
}

int ParseIntProperty(const char* text, hxWidget& widget, int index, int oldValue, int setFlags) {
    // Reading stops at the first character that does not fit: "12px" gives 12, and text without a
    // number gives 0.
    int value = int(std::strtol(text ? text : "", nullptr, 0));
    return PostIntPropertyChange(index, widget, value, oldValue, setFlags);
}

hxColor ParseColorProperty(const char* text, hxWidget& widget, int index, int setFlags, const hxColor& oldColor) {
    // Unsigned reading matters where long has 32 bits: strtol would cut values from 0x80000000 up
    // to 0x7fffffff. "0x80ff0000" gives a 128, r 255, g 0, b 0.
    auto packed = uint32_t(std::strtoul(text ? text : "", nullptr, 0));
    hxColor color;
    color.a = int(packed >> 24 & 0xff);
    color.r = int(packed >> 16 & 0xff);
    color.g = int(packed >> 8 & 0xff);
    color.b = int(packed & 0xff);
    return PostColorPropertyChange(widget, index, setFlags, oldColor, color);
}

float PropertyFloat(const char* text) {
    double value = std::atof(text ? text : "");
    // NaN is the one value unequal to itself. It must go before the clamp, whose comparisons would
    // let it through.
    if (!(value == value))
        return 0.0f;
    // Clamped while still a double, because converting one beyond float's range is undefined;
    // "inf" ends as 16777216.
    return float(std::clamp(value, -double(kMaxPropertyFloat), double(kMaxPropertyFloat)));
}

float ParseFloatProperty(const char* text, hxWidget& widget, int index, float oldValue, int setFlags) {
    float value = PropertyFloat(text);
    if (EditorActive())
        PostFloatPropertyChange(widget, index, oldValue, value, setFlags);
    return value;
}
