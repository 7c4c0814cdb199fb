#pragma once
// A widget class lists each property once, in the order layouts save them: its name,
// the type events and animation files carry, where the value lives (a field of the
// widget or of its framework part, or a getter and a setter) and what a write does
// besides storing the value. hxWidgetCore reads and writes every property through it.
//
//   hxProp::Field<&hxSlider::thumbImageName>("ThumbImage")
//   hxProp::Field<&hxEditWidget::fontScale, &hxEditWidget::ApplyFont>("FontScale").Fixed5()
//   hxProp::Access<&hxWidgetCore::GetWidth, &hxWidgetCore::SetWidth>("Width")
//
// The text form follows the value's type: int and bool "%d" (read with strtol base 0),
// float "%f", hxColor "0x%08x", std::string as it is. A write posts the change notice of
// its form (hxPropertyText.h) unless the entry is Quiet(). A number property stored by
// value also takes numbers (animations, numeric access) without a text made and read.
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxWidget.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace Zestra {
class Widget;
}
class hxWidgetCore;

enum hxTextForm : uint8_t { hxTextInt, hxTextFloat, hxTextFloat5, hxTextColor, hxTextString };

// One entry of a class's property table; a table ends with an entry without a name.
struct hxPropertyDesc {
    using Getter = void (*)(hxWidgetCore& widget, const hxPropertyDesc& property, std::string& out);
    using Setter = void (*)(hxWidgetCore& widget, const hxPropertyDesc& property, int index, const char* text,
                            int setFlags);

    // The value of a number property, exactly; its text is WriteText of it.
    using Number = double (*)(hxWidgetCore& widget, const hxPropertyDesc& property);

    const char* name = nullptr;
    int type = 0; // hxPropertyType
    Getter get = nullptr;
    Number number = nullptr; // null: a string or a colour
    Setter set = nullptr; // null: writes are ignored
    // A write of the value a text reads as (hxProp::AsRead), with the same notice and
    // effect as that text's; null: numbers go through their text.
    using NumberSetter = void (*)(hxWidgetCore& widget, const hxPropertyDesc& property, int index, double value,
                                  int setFlags);
    NumberSetter setNumber = nullptr;
    uint8_t form = hxTextInt;
    bool quiet = false; // read with atof/atoi and no change notice
    bool whole = false; // a float read as a whole number, with an int notice
    int element = 0;    // of an array field, or the slot a getter and setter take

    // "%1.5f" instead of "%f".
    constexpr hxPropertyDesc Fixed5() const { return With(&hxPropertyDesc::form, uint8_t(hxTextFloat5)); }
    // A number written (and published) as a float whatever its field holds.
    constexpr hxPropertyDesc FloatText() const {
        return With(&hxPropertyDesc::form, uint8_t(hxTextFloat)).With(&hxPropertyDesc::type, int(hxPropFloat));
    }
    constexpr hxPropertyDesc Quiet() const { return With(&hxPropertyDesc::quiet, true); }
    constexpr hxPropertyDesc Whole() const { return With(&hxPropertyDesc::whole, true); }
    constexpr hxPropertyDesc At(int i) const { return With(&hxPropertyDesc::element, i); }
    // The type published for the property when it is not that of its text form.
    constexpr hxPropertyDesc Published(int t) const { return With(&hxPropertyDesc::type, t); }

private:
    template <class M, class V>
    constexpr hxPropertyDesc With(M hxPropertyDesc::*member, V value) const {
        hxPropertyDesc copy = *this;
        copy.*member = value;
        return copy;
    }
};

