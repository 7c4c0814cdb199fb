// The scene base's element of a saved game, "HiddenObjectGame": the fly-out points, the
// progress word, the completion flag and every registry with its flags, with the play
// state of flights in the air. Loading rebuilds the registries through the registration
// operations, so the widgets get their callbacks and visibility again.
#include "game/gameplay/HiddenObjectGame.h"

#include "engine/anim/AnimationContainer.h"
#include "engine/loc/LocTextEncoding.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/files/SaveAttributes.h"
#include "game/media/Cursor.h"

#include <tinyxml.h>

using Zestra::SaveInt;
using Zestra::SaveText;

namespace {

// Shared by saving and loading, so both sides look for the same element.
const char* const kElement = "HiddenObjectGame";
// The logical screen, which the fly-out points lie in.
const int kScreenWidth = hxManager::kPlayAreaWidth, kScreenHeight = 768;
// Upper bound for the cursor kinds read back for targets and usables.
const int kLastCursorKind = TGameCursor::kKindCount;

// LinkEndChild takes ownership of the new element and returns it as a plain node, hence the cast.
// The caller fills it in but must not delete it.
TiXmlElement* Append(TiXmlElement* parent, const char* name) {
    return static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(name)));
}

// The elements of that name under parent, in order.
template <class Visit>
void ForEach(TiXmlElement* parent, const char* name, Visit visit) {
    // The next sibling is asked for after the visit, so a visitor must not remove the element it
    // is given.
    for (TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name))
        visit(e);
}

// Saving writes flags as 1 or 0; reading takes any non-zero number as set.
bool Flag(const TiXmlElement* e, const char* name) { return SaveInt(e, name) != 0; }

// A running flight's play state under the record's element.
void SavePlay(const TRunningAnimation& animation, const char* name, TiXmlElement* parent) {
    // With no flight running nothing is written, and the missing child element is how loading
    // knows there is nothing to resume.
    if (AnimationContainer* running = animation.Get())
        running->SaveState(name, parent);
}

// Takes a name, not a record, so it serves every registry. A widget that is not there now is
// passed over.
void ClearCallbacks(const std::string& name) {
    hxWidget* widget = g_pHxManager && !name.empty() ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
    if (!widget)
        return;
    for (const char* property : {"OnClickCallback", "OnMouseEnterCallback", "OnMouseLeaveCallback"})
        widget->SetPropertyByName(property, "", 0);
}

} // namespace

