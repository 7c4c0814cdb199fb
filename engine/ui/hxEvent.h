#pragma once
// The engine's event records. Every record starts with its int code; the fields after it
// depend on the code and are byte-packed, as the editor library sees them. Texts given
// as pointers belong to the sender for the duration of the call; records live on the
// sender's stack, so no handler keeps a pointer into one.
#include <cstdint>

enum hxEventCode : int {
    hxEvCreateWidget = 1,
    hxEvListClasses = 2,
    hxEvClassName = 3,
    hxEvQueryRegion = 4,
    hxEvMoveBy = 5,
    hxEvEditorPointerDown = 6,
    hxEvEditorPointerUp = 7,
    hxEvEditorDrag = 8,
    hxEvSelected = 9,
    hxEvDeselected = 10,
    hxEvSetSelected = 11,
    hxEvProperty = 12,
    hxEvListProperties = 13,
    hxEvSetProperty = 14,
    hxEvPropertyChanged = 15,
    hxEvRecordKeys = 16,
    hxEvShowFrame = 17,
    hxEvUpdate = 18,
    hxEvQueryWidgets = 19,
    hxEvWidgetInfo = 20,
    hxEvWidgetCreated = 21,
    hxEvSaveAnimation = 22,
    hxEvLoadAnimation = 23,
    hxEvSaveLayout = 24,
    hxEvLoadLayout = 25,
    hxEvWidgetDeleted = 26,
    hxEvRenameWidget = 27,
    hxEvDeleteSelf = 28,
    hxEvWidgetRenamed = 29,
    hxEvClearLayouts = 32,
    hxEvSetHidden = 42,
    hxEvSetFrozen = 43,
    hxEvKeyDown = 44,
    hxEvScrollLayers = 49,
    hxEvMoveDistortion = 50,
};

// Delivery flags of hxManager::SendEvent, OR-ed.
enum : int {
    hxDeliverSelected = 1, // widgets selected in the editor
    hxDeliverAll = 2,      // every registered widget
    hxDeliverTarget = 4,   // the widget registered under the target name
    hxDeliverEverything = -1,
};

#pragma pack(push, 1)

struct hxEvent {
    int code;
};

struct hxTwoTextsEvent : hxEvent { // 1
    const char* className;
    const char* name;
};
struct hxTextEvent : hxEvent { // 3, 9, 10, 21
    const char* text;
};
struct hxRectEvent : hxEvent { // 4
    int x, y, width, height;
};
struct hxMoveEvent : hxEvent { // 5, 50
    int dx, dy;
};
struct hxEditorPointerEvent : hxEvent { // 6, 7
    int x, y, button, clickCount;
    uint8_t ctrl;
    int layoutX, layoutY;
};
struct hxEditorDragEvent : hxEvent { // 8
    int dx, dy, x, y;
};
struct hxIntEvent : hxEvent { // 11
    int value;
};
struct hxPropertyEvent : hxEvent { // 12
    const char* property;
    int type;
    const char* value;
};
struct hxSetPropertyEvent : hxEvent { // 14
    const char* property;
    const char* value;
    int setFlags;
};
struct hxPropertyChangedEvent : hxEvent { // 15
    int type;
    const char* widget;
    const char* property;
    const char* oldValue;
    const char* newValue;
    int setFlags;
};
struct hxWidgetInfoEvent : hxEvent { // 20
    const char* name;
    const char* parentName;
    uint8_t selected, hidden, frozen, zOrder;
};
struct hxPathEvent : hxEvent { // 22 to 25
    char path[260];
};
struct hxRenameEvent : hxEvent { // 27
    char oldName[260];
    char newName[260];
};
struct hxByteEvent : hxEvent { // 16, 42, 43
    uint8_t value;
};
struct hxKeyEvent : hxEvent { // 44
    int key;
    uint8_t ctrl, alt;
};
struct hxFloatEvent : hxEvent { // 49
    float value;
};

#pragma pack(pop)
