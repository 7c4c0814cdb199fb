#include "engine/ui/hxPropertyTable.h"

#include "engine/ui/hxWidgetCore.h"

#include <cstdlib>

namespace hxProp {

Zestra::Widget& FrameworkPart(hxWidgetCore& widget) { return *widget.GetFrameworkWidget(); }

void WriteText(const hxPropertyDesc& property, double number, std::string& out) {
    if (property.form == hxTextInt)
        out = FormatIntProperty(int(number));
    else
        out = FormatFloatProperty(float(number), property.form == hxTextFloat5);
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
