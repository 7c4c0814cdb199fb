#pragma once
// A property's text as an engine widget gives it; "" for a name it does not have.
#include "engine/ui/hxWidget.h"

#include <string>

namespace testing_support {

inline std::string WidgetText(hxWidget* widget, const char* property) {
    std::string out;
    widget->GetPropertyTextByName(property, out);
    return out;
}

} // namespace testing_support