namespace hxProp {

// ---- how a member pointer reaches its widget ----

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

template <class F>
struct Function {};
template <class R, class... A>
struct Function<R(A...)> {
    using Result = R;
    static constexpr size_t arity = sizeof...(A);
};
template <class R, class... A>
struct Function<R(A...) const> : Function<R(A...)> {};

Zestra::Widget& FrameworkPart(hxWidgetCore& widget);

// The object of class C a member pointer of C applies to: the engine part or the framework part.
template <class C>
C& Owner(hxWidgetCore& widget) {
    if constexpr (std::is_base_of_v<hxWidgetCore, C> || std::is_base_of_v<C, hxWidgetCore>)
        return static_cast<C&>(widget);
    else
        return static_cast<C&>(FrameworkPart(widget));
}

// ---- values ----

// The value a data member or getter gives (an array element, or a slot for a getter).
template <auto Get>
auto Read(hxWidgetCore& widget, int element) {
    using M = MemberOf<decltype(Get)>;
    auto& owner = Owner<typename M::Class>(widget);
    if constexpr (std::is_function_v<typename M::Type>) {
        if constexpr (Function<typename M::Type>::arity == 1)
            return (owner.*Get)(element);
        else
            return (owner.*Get)();
    } else if constexpr (std::is_array_v<typename M::Type>) {
        return (owner.*Get)[element];
    } else {
        return owner.*Get;
    }
}

template <class T>
constexpr uint8_t FormOf() {
    if constexpr (std::is_same_v<T, std::string>)
        return hxTextString;
    else if constexpr (std::is_same_v<T, hxColor>)
        return hxTextColor;
    else if constexpr (std::is_floating_point_v<T>)
        return hxTextFloat;
    else
        return hxTextInt;
}

constexpr int TypeOf(uint8_t form) {
    return form == hxTextString ? hxPropString
           : form == hxTextColor ? hxPropColor
           : form == hxTextInt   ? hxPropInt
                                 : hxPropFloat;
}

// The shared, untemplated work: the text of a value, and the value a write gives (with its notice).
void WriteText(const hxPropertyDesc& property, double number, std::string& out);
// PropertyFloat of WriteText of the number: a float read back from its text.
float ReadBack(const hxPropertyDesc& property, double number);
double ReadNumber(hxWidgetCore& widget, const hxPropertyDesc& property, int index, const char* text, int setFlags,
                  double old);
hxColor ReadColor(hxWidgetCore& widget, int index, const char* text, int setFlags, const hxColor& old);
// What the number's text (textForm: hxNumberText) reads as in the property: an int for an
// int or whole property, else a float, saturated as PropertyFloat does.
double AsRead(const hxPropertyDesc& property, int textForm, double number);
// ReadNumber for a value AsRead gave.
double TakeNumber(hxWidgetCore& widget, const hxPropertyDesc& property, int index, double value, int setFlags,
                  double old);
const char* ReadString(hxWidgetCore& widget, int index, const char* text, int setFlags, const std::string& old);

template <class T>
void ToText(const hxPropertyDesc& property, const T& value, std::string& out) {
    if constexpr (std::is_same_v<T, std::string>)
        out = value;
    else if constexpr (std::is_same_v<T, hxColor>)
        out = FormatColorProperty(value);
    else
        WriteText(property, double(value), out);
}

// The value of a write, parsed against the old one and with the form's notice posted.
template <class T>
T FromText(hxWidgetCore& widget, const hxPropertyDesc& property, int index, const char* text, int setFlags,
           const T& old) {
    if constexpr (std::is_same_v<T, std::string>)
        return ReadString(widget, index, text, setFlags, old);
    else if constexpr (std::is_same_v<T, hxColor>)
        return ReadColor(widget, index, text, setFlags, old);
    else
        return static_cast<T>(ReadNumber(widget, property, index, text, setFlags, double(old)));
}

template <auto Get>
void GetText(hxWidgetCore& widget, const hxPropertyDesc& property, std::string& out) {
    ToText(property, Read<Get>(widget, property.element), out);
}

template <auto Get>
double GetNumber(hxWidgetCore& widget, const hxPropertyDesc& property) {
    return double(Read<Get>(widget, property.element));
}

// Runs the hook of a field: a member function taking nothing or the write's flags.
template <auto Hook>
void RunHook(hxWidgetCore& widget, int setFlags) {
    if constexpr (!std::is_same_v<decltype(Hook), std::nullptr_t>) {
        using M = MemberOf<decltype(Hook)>;
        auto& owner = Owner<typename M::Class>(widget);
        if constexpr (Function<typename M::Type>::arity == 1)
            (owner.*Hook)(setFlags);
        else
            (owner.*Hook)();
    }
}

template <auto Member>
auto& FieldOf(hxWidgetCore& widget, const hxPropertyDesc& property) {
    using M = MemberOf<decltype(Member)>;
    auto& owner = Owner<typename M::Class>(widget);
    if constexpr (std::is_array_v<typename M::Type>)
        return (owner.*Member)[property.element];
    else
        return owner.*Member;
}

template <auto Member, auto Hook>
void SetField(hxWidgetCore& widget, const hxPropertyDesc& property, int index, const char* text, int setFlags) {
    auto& value = FieldOf<Member>(widget, property);
    using T = std::remove_reference_t<decltype(value)>;
    // Parsed first: the notice goes out before the hook runs, as it always has.
    T parsed = FromText<T>(widget, property, index, text, setFlags, value);
    value = std::move(parsed);
    RunHook<Hook>(widget, setFlags);
}

template <auto Member, auto Hook>
void SetFieldNumber(hxWidgetCore& widget, const hxPropertyDesc& property, int index, double number, int setFlags) {
    auto& value = FieldOf<Member>(widget, property);
    using T = std::remove_reference_t<decltype(value)>;
    value = static_cast<T>(TakeNumber(widget, property, index, number, setFlags, double(value)));
    RunHook<Hook>(widget, setFlags);
}

// A setter taking the value (after a slot, when it has two parameters), or the text
// itself with the property's index and the write's flags, to parse it its own way.
template <auto Get, auto Set>
void SetThrough(hxWidgetCore& widget, const hxPropertyDesc& property, int index, const char* text, int setFlags) {
    using S = MemberOf<decltype(Set)>;
    auto& owner = Owner<typename S::Class>(widget);
    if constexpr (Function<typename S::Type>::arity == 3) {
        (owner.*Set)(text, index, setFlags);
    } else {
        using T = std::decay_t<decltype(Read<Get>(widget, 0))>;
        T value = FromText<T>(widget, property, index, text, setFlags, Read<Get>(widget, property.element));
        if constexpr (Function<typename S::Type>::arity == 2)
            (owner.*Set)(property.element, value);
        else
            (owner.*Set)(value);
    }
}

template <auto Get, auto Set>
void SetThroughNumber(hxWidgetCore& widget, const hxPropertyDesc& property, int index, double number, int setFlags) {
    using S = MemberOf<decltype(Set)>;
    auto& owner = Owner<typename S::Class>(widget);
    using T = std::decay_t<decltype(Read<Get>(widget, 0))>;
    const double old = double(Read<Get>(widget, property.element));
    T value = static_cast<T>(TakeNumber(widget, property, index, number, setFlags, old));
    if constexpr (Function<typename S::Type>::arity == 2)
        (owner.*Set)(property.element, value);
    else
        (owner.*Set)(value);
}

template <auto Get>
constexpr uint8_t FormOfGetter() {
    return FormOf<std::decay_t<decltype(Read<Get>(std::declval<hxWidgetCore&>(), 0))>>();
}

template <auto Get>
constexpr bool IsNumber() {
    return FormOfGetter<Get>() != hxTextString && FormOfGetter<Get>() != hxTextColor;
}

// ---- the entries ----

// What both kinds of entry take from the getter: the text form and the published type.
template <auto Get>
constexpr hxPropertyDesc ReadOnly(const char* name) {
    hxPropertyDesc property;
    property.name = name;
    property.form = FormOfGetter<Get>();
    property.type = TypeOf(property.form);
    property.get = &GetText<Get>;
    if constexpr (IsNumber<Get>())
        property.number = &GetNumber<Get>;
    return property;
}

// A data member (an array: with At), and a member function run after each write,
// taking nothing or the write's flags.
template <auto Member, auto Hook = nullptr>
constexpr hxPropertyDesc Field(const char* name) {
    hxPropertyDesc property = ReadOnly<Member>(name);
    property.set = &SetField<Member, Hook>;
    if constexpr (IsNumber<Member>())
        property.setNumber = &SetFieldNumber<Member, Hook>;
    return property;
}

// A getter (a data member, or a member function taking nothing or a slot) and a setter
// (null for none; see SetThrough).
template <auto Get, auto Set>
constexpr hxPropertyDesc Access(const char* name) {
    hxPropertyDesc property = ReadOnly<Get>(name);
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
        property.set = &SetThrough<Get, Set>;
        if constexpr (IsNumber<Get>() && Function<typename MemberOf<decltype(Set)>::Type>::arity != 3)
            property.setNumber = &SetThroughNumber<Get, Set>;
    }
    return property;
}

} // namespace hxProp