void THiddenObjectGame::SaveSceneState(TiXmlElement* parent) {
    if (!parent)
        return;
    // The element is appended beside whatever the parent already holds, while loading reads the
    // first one of this name. The parent should therefore hold none yet.
    TiXmlElement* e = Append(parent, kElement);
    e->SetAttribute("flyOut_x", flyOut_x);
    e->SetAttribute("flyOut_y", flyOut_y);
    e->SetAttribute("inventory_flyOut_x", inventory_flyOut_x);
    e->SetAttribute("inventory_flyOut_y", inventory_flyOut_y);
    e->SetAttribute("bGameEndCalled", bGameEndCalled ? 1 : 0);
    // This is the one attribute that a state-only load reads back.
    e->SetAttribute("m_iCurState", m_iCurState);
    for (const THiddenObject& item : hiddenObjects) {
        TiXmlElement* itemElement = Append(e, "HiddenObject");
        // Loading uses the count as an upper limit on the pieces it reads.
        itemElement->SetAttribute("count", item.count());
        // Display names are converted to UTF-8 here and back on loading, while widget names are
        // written as they stand.
        itemElement->SetAttribute("displayName", LocToUtf8(item.displayName));
        itemElement->SetAttribute("sortOrder", item.sortOrder);
        // The order matters: loading appends the pieces one by one, so each gets back the index it
        // had within its item.
        for (const THiddenObjectPiece& piece : item.pieces) {
            TiXmlElement* p = Append(itemElement, "SubObject");
            p->SetAttribute("Widget", piece.widgetName);
            p->SetAttribute("InventoryWidget", piece.InventoryWidget);
            p->SetAttribute("bAccesible", piece.bAccesible ? 1 : 0);
            p->SetAttribute("bVisible", piece.bVisible ? 1 : 0);
            p->SetAttribute("bFound", piece.bFound ? 1 : 0);
            p->SetAttribute("bHasDependency", piece.bHasDependency ? 1 : 0);
            p->SetAttribute("bHandCursor", piece.bHandCursor ? 1 : 0);
            // The trail is kept only with its flight.
            if (piece.Animation) {
                SavePlay(piece.Animation, "Animation", p);
                SavePlay(piece.PAnimation, "PAnimation", p);
            }
        }
    }
    for (const TTargetObject& target : targetObjects) {
        TiXmlElement* t = Append(e, "TargetObject");
        t->SetAttribute("Widget", target.widgetName);
        t->SetAttribute("Cursor", target.cursorKind);
    }
    // One element per entry, with order and repeats kept.
    for (const std::string& name : hideObjects)
        Append(e, "HideObject")->SetAttribute("Widget", name);
    for (const TStencilObject& stencil : stencilObjects) {
        TiXmlElement* s = Append(e, "StencilObject");
        s->SetAttribute("InventoryWidget", stencil.InventoryWidget);
        s->SetAttribute("Widget", stencil.Widget);
    }
    for (const TPickableObject& pickable : pickableObjects) {
        TiXmlElement* p = Append(e, "PickableObject");
        p->SetAttribute("widgetName", pickable.widgetName);
        p->SetAttribute("invWidgetName", pickable.invWidgetName);
        p->SetAttribute("invName", LocToUtf8(pickable.invName));
        p->SetAttribute("particleName", pickable.particleName);
        p->SetAttribute("bVisible", pickable.bVisible ? 1 : 0);
        p->SetAttribute("bHidden", pickable.bHidden ? 1 : 0);
    }
    for (const TUsableObject& usable : usableObjects) {
        TiXmlElement* u = Append(e, "UsableObject");
        u->SetAttribute("widgetName", usable.widgetName);
        u->SetAttribute("onWidgetName", usable.onWidgetName);
        u->SetAttribute("bVisible", usable.bVisible ? 1 : 0);
        u->SetAttribute("bHidden", usable.bHidden ? 1 : 0);
        u->SetAttribute("cursor_kind", usable.cursor_kind);
    }
    for (const TTaskObject& task : taskObjects) {
        TiXmlElement* t = Append(e, "TaskObject");
        t->SetAttribute("widgetName", task.widgetName);
        t->SetAttribute("taskItemName", task.taskItemName);
        t->SetAttribute("bVisible", task.bVisible ? 1 : 0);
        t->SetAttribute("bHidden", task.bHidden ? 1 : 0);
    }
    // These are task item names, as OnFlyOutEnd enters them, not widget names.
    for (const std::string& name : taskObjectsFoundList)
        Append(e, "taskObjectsFoundList")->SetAttribute("name", name);
    for (const THintObject& hintObject : hintObjects) {
        TiXmlElement* h = Append(e, "HintObject");
        h->SetAttribute("widgetName", hintObject.widgetName);
        h->SetAttribute("bVisible", hintObject.bVisible ? 1 : 0);
        h->SetAttribute("bHidden", hintObject.bHidden ? 1 : 0);
        // The two parts are written independently here, so a trail can be saved after its flight
        // has ended. Loading resumes a trail only when the flight was saved too.
        SavePlay(hintObject.animation, "Animation", h);
        SavePlay(hintObject.pAnimation, "PAnimation", h);
    }
    for (const std::string& name : hintObjectsFoundList)
        Append(e, "hintObjectsFoundList")->SetAttribute("name", name);
}

