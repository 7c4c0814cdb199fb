#pragma once
// What every engine widget shares whatever framework widget it is: the property table
// with every property's text read and written here, numeric access through the text
// form, the layer position and clip, the editor's selection, dragging and events.
// hxWidgetEx<T> joins it to the framework class T.
#include "engine/ui/hxPropertyTable.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxWidget.h"

#include <cstdint>

namespace Zestra {
class Graphics;
class Widget;
struct IntRect;
}

class hxWidgetCore : public hxWidget {
public:
    hxWidgetCore(const hxPropertyDesc* table, const hxWidgetCreateInfo* info);

    // ---- hxWidget ----
    int PropertyCount() override { return propertyCount; }
    const char* PropertyName(int index) override;
    // Through the table; an entry without a setter ignores writes.
    void GetPropertyText(int index, std::string& out) override;
    void SetPropertyText(int index, const char* text, int setFlags) override;
    void GetPropertyTextByName(const char* name, std::string& out) override;
    void SetPropertyByName(const char* name, const char* text, int setFlags) override;
    int GetIntByName(const char* name) override;
    int GetInt(int index) override;
    float GetFloatByName(const char* name) override;
    float GetFloat(int index) override;
    void SetInt(int index, int value, int setFlags) override;
    void SetIntByName(const char* name, int value, int setFlags) override;
    void SetFloat(int index, float value, int setFlags) override;
    void SetFloatByName(const char* name, float value, int setFlags) override;
    // Through the entry's number setter when it has one, else through the number's text.
    void SetNumber(int index, double value, int textForm, int setFlags) override;
    void SetNumberByName(const char* name, double value, int textForm, int setFlags) override;
    float GetLeft() override { return left; }
    float GetTop() override { return top; }
    int GetWidth() override;
    int GetHeight() override;
    float GetBottom() override { return GetTop() + float(GetHeight()); }
    float GetRight() override { return GetLeft() + float(GetWidth()); }
    float LayerOffsetX() override;
    float LayerOffsetY() override;
    void SetLeft(float value) override;
    void SetTop(float value) override;
    void SetEditorSelected(int mode) override;
    int HandleEvent(hxEvent* event, int deliveryFlags, const char* target) override;
    const char* GetClassName() override { return className; }
    const char* GetName() override { return name_; }
    hxWidget* GetParent() override { return hxParent; }
    void Reposition() override;
    int RawDataCount() override { return 0; }
    std::string GetRawData(int) override { return std::string(); }
    void SetRawData(int, const std::string&) override {}
    void Refresh() override {}
    void GetScreenTransform(float* x, float* y, float* scale) override;

    // ---- what classes add or override ----
    virtual int OverlapsRegion(hxEvent* event);
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    // Narrows the clip to the widget's layer; classes call it first in PaintContent.
    virtual void PaintClipped(Zestra::Graphics* graphics);
    virtual void PaintContent(Zestra::Graphics*) {}
    virtual void PaintSecondPass(Zestra::Graphics*) {}
    virtual void RunClickCallback(int, int, int, int) {}
    virtual void RunMouseEnterCallback() {}
    virtual void RunMouseLeaveCallback() {}
    virtual void RunMouseDragCallback(int, int) {}
    virtual void RunMouseMoveCallback(int, int) {}
    virtual void RunMouseUpCallback(int, int, int, int) {}

    // The framework priority; out of the parent and in again, so that it is sorted anew
    // (in front of the siblings of equal priority).
    void SetZOrder(int priority);
    int GetZOrder();
    // "IgnoreMouseClicks": 1 while the framework widget takes no pointer hits.
    int IgnoresMouseClicks();
    void SetIgnoresMouseClicks(int ignore);
    // The first entry of that name, -1 when absent.
    int FindPropertyIndex(const char* name) const;
    static bool EditorActive();

