#include "game/gameplay/SaveAttributes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tinyxml.h>

int SaveInt(const TiXmlElement* element, const char* name) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return 0;
    long long value = std::strtoll(text, nullptr, 10);
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string SaveText(const TiXmlElement* element, const char* name) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? std::string(text) : std::string();
}
