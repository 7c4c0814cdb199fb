// What the scene's registries do to the engine widgets: callbacks, visibility, shade
// widgets and sparkles, the reset of a scene's set-up and the cursor kind under the
// pointer.
#include "game/gameplay/HiddenObjectGame.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/media/Cursor.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HiddenObjectsListInterface.h"

namespace {

// Gives null for an empty name or while there is no widget manager, as well as for a name the
// manager does not find. SetVisible and SetCallbacks accept that null, so the passes below can run
// over registered names without checking each one first.
hxWidget* Optional(const std::string& name) {
    return g_pHxManager && !name.empty() ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
}

void SetVisible(hxWidget* widget, bool visible) {
    if (widget)
        widget->SetPropertyByName("Visible", visible ? "1" : "0", 0);
}

// The object's shade: the widget named like it with "_sh" appended.
hxWidget* Shade(const std::string& name) { return Optional(name + "_sh"); }

// Writes all three callback names together, so a widget never keeps an old enter or leave callback
// beside a new click. Empty strings unbind, which is how Clear uses it.
void SetCallbacks(hxWidget* widget, const std::string& click, const std::string& enter, const std::string& leave) {
    if (!widget)
        return;
    widget->SetPropertyByName("OnClickCallback", click.c_str(), 0);
    widget->SetPropertyByName("OnMouseEnterCallback", enter.c_str(), 0);
    widget->SetPropertyByName("OnMouseLeaveCallback", leave.c_str(), 0);
}

// Sparkles over pickables show only at the easy level.
bool SparklesShown() {
    // Tests for the two levels that hide the sparkles, so any other value, 1 included, shows them.
    const int difficulty = CurrentDifficulty();
    return difficulty != 2 && difficulty != 3;
}

} // namespace

// The three enum values are indexes into callbackNames; what reaches the widget is the name found
// there, not a function.
void THiddenObjectGame::Bind(const std::string& widgetName, Callback click, Callback enter, Callback leave) {
    hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidget(widgetName) : nullptr;
    SetCallbacks(widget, callbackNames[click], callbackNames[enter], callbackNames[leave]);
}

void THiddenObjectGame::Clear(const std::string& widgetName) {
    SetCallbacks(Optional(widgetName), "", "", "");
}

// Pushes the registries' state onto the widgets, one way: nothing is read back. The passes run in
// a fixed order and the last write wins, so a widget that is both a hidden object's piece and
// listed in hideObjects ends up hidden.
void THiddenObjectGame::RefreshObjectWidgets() {
    for (const THiddenObject& item : hiddenObjects)
        for (const THiddenObjectPiece& piece : item.pieces) {
            hxWidget* widget = Optional(piece.widgetName);
            if (!widget)
                continue;
            // Written at every refresh, for found pieces too, so a piece whose click was emptied
            // by UnbindObjectWidgets answers again if it is still registered.
            SetCallbacks(widget, callbackNames[kHiddenObjectClick], callbackNames[kHiddenObjectEnter],
                         callbackNames[kHiddenObjectLeave]);
            // Both flags count: a found piece is hidden even while bVisible is still set, and an
            // unfound one stays hidden until bVisible is.
            const bool visible = !piece.bFound && piece.bVisible;
            SetVisible(widget, visible);
            // The shade stays behind while the object flies.
            SetVisible(Shade(piece.widgetName), visible && !piece.Animation);
        }
    for (const std::string& name : hideObjects) {
        SetVisible(Optional(name), false);
        SetVisible(Shade(name), false);
    }
    for (const TPickableObject& pickable : pickableObjects) {
        const bool shown = pickable.bVisible && !pickable.bHidden;
        SetVisible(Optional(pickable.widgetName), shown);
        // A pickable that goes takes its shade with it; the shade of one that shows is left in
        // whatever state it has.
        if (!shown)
            SetVisible(Shade(pickable.widgetName), false);
        // Written in both directions, so the sparkle goes with its pickable: a shown pickable at
        // difficulty 3 still has its particle widget hidden.
        SetVisible(Optional(pickable.particleName), shown && SparklesShown());
    }
    // A task or hint object that shows keeps whatever its widget shows.
    for (const TTaskObject& task : taskObjects)
        if (!task.bVisible || task.bHidden)
            SetVisible(Optional(task.widgetName), false);
    for (const THintObject& hintObject : hintObjects)
        if (!hintObject.bVisible || hintObject.bHidden)
            SetVisible(Optional(hintObject.widgetName), false);
    for (const TUsableObject& usable : usableObjects) {
        const bool shown = usable.bVisible && !usable.bHidden;
        // The item and the widget it is used on share one state, so they appear and disappear
        // together.
        for (const std::string* name : {&usable.widgetName, &usable.onWidgetName}) {
            SetVisible(Optional(*name), shown);
            if (!shown)
                SetVisible(Shade(*name), false);
        }
    }
}

