/*
 * Reads numbers and text from XML attributes, treating a null element like a missing attribute.
 * Text does the lookup for the three readers, and Held brings numbers into the caller's range.
 */
#include "framework/files/SaveAttributes.h"

#include <algorithm>
#include <cstdlib>
#include <tinyxml.h>

namespace Zestra {

namespace {

template <class T>
T Held(T value, T low, T high) {
    return std::max(low, std::min(value, high));
}

const char* Text(const TiXmlElement* element, const char* name) {
    return element ? element->Attribute(name) : nullptr;
}

} // namespace

int SaveInt(const TiXmlElement* element, const char* name, int low, int high) {
    const char* text = Text(element, name);
    // strtoll stops at its own limits on overlong digits, so the range check still sees a value of
    // the right sign.
    const long long value = text ? std::strtoll(text, nullptr, 10) : 0;
    return int(Held<long long>(value, low, high));
}

float SaveFloat(const TiXmlElement* element, const char* name, float low, float high) {
    const char* text = Text(element, name);
    double value = text ? std::strtod(text, nullptr) : 0;
    // Only NaN differs from itself. Left in, it would come out of Held as low rather than 0.
    if (!(value == value))
        value = 0;
    return float(Held<double>(value, low, high));
}

std::string SaveText(const TiXmlElement* element, const char* name) {
    const char* text = Text(element, name);
    return text ? std::string(text) : std::string();
}

} // namespace Zestra