void THiddenObjectGame::LoadSceneState(TiXmlElement* sceneElement, bool stateOnly) {
    TiXmlElement* e = sceneElement ? sceneElement->FirstChildElement(kElement) : nullptr;
    if (stateOnly) {
        // The attribute is checked first, so a save without it leaves the progress as it is. The
        // registries, widgets and flights are not touched in this mode.
        if (e && e->Attribute("m_iCurState"))
            m_iCurState = SaveInt(e, "m_iCurState", progressLow_, progressHigh_);
        return;
    }

    // Everything registered goes, with its callbacks and flights.
    UnbindObjectWidgets(true, true);
    // Flights are released while the records still exist, since only the records hold the
    // containers and trail numbers. A container that outlived its record could no longer be
    // matched in OnFlyOutEnd.
    for (THiddenObject& item : hiddenObjects)
        for (THiddenObjectPiece& piece : item.pieces)
            ReleaseFlight(piece.Animation, piece.PAnimation, piece.trail);
    for (TTaskObject& task : taskObjects)
        ReleaseFlight(task.animation, task.pAnimation, task.trail);
    for (THintObject& hintObject : hintObjects)
        ReleaseFlight(hintObject.animation, hintObject.pAnimation, hintObject.trail);
    hiddenObjects.clear();
    hideObjects.clear();
    // The names needed to find the widgets are in the records, so this runs before the registries
    // are cleared.
    for (const TTargetObject& target : targetObjects)
        ClearCallbacks(target.widgetName);
    for (const TPickableObject& pickable : pickableObjects)
        ClearCallbacks(pickable.widgetName);
    for (const TUsableObject& usable : usableObjects)
        ClearCallbacks(usable.widgetName);
    for (const THintObject& hintObject : hintObjects)
        ClearCallbacks(hintObject.widgetName);
    targetObjects.clear();
    pickableObjects.clear();
    stencilObjects.clear();
    usableObjects.clear();
    taskObjects.clear();
    hintObjects.clear();
    taskObjectsFoundList.clear();
    hintObjectsFoundList.clear();
    // Without a saved element the scene ends up with empty registries, while the fly-out points,
    // progress and completion flag keep their values.
    if (!e)
        return;

    // The bounds are the first and last pixel, so y is read with the range 0 to 767.
    flyOut_x = SaveInt(e, "flyOut_x", 0, kScreenWidth - 1);
    flyOut_y = SaveInt(e, "flyOut_y", 0, kScreenHeight - 1);
    inventory_flyOut_x = SaveInt(e, "inventory_flyOut_x", 0, kScreenWidth - 1);
    inventory_flyOut_y = SaveInt(e, "inventory_flyOut_y", 0, kScreenHeight - 1);
    // The same range as in the state-only load, so both ways accept the same progress values.
    m_iCurState = SaveInt(e, "m_iCurState", progressLow_, progressHigh_);
    bGameEndCalled = Flag(e, "bGameEndCalled");

    ForEach(e, "HiddenObject", [&](TiXmlElement* itemElement) {
        const std::string displayName = LocFromUtf8(SaveText(itemElement, "displayName"));
        // Passed along with every piece, though AddHiddenObject uses it only for the piece that
        // creates the item.
        const int sortOrder = SaveInt(itemElement, "sortOrder", 0, THiddenObject::kMaxSortOrder);
        // Only the pieces present, and no more than an item holds.
        int remaining = SaveInt(itemElement, "count", 0, THiddenObject::kMaxPieces);
        // Whichever runs out first ends the loop: a count of 2 with three elements loads two
        // pieces, a count of 5 with three elements loads three.
        for (TiXmlElement* p = itemElement->FirstChildElement("SubObject"); p && remaining > 0;
             p = p->NextSiblingElement("SubObject"), --remaining) {
            // AddHiddenObject returns nothing, so the number of pieces before and after the call
            // tells whether it added one. The item may exist already if an earlier element had the
            // same display name.
            const int known = FindHiddenObjectIndex(displayName);
            const int before = known < 0 ? 0 : hiddenObjects[size_t(known)].count();
            AddHiddenObject(displayName, SaveText(p, "Widget"), sortOrder, SaveText(p, "InventoryWidget"),
                            Flag(p, "bAccesible"), Flag(p, "bVisible"), Flag(p, "bFound"), Flag(p, "bHasDependency"));
            const int item = FindHiddenObjectIndex(displayName);
            // With two pieces before, an added one gets index 2, which is not below 2, and may
            // resume its flight. If the item was full the last index is still 1, and the piece is
            // skipped so that the older piece is not sent flying.
            const int index = hiddenObjects[size_t(item)].count() - 1;
            // A flight resumes from its saved frame, restyled and with a new trail.
            if (index < before || !p->FirstChildElement("Animation"))
                continue;
            // Starts a fresh flight, which restyles the widget and creates the containers that the
            // saved state is then loaded into. It also sets the fly-out points anew from the list.
            FlyOutHiddenObject(item, index);
            THiddenObjectPiece& piece = hiddenObjects[size_t(item)].pieces[size_t(index)];
            // There is no flight when the widget is missing, as FlyOutHiddenObject then returns
            // early. The end callback is handed over again so that the arrival is still counted.
            if (AnimationContainer* flight = piece.Animation.Get())
                flight->LoadState("Animation", p, hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutEnd));
            if (AnimationContainer* trail = piece.PAnimation.Get(); trail && p->FirstChildElement("PAnimation"))
                trail->LoadState("PAnimation", p, hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutTrailEnd));
        }
    });
    // Targets are restored before usables. AddUsableObject would otherwise register the target
    // first with cursor kind 2, and the saved kind would be ignored.
    ForEach(e, "TargetObject", [&](TiXmlElement* t) {
        AddTargetObject(SaveText(t, "Widget"), SaveInt(t, "Cursor", 0, kLastCursorKind));
    });
    ForEach(e, "HideObject", [&](TiXmlElement* h) { hideObjects.push_back(SaveText(h, "Widget")); });
    ForEach(e, "StencilObject",
            [&](TiXmlElement* s) { AddStencilObject(SaveText(s, "InventoryWidget"), SaveText(s, "Widget")); });
    // Going through AddPickableObject binds the callbacks again and runs OnPickableAdded for each
    // new record.
    ForEach(e, "PickableObject", [&](TiXmlElement* p) {
        AddPickableObject(SaveText(p, "widgetName"), SaveText(p, "invWidgetName"),
                          LocFromUtf8(SaveText(p, "invName")), SaveText(p, "particleName"), Flag(p, "bVisible"),
                          Flag(p, "bHidden"));
    });
    ForEach(e, "TaskObject", [&](TiXmlElement* t) {
        AddTaskObject(SaveText(t, "widgetName"), SaveText(t, "taskItemName"), Flag(t, "bVisible"),
                      Flag(t, "bHidden"));
    });
    ForEach(e, "HintObject", [&](TiXmlElement* h) {
        const std::string name = SaveText(h, "widgetName");
        AddHintObject(name, Flag(h, "bVisible"), Flag(h, "bHidden"));
        // FlyOutHintObject needs the widget itself, so it is looked up here, and its absence only
        // means that the flight is not resumed.
        hxWidget* widget = g_pHxManager && !name.empty() ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
        // Looked up after AddHintObject, whose push_back may have moved the records.
        THintObject* record = FindByWidget(hintObjects, name);
        // The hint stays registered in each of these cases; the return only skips the flight.
        if (!h->FirstChildElement("Animation") || !widget || !record)
            return;
        FlyOutHintObject(widget, *record);
        if (AnimationContainer* flight = record->animation.Get())
            flight->LoadState("Animation", h, hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutEnd));
        if (AnimationContainer* trail = record->pAnimation.Get(); trail && h->FirstChildElement("PAnimation"))
            trail->LoadState("PAnimation", h, hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutTrailEnd));
    });
    // The target named here normally exists by now and keeps its saved cursor kind; if the save
    // lacks it, AddUsableObject creates it.
    ForEach(e, "UsableObject", [&](TiXmlElement* u) {
        AddUsableObject(SaveText(u, "onWidgetName"), SaveText(u, "widgetName"), Flag(u, "bVisible"),
                        SaveInt(u, "cursor_kind", 0, kLastCursorKind), Flag(u, "bHidden"));
    });
    // The names go straight into the list, so the hooks for finding a task object do not run again
    // on loading.
    ForEach(e, "taskObjectsFoundList", [&](TiXmlElement* t) { taskObjectsFoundList.push_back(SaveText(t, "name")); });
    ForEach(e, "hintObjectsFoundList", [&](TiXmlElement* h) { hintObjectsFoundList.push_back(SaveText(h, "name")); });
    // Last, so that the widgets are set from the complete registries.
    RefreshObjectWidgets();
}