    const hxPropertyDesc* propertyTable;
    int propertyCount = 0;
    const char* className;
    hxWidget* hxParent;
    bool editorDragging = false;
    int lastDragX = 0, lastDragY = 0;
    bool hovered = false;
    int layer = 0;
    float left = 0, top = 0;
    hxColor color;
    uint32_t selectionTime;

    // What this widget shows changed other than through the framework's own setters: the
    // part of the screen it paints is painted afresh at the next pass, every widget there
    // (engine widgets are transparent); the whole screen when that part is not known.
    void NotePictureChange();
    // The part of the screen image the widget and everything in it can paint: its own
    // area as the paint pass clips it, within the widgets it lies in; empty when the
    // top-level widget it lies in is to be painted whole anyway. False when not known: a
    // widget not in a manager's tree or a top-level one, one painting beyond its area,
    // the editor's marks.
    bool PaintArea(Zestra::IntRect& area);
    // The widget's part of the screen painted afresh at the next pass; false when its part
    // is not known (nothing asked).
    bool InvalidateOwnArea();
    // Draws beyond its own area (the clip set aside).
    virtual bool PaintsBeyondItsArea() const { return false; }
    // The framework's question for the classes whose paint only draws: outside the editor,
    // neither it nor a widget in it draws beyond its area or steps when painted.
    bool PaintStaysInside(const Zestra::Widget& self) const;
    // Tells the widget manager at each pass what it draws (an effect): a change of it needs
    // a pass, not an area.
    virtual bool RepaintsItselfEachPass() const { return false; }

protected:
    // The framework-side work of hxWidgetEx's overrides.
    void PaintWidget(Zestra::Graphics& graphics);
    void PaintWidgetOverlay(Zestra::Graphics& graphics);
    void PointerEntered();
    void PointerLeft();
    void PointerMoved(int x, int y);
    void PointerPressed(int x, int y, int button, int clicks);
    void PointerReleased(int x, int y, int button, int clicks);
    void PointerDragged(int x, int y);

private:
    static constexpr int kMaxPaintDepth = 32;
    // Runs the write of the property and asks for the widget's part of the screen to be
    // painted again when what it shows changed.
    template <class Write>
    void WriteWatched(const hxPropertyDesc& property, const Write& write);
    // The manager's pass count when the widget's part was last asked to be painted, -1: never.
    int areaAskedAtPass_ = -1;
    // The widget or one in it draws beyond its own area.
    static bool PaintsBeyond(Zestra::Widget* widget);
    // Inside another widget than the screen root.
    bool Nested();
    void MoveBy(hxEvent* event);
    void ListProperties();
    void PostWidgetInfo();
    void PostEditorPointer(int code, int x, int y, int button, int clicks);
};

// Entries most classes share. Properties 0-4 of the placed classes: "Top", "Left",
// "Width", "Height", "zOrder".
namespace hxProp {
inline constexpr hxPropertyDesc Top = Field<&hxWidgetCore::top, &hxWidgetCore::Reposition>("Top");
inline constexpr hxPropertyDesc Left = Field<&hxWidgetCore::left, &hxWidgetCore::Reposition>("Left");
inline constexpr hxPropertyDesc Width = Access<&hxWidgetCore::GetWidth, &hxWidgetCore::SetWidth>("Width");
inline constexpr hxPropertyDesc Height = Access<&hxWidgetCore::GetHeight, &hxWidgetCore::SetHeight>("Height");
inline constexpr hxPropertyDesc ZOrder = Access<&hxWidgetCore::GetZOrder, &hxWidgetCore::SetZOrder>("zOrder");
inline constexpr hxPropertyDesc Color = Field<&hxWidgetCore::color>("Color");
inline constexpr hxPropertyDesc Layer = Field<&hxWidgetCore::layer>("Layer");
inline constexpr hxPropertyDesc IgnoreMouseClicks =
    Access<&hxWidgetCore::IgnoresMouseClicks, &hxWidgetCore::SetIgnoresMouseClicks>("IgnoreMouseClicks");
} // namespace hxProp