// Walks the registries to find the widgets, so it has to run before they are emptied. Pieces lose
// their click callback only, while targets lose all three; the widgets in hideObjects are shown
// again.
void THiddenObjectGame::UnbindObjectWidgets(bool targets, bool hides) {
    for (const THiddenObject& item : hiddenObjects)
        for (const THiddenObjectPiece& piece : item.pieces)
            if (hxWidget* widget = Optional(piece.widgetName))
                widget->SetPropertyByName("OnClickCallback", "", 0);
    if (targets)
        for (const TTargetObject& target : targetObjects)
            Clear(target.widgetName);
    if (hides)
        for (const std::string& name : hideObjects)
            SetVisible(Optional(name), true);
}

// Empties the hidden objects in every case and the targets, hides and stencils only on request.
// The pickable, task, hint and usable registries are not cleared here.
void THiddenObjectGame::ResetObjects(bool clearTargets, bool clearHides, bool clearStencils, bool unbindWidgets) {
    if (hxWidget* screen = Optional("Screen"))
        screen->SetFloatByName("Scale", 1.0f, 0);
    // Has to come before the clears below, since the widget names are read from the vectors. The
    // clear flags also choose what is unbound: targets that stay registered keep their callbacks.
    if (unbindWidgets)
        UnbindObjectWidgets(clearTargets, clearHides);
    // The flights are released while the pieces still exist; after the clear their animation and
    // trail members could no longer be reached from here.
    for (THiddenObject& item : hiddenObjects)
        for (THiddenObjectPiece& piece : item.pieces)
            ReleaseFlight(piece.Animation, piece.PAnimation, piece.trail);
    hiddenObjects.clear();
    if (clearTargets)
        targetObjects.clear();
    if (clearHides)
        hideObjects.clear();
    if (clearStencils)
        stencilObjects.clear();
    if (objectsList) {
        objectsList->Reset();
        objectsList->SetBigItems(bBigListItems);
        objectsList->SetOption(bListNamesOnly);
    }
    bGameEndCalled = false;
}

// Hit-tests once at the last pointer position, then compares the result with the registered
// widgets. Targets are asked first, so a widget registered both as target and as pickable gets the
// target's cursor.
void THiddenObjectGame::UpdateCursorKind() {
    Zestra::WidgetManager* manager = gGameApp ? gGameApp->GetWidgetManager() : nullptr;
    Zestra::Widget* under = manager ? manager->HitTest(manager->lastPointerX, manager->lastPointerY, nullptr, nullptr)
                                    : nullptr;
    // The hit test gives a framework widget, so each engine widget is compared through its
    // framework counterpart. The check of under keeps a miss from matching a widget that has no
    // counterpart.
    auto isUnder = [under](const std::string& name) {
        hxWidget* widget = Optional(name);
        return under && widget && widget->GetFrameworkWidget() == under;
    };
    for (const TTargetObject& target : targetObjects)
        if (isUnder(target.widgetName)) {
            SetCursorKind(target.cursorKind);
            return;
        }
    for (const TPickableObject& pickable : pickableObjects)
        if (isUnder(pickable.widgetName)) {
            SetCursorKind(14);
            return;
        }
    // Also reached when there is no application or widget manager, since nothing can then be under
    // the pointer.
    SetCursorKind(1);
}
