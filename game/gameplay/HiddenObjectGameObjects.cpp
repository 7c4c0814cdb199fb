// The scene's registries: adding, finding and changing records.
#include "game/gameplay/HiddenObjectGame.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/Utilities.h"
#include "game/gameplay/HiddenObjectsListInterface.h"

#include <algorithm>

namespace {

// Reports a widget the scene expects and its layouts lack.
void ExpectWidget(const std::string& name) {
    // The lookup's result is not used, so the caller goes on and adds its record whether or not
    // the widget exists.
    if (g_pHxManager)
        g_pHxManager->FindWidget(name);
}

// Removes only the first record of that widget and tells whether there was one. The erase shifts
// the later records down, so a pointer from FindByWidget into the same registry must not be used
// afterwards.
template <class Record>
bool EraseByWidget(std::vector<Record>& records, const std::string& name) {
    auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.widgetName == name; });
    if (it == records.end())
        return false;
    records.erase(it);
    return true;
}

// The flag of the first record of that widget; false when there is none.
template <class Record>
bool SetFlag(std::vector<Record>& records, const std::string& name, bool Record::*flag, bool value) {
    // The member pointer lets one helper serve several flags and record types. The returned bool
    // lets callers refresh the widgets only when a record was really changed.
    Record* record = FindByWidget(records, name);
    if (record)
        record->*flag = value;
    return record != nullptr;
}

} // namespace

// ---- hidden objects ----

void THiddenObjectGame::AddHiddenObject(const std::string& displayName, const std::string& widgetName, int sortOrder,
                                        const std::string& inventoryWidgetName, bool accessible, bool visible,
                                        bool found, bool hasDependency) {
    // Items are keyed by display name. Adding "Key" with widget k1 and then "Key" with k2 gives
    // one item of two pieces, and the second call's sortOrder is ignored.
    int index = FindHiddenObjectIndex(displayName);
    if (index < 0) {
        hiddenObjects.push_back(THiddenObject{displayName, sortOrder, {}});
        index = int(hiddenObjects.size()) - 1;
    }
    // The reference is taken only after the push_back above, which may move all items to new
    // storage.
    THiddenObject& item = hiddenObjects[size_t(index)];
    if (item.count() >= THiddenObject::kMaxPieces) {
        Zestra::DebugPrintf("THiddenObjectGame: \"%s\" holds %d pieces already; \"%s\" is not added\n",
                            displayName.c_str(), THiddenObject::kMaxPieces, widgetName.c_str());
        return;
    }
    // Only the record is made here; the list on screen learns of it when FillObjectList runs. The
    // widget name is not compared with those already held, and FindPiece stops at the first piece
    // that matches.
    ExpectWidget(widgetName);
    THiddenObjectPiece piece;
    piece.widgetName = widgetName;
    piece.InventoryWidget = inventoryWidgetName;
    piece.bAccesible = accessible;
    piece.bVisible = visible;
    piece.bFound = found;
    piece.bHasDependency = hasDependency;
    item.pieces.push_back(std::move(piece));
}

// The comparison is exact, including case. The index holds only until an item is removed, as
// LimitHiddenObjects does, so callers look it up again by name instead of keeping it.
int THiddenObjectGame::FindHiddenObjectIndex(const std::string& displayName) const {
    for (size_t i = 0; i < hiddenObjects.size(); ++i)
        if (hiddenObjects[i].displayName == displayName)
            return int(i);
    return -1;
}

// Returns the first match in registry order, as a pointer into the item's own vector. Adding a
// piece to that item or removing items can leave the pointer dangling.
THiddenObjectPiece* THiddenObjectGame::FindPiece(const std::string& widgetName) {
    for (THiddenObject& item : hiddenObjects)
        if (THiddenObjectPiece* piece = FindByWidget(item.pieces, widgetName))
            return piece;
    return nullptr;
}

// An unknown name is ignored. The widgets are not refreshed, as CollectHiddenObject reads the flag
// at the moment of the click.
void THiddenObjectGame::SetHiddenObjectAccessible(const std::string& widgetName) {
    if (THiddenObjectPiece* piece = FindPiece(widgetName))
        piece->bAccesible = true;
}

// A click on such a piece ends in OnInaccessibleObjectClick and starts no flight.
void THiddenObjectGame::SetHiddenObjectInaccessible(const std::string& widgetName) {
    if (THiddenObjectPiece* piece = FindPiece(widgetName))
        piece->bAccesible = false;
}

