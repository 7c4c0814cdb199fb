#pragma once
// The text forms of property values and the change notices every write posts. Numbers
// are read and written in the "C" locale (nothing in the program changes LC_NUMERIC).
#include <string>

class hxWidget;

struct hxColor {
    int r = 0, g = 0, b = 0, a = 255;
    bool operator==(const hxColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::string FormatIntProperty(int value);                 // "%d"
std::string FormatColorProperty(const hxColor& color);    // "0x%08x" of a, r, g, b
std::string FormatFloatProperty(float value, bool fiveDecimals); // "%f" or "%1.5f"
// A number as a default text stream writes it (floats with six significant digits).
std::string IntToString(int value);
std::string FloatToString(float value);
// FloatToString's text into out (room for any float's); its length.
int FloatToText(float value, char (&out)[48]);

// Each posts event 15 when the value changed or setFlags has bit 0: ints always, the
// other types only while the editor is active. They return the new value.
const char* PostStringPropertyChange(const char* newText, hxWidget& widget, int index, const std::string& oldText,
                                     int setFlags);
int PostIntPropertyChange(int index, hxWidget& widget, int newValue, int oldValue, int setFlags);
hxColor PostColorPropertyChange(hxWidget& widget, int index, int setFlags, const hxColor& oldColor,
                                const hxColor& newColor);
float PostFloatPropertyChange(hxWidget& widget, int index, float oldValue, float newValue, int setFlags);

// The number of a float property's text as atof reads it, NaN as 0 and magnitudes past
// kMaxPropertyFloat cut to it: positions and sizes made from it stay within an int.
constexpr float kMaxPropertyFloat = 16777216.0f;
float PropertyFloat(const char* text);

// strtol base 0: decimal, "0x" hexadecimal, a leading 0 octal.
int ParseIntProperty(const char* text, hxWidget& widget, int index, int oldValue, int setFlags);
// strtoul base 0, then a = bits 24-31, r 16-23, g 8-15, b 0-7.
hxColor ParseColorProperty(const char* text, hxWidget& widget, int index, int setFlags, const hxColor& oldColor);
float ParseFloatProperty(const char* text, hxWidget& widget, int index, float oldValue, int setFlags);
