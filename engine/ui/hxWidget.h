#pragma once
// The engine-layer face of a widget: named, typed properties read and written as text,
// and the operations through which the registry, layouts, animations and the editor
// reach any widget alike. hxWidgetEx<T> supplies all of it, the property texts through
// the class's property table (hxPropertyTable.h).
#include <string>

namespace Zestra {
class Widget;
}
struct hxEvent;
class hxWidget;

// Property types; the number travels in events and animation files.
enum hxPropertyType : int {
    hxPropString = 0,
    hxPropInt = 1, // also flags and booleans
    hxPropColor = 2,
    hxPropFloat = 3,
};

// Flags of every property write.
enum : int {
    hxSetNotifyAlways = 1, // post the change even when the value stays
    hxSetAtKey = 2,        // animation playback: the frame is a key
    hxSetSelected = 4,     // added by the notifier for a widget selected in the editor
    hxSetDependents = 8,   // re-read what depends on the property
    hxSetHoldKey = 16,     // animation playback: the key holds its value
};

// The text a number written as a number stands for: what is stored is what that text
// reads as, so a number and its text write the same.
enum hxNumberText : int {
    hxNumberInt = 0,    // "%d" of an int
    hxNumberFloat = 1,  // "%.6g" of a float
    hxNumberFixed5 = 2, // "%1.5f" of a float
};

struct hxWidgetCreateInfo {
    const char* name;
    hxWidget* parent; // null: none
    const char* className;
    const char* layoutFile; // "" when not made by a layout
};

// What a named callback receives as its sender.
struct hxCallbackArgs {
    hxWidget* sender;
    int x;
    int y;
    int button;
    int clickCount;
};

class hxWidget {
public:
    virtual int PropertyCount() = 0;
    virtual const char* PropertyName(int index) = 0;
    // The value's text form; an index outside the table leaves out unchanged.
    virtual void GetPropertyText(int index, std::string& out) = 0;
    virtual void GetPropertyTextByName(const char* name, std::string& out) = 0;
    // Parses, stores and notifies; an index outside the table does nothing.
    virtual void SetPropertyText(int index, const char* text, int setFlags) = 0;
    virtual void SetPropertyByName(const char* name, const char* text, int setFlags) = 0;
    virtual int GetIntByName(const char* name) = 0;
    virtual int GetInt(int index) = 0;
    virtual float GetFloatByName(const char* name) = 0;
    virtual float GetFloat(int index) = 0;
    virtual void SetInt(int index, int value, int setFlags) = 0;
    virtual void SetIntByName(const char* name, int value, int setFlags) = 0;
    virtual void SetFloat(int index, float value, int setFlags) = 0;
    virtual void SetFloatByName(const char* name, float value, int setFlags) = 0;
    // A number without its text (textForm: hxNumberText); the same value as writing that
    // text.
    virtual void SetNumber(int index, double value, int textForm, int setFlags) = 0;
    virtual void SetNumberByName(const char* name, double value, int textForm, int setFlags) = 0;
    virtual float GetLeft() = 0;
    virtual float GetTop() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual float GetBottom() = 0;
    virtual float GetRight() = 0;
    virtual float LayerOffsetX() = 0;
    virtual float LayerOffsetY() = 0;
    virtual void SetLeft(float left) = 0;
    virtual void SetTop(float top) = 0;
    // 0 clear, 1 set, 2 toggle.
    virtual void SetEditorSelected(int mode) = 0;
    // 0: not consumed.
    virtual int HandleEvent(hxEvent* event, int deliveryFlags, const char* target) = 0;
    virtual const char* GetClassName() = 0;
    virtual const char* GetName() = 0;
    virtual hxWidget* GetParent() = 0;
    virtual Zestra::Widget* GetFrameworkWidget() = 0;
    virtual void Reposition() = 0;
    virtual int RawDataCount() = 0;
    virtual std::string GetRawData(int index) = 0;
    virtual void SetRawData(int index, const std::string& text) = 0;
    virtual void Refresh() = 0;
    virtual void GetScreenTransform(float* x, float* y, float* scale) = 0;

    virtual ~hxWidget() = default;

    // The editor's marks; frozen and hidden widgets ignore its rectangle query and moves.
    bool editorSelected = false;
    bool editorFrozen = false;
    bool editorHidden = false;

protected:
    friend class hxManager;
    // The registry points it at the widget's key text.
    const char* name_ = "";
};