void THiddenObjectGame::ShowHiddenObject(const std::string& widgetName) {
    if (THiddenObjectPiece* piece = FindPiece(widgetName)) {
        piece->bVisible = true;
        RefreshObjectWidgets();
    }
}

// Works through the list of names to hide and leaves each piece's bVisible alone. The names are
// appended without a check, so a second call enters them again.
void THiddenObjectGame::HideAllHiddenObjects() {
    for (const THiddenObject& item : hiddenObjects)
        for (const THiddenObjectPiece& piece : item.pieces)
            hideObjects.push_back(piece.widgetName);
    RefreshObjectWidgets();
}

// Sets the flag on every piece with that widget name, where FindPiece would give only the first,
// and then passes the change on to the list on screen.
void THiddenObjectGame::SetHiddenObjectDependency(const std::string& widgetName, bool dependency) {
    for (THiddenObject& item : hiddenObjects)
        for (THiddenObjectPiece& piece : item.pieces)
            if (piece.widgetName == widgetName)
                piece.bHasDependency = dependency;
    // The list knows items by display name, so the widget name is translated first. For a widget
    // that belongs to no piece that name is empty.
    if (objectsList)
        objectsList->SetItemDependency(FindDisplayNameOfWidget(widgetName), dependency);
    RefreshObjectWidgets();
    // The strike-out reads from the scene it is given, so it comes after the records are changed
    // and refreshed.
    if (objectsList)
        objectsList->ApplyStrikeOut(this);
}

// An empty result means that no piece has this widget, or that its item was registered with an
// empty display name.
std::string THiddenObjectGame::FindDisplayNameOfWidget(const std::string& widgetName) const {
    for (const THiddenObject& item : hiddenObjects)
        for (const THiddenObjectPiece& piece : item.pieces)
            if (piece.widgetName == widgetName)
                return item.displayName;
    return std::string();
}

// With three pieces of which two have arrived the result is 2. A piece still in the air does not
// count, as bFound is set only on arrival; an unknown name gives 0.
int THiddenObjectGame::CountFoundSubObjects(const std::string& displayName) const {
    const int index = FindHiddenObjectIndex(displayName);
    if (index < 0)
        return 0;
    const auto& pieces = hiddenObjects[size_t(index)].pieces;
    return int(std::count_if(pieces.begin(), pieces.end(), [](const THiddenObjectPiece& p) { return p.bFound; }));
}

// Looks at the main flights of the list's pieces only. Trails that outlast their flight and the
// flights of task and hint objects do not count.
bool THiddenObjectGame::IsFlyOutRunning() const {
    for (const THiddenObject& item : hiddenObjects)
        for (const THiddenObjectPiece& piece : item.pieces)
            if (piece.Animation)
                return true;
    return false;
}

// ---- targets ----

void THiddenObjectGame::AddTargetObject(const std::string& widgetName, int cursorKind) {
    // A widget that is already a target keeps its first cursor kind and is not bound a second
    // time.
    if (!FindByWidget(targetObjects, widgetName)) {
        targetObjects.push_back(TTargetObject{cursorKind, widgetName});
        Bind(widgetName, kTargetClick, kTargetEnter, kTargetLeave);
    }
    UpdateCursorKind();
}

void THiddenObjectGame::RemoveTargetObject(const std::string& widgetName) {
    // An unknown name returns before the cursor is touched.
    if (!FindByWidget(targetObjects, widgetName))
        return;
    SetCursorKind(1);
    Clear(widgetName);
    // The record goes before the last UpdateCursorKind, so the cursor is worked out from a
    // registry without this target.
    EraseByWidget(targetObjects, widgetName);
    UpdateCursorKind();
}

// ---- pickables ----

void THiddenObjectGame::AddPickableObject(const std::string& widgetName, const std::string& invWidgetName,
                                          const std::string& invName, const std::string& particleName, bool visible,
                                          bool hidden) {
    // A second registration of the same widget changes nothing in the record, whatever the other
    // arguments say.
    if (!FindByWidget(pickableObjects, widgetName)) {
        TPickableObject pickable;
        pickable.widgetName = widgetName;
        pickable.invWidgetName = invWidgetName;
        pickable.invName = invName;
        pickable.particleName = particleName;
        pickable.bVisible = visible;
        pickable.bHidden = hidden;
        pickableObjects.push_back(std::move(pickable));
        Bind(widgetName, kPickableClick, kPickableEnter, kPickableLeave);
        // The local record was moved from, so the hook gets the stored one. Loading a save
        // registers through here too, so the hook also runs for every pickable restored.
        OnPickableAdded(pickableObjects.back());
    }
    UpdateCursorKind();
}

