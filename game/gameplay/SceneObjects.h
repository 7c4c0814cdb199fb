#pragma once
// The records a scene keeps of its interactive widgets. Widgets are held by name and
// looked up when they are used: the records outlive the layouts, which every other
// scene's entry clears. A running fly-out is held with the name it is registered under,
// since stopping every animation releases those built in code.
#include <string>
#include <vector>

class AnimationContainer;

// An animation built in code while the registry still holds it.
class TRunningAnimation {
public:
    // Null when none was set or the registry has let it go.
    AnimationContainer* Get() const;
    void Set(AnimationContainer* animation);
    // Releases it from the registry when it is still there.
    void Release();
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::string name_;
    AnimationContainer* container_ = nullptr;
};

// Releases a flight's two animations and deletes its particle trail.
void ReleaseFlight(TRunningAnimation& animation, TRunningAnimation& trailAnimation, int& trail);

// One piece of an item: a widget that counts toward it.
struct THiddenObjectPiece {
    std::string widgetName;
    std::string InventoryWidget; // added to the inventory when found; empty: only the list counts it
    bool bAccesible = false;     // it may be collected now
    bool bVisible = false;
    bool bFound = false;
    bool bHasDependency = false; // it waits for something else; the list shows it so
    bool bHandCursor = false;
    TRunningAnimation Animation;  // its fly-out
    TRunningAnimation PAnimation; // its particle trail's animation
    int trail = 0;                // its particle trail's number; 0: none
};

// One item of the list of objects to find.
struct THiddenObject {
    // sortOrder places the item among the text list's twelve slots, counted from 0 or 1.
    enum : int { kMaxPieces = 30, kMaxSortOrder = 12 };
    std::string displayName; // the list text and the item's key; "*..." is not counted
    int sortOrder = 0;
    std::vector<THiddenObjectPiece> pieces; // at most kMaxPieces
    int count() const { return int(pieces.size()); }
};

struct TTargetObject {
    int cursorKind = 1; // the cursor over it
    std::string widgetName;
};

// A widget shown only while the player holds the inventory item.
struct TStencilObject {
    std::string InventoryWidget;
    std::string Widget;
};

// An item that goes straight to the inventory when clicked.
struct TPickableObject {
    std::string widgetName, invWidgetName, invName;
    std::string particleName; // sparkles over it at the easy level
    bool bVisible = false, bHidden = false;
    bool bHintEnabled = true;
};

// An item lying in the scene that the player carries to its target there.
struct TUsableObject {
    std::string widgetName;
    std::string onWidgetName; // the target it is used on
    int cursor_kind = 0;
    bool bVisible = false, bHidden = false;
};

struct TTaskObject {
    std::string widgetName, taskItemName;
    bool bVisible = false;
    bool bHidden = false; // collected
    TRunningAnimation animation, pAnimation;
    int trail = 0;
};

struct THintObject {
    std::string widgetName;
    bool bVisible = false, bHidden = false;
    TRunningAnimation animation, pAnimation;
    int trail = 0;
};

// The first record whose widgetName is name, or null.
template <class Record>
Record* FindByWidget(std::vector<Record>& records, const std::string& name) {
    for (Record& record : records)
        if (record.widgetName == name)
            return &record;
    return nullptr;
}