// Changes the flag alone; unlike the hint switches below, it does not refresh the widgets.
void THiddenObjectGame::HidePickableObject(const std::string& widgetName) {
    SetFlag(pickableObjects, widgetName, &TPickableObject::bHidden, true);
}

void THiddenObjectGame::UnhidePickableObject(const std::string& widgetName) {
    SetFlag(pickableObjects, widgetName, &TPickableObject::bHidden, false);
}

void THiddenObjectGame::EnablePickableHint(const std::string& widgetName) {
    // The refresh is skipped when no pickable has that name.
    if (SetFlag(pickableObjects, widgetName, &TPickableObject::bHintEnabled, true))
        RefreshObjectWidgets();
}

void THiddenObjectGame::DisablePickableHint(const std::string& widgetName) {
    if (SetFlag(pickableObjects, widgetName, &TPickableObject::bHintEnabled, false))
        RefreshObjectWidgets();
}

// ---- usables ----

void THiddenObjectGame::AddUsableObject(const std::string& onWidgetName, const std::string& widgetName, bool visible,
                                        int cursorKind, bool hidden) {
    // The target is registered even when the usable is already known. If the target exists, its
    // own cursor kind stays and the 2 has no effect.
    AddTargetObject(onWidgetName, 2);
    if (FindByWidget(usableObjects, widgetName))
        return;
    usableObjects.push_back(TUsableObject{widgetName, onWidgetName, cursorKind, visible, hidden});
    Bind(widgetName, kUsableClick, kUsableEnter, kUsableLeave);
    UpdateCursorKind();
}

void THiddenObjectGame::RemoveUsableObject(const std::string& widgetName) {
    TUsableObject* usable = FindByWidget(usableObjects, widgetName);
    // A usable whose bVisible is false is left in place, together with its target and callbacks.
    if (!usable || !usable->bVisible)
        return;
    // Copied out of the record, which is erased below; the pointer is not used after this line.
    const std::string target = usable->onWidgetName;
    SetCursorKind(1);
    // The target leaves together with its usable, just as AddUsableObject brought it in.
    RemoveTargetObject(target);
    Clear(widgetName);
    EraseByWidget(usableObjects, widgetName);
    UpdateCursorKind();
}

void THiddenObjectGame::HideUsableObject(const std::string& widgetName) {
    // Hiding keeps the record and its target, so UnhideUsableObject can undo it.
    if (SetFlag(usableObjects, widgetName, &TUsableObject::bHidden, true))
        RefreshObjectWidgets();
}

void THiddenObjectGame::UnhideUsableObject(const std::string& widgetName) {
    if (SetFlag(usableObjects, widgetName, &TUsableObject::bHidden, false))
        RefreshObjectWidgets();
}

// ---- task and hint objects, stencils: restored from saves ----

void THiddenObjectGame::AddTaskObject(const std::string& widgetName, const std::string& taskItemName, bool visible,
                                      bool hidden) {
    // Each widget has at most one task record, and a repeated call leaves the first one and its
    // callbacks as they are.
    if (FindByWidget(taskObjects, widgetName))
        return;
    TTaskObject task;
    task.widgetName = widgetName;
    task.taskItemName = taskItemName;
    task.bVisible = visible;
    task.bHidden = hidden;
    taskObjects.push_back(std::move(task));
    Bind(widgetName, kTaskClick, kTaskEnter, kTaskLeave);
    UpdateCursorKind();
}

void THiddenObjectGame::AddHintObject(const std::string& widgetName, bool visible, bool hidden) {
    // The same rule holds for hints. LoadSceneState relies on it when it looks the record up by
    // name straight after this call.
    if (FindByWidget(hintObjects, widgetName))
        return;
    THintObject hintObject;
    hintObject.widgetName = widgetName;
    hintObject.bVisible = visible;
    hintObject.bHidden = hidden;
    hintObjects.push_back(std::move(hintObject));
    Bind(widgetName, kHintClick, kHintEnter, kHintLeave);
    UpdateCursorKind();
}

void THiddenObjectGame::AddStencilObject(const std::string& inventoryWidget, const std::string& widget) {
    // Stencils are not checked for duplicates and get no callbacks.
    stencilObjects.push_back(TStencilObject{inventoryWidget, widget});
    // The widget is hidden as soon as it is registered, so loading a save hides it again through
    // this same call. Without a manager or a widget only the record is kept.
    if (hxWidget* shown = g_pHxManager ? g_pHxManager->FindWidget(widget) : nullptr)
        shown->SetPropertyByName("Visible", "0", 0);
}
