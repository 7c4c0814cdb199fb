// What the scene's interactive widgets do when clicked: targets run the scene's click
// script after the held item's use, pickables go to the inventory, usables go onto the
// cursor, task and hint objects fly out; stencils show while their item is held; an
// inventory item clicked is combined with the held one or taken into the hand.
#include "game/gameplay/HiddenObjectGame.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxWidget.h"
#include "game/media/Cursor.h"
#include "game/app/GameApp.h"
#include "game/gameplay/FlyOut.h"
#include "game/gameplay/HintInterface.h"
#include "game/gameplay/InventoryInterface.h"

namespace {

// Null for an empty name or before the widget manager exists, so callers test the result before
// touching the widget.
hxWidget* Optional(const std::string& name) {
    return g_pHxManager && !name.empty() ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
}

// Without an application object nothing counts as locked.
bool ClicksLocked() { return gGameApp && gGameApp->mCursor.IsClickBlocked(); }

// Stopped first, so that a quick second click is heard again.
void PlaySound(int effect) {
    if (!gGameApp)
        return;
    gGameApp->mSoundBank.Stop(effect);
    gGameApp->mSoundBank.Play(effect, false);
}

hxWidget* HeldItem() { return gGameApp ? gGameApp->mCursor.GetAttachedWidget() : nullptr; }

} // namespace

// ---- targets ----

void THiddenObjectGame::HandleTargetObjectClick(hxWidget* sender) {
    if (ClicksLocked() || !sender)
        return;
    // A scene that overrides this silences a target by returning 0 or less; the base gives 6 for a
    // real widget.
    const int sound = GetTargetClickSound(sender);
    if (sound > 0)
        PlaySound(sound);
    // The name is copied, so the click script still gets it whatever the held item's use has done
    // to the registries in between.
    const std::string target = sender->GetName();
    if (hxWidget* held = HeldItem())
        UseHeldItemOn(target, held->GetName());
    // The click script runs whether or not the held item was used.
    OnTargetObjectClick(target);
}

// Both names must match: the usable belongs to this target and is the one on the cursor. The loop
// ends right after the first match, so one click uses one record, and the list is not walked
// further after a virtual call that may have changed it.
void THiddenObjectGame::UseHeldItemOn(const std::string& target, const std::string& heldItem) {
    for (TUsableObject& usable : usableObjects)
        if (usable.onWidgetName == target && usable.widgetName == heldItem) {
            OnSceneItemUsed(usable);
            return;
        }
}

void THiddenObjectGame::OnSceneItemUsed(TUsableObject& usable) {
    // Both names are copied out first and the record is looked up again by name, so the steps
    // after the removal do not depend on the reference passed in.
    const std::string widgetName = usable.widgetName, target = usable.onWidgetName;
    RemoveTargetObject(target);
    if (TUsableObject* used = FindByWidget(usableObjects, widgetName))
        used->bVisible = false;
    // Let go, and the press is no failed use: no message, no flight back.
    if (TCursorInterface* c = Cursor()) {
        c->AttachWidget(nullptr, 0, true);
        c->ClearItemInUse();
    }
    // The used item is so far hidden only in its record; the refresh carries that over to the
    // widget.
    RefreshObjectWidgets();
}

void THiddenObjectGame::OnTargetObjectMouseEnter(hxWidget* sender) {
    const std::string name = sender ? sender->GetName() : "";
    const TTargetObject* target = FindByWidget(targetObjects, name);
    if (!target)
        return;
    // Read before the scene's hover handler runs: an override may add or remove targets, which can
    // move the vector's elements and leave the pointer dangling.
    const int kind = target->cursorKind;
    OnTargetHoverStart(name);
    if (NothingHeld())
        SetCursorKind(kind);
}

void THiddenObjectGame::OnTargetObjectMouseLeave(hxWidget* sender) {
    const std::string name = sender ? sender->GetName() : "";
    if (FindByWidget(targetObjects, name))
        OnTargetHoverEnd(name);
    // Outside the registry test on purpose of order: a target that was removed while the pointer
    // was on it, as OnSceneItemUsed does, still gives the arrow back when the pointer leaves.
    SetCursorKind(1);
}

// ---- pickables ----

void THiddenObjectGame::HandlePickableObjectClick(hxWidget* sender) {
    if (!ClicksLocked() && sender)
        TakePickableObject(sender->GetName());
}

// Works from the name alone, so a scene can call it without a click. The sound comes before the
// lookups and is heard even when nothing is taken.
void THiddenObjectGame::TakePickableObject(const std::string& widgetName) {
    PlaySound(7);
    hxWidget* widget = Optional(widgetName);
    TPickableObject* pickable = FindByWidget(pickableObjects, widgetName);
    if (!widget || !pickable)
        return;
    // The reference points into pickableObjects. An override that registers another pickable may
    // move the vector's elements, so it must not use the reference after that.
    OnPickableTaken(widget, *pickable);
    RefreshObjectWidgets();
}

// The item is added before its widget is looked up, as the flight ends at that widget. When no
// such widget exists the item is still added and just the flight is left out.
void THiddenObjectGame::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (TInventoryInterface* carried = Inventory())
        carried->AddItem(pickable.invName, pickable.invWidgetName, std::string(), true, 1);
    // From the scene into its slot.
    if (hxWidget* item = Optional(pickable.invWidgetName); item && gGameApp)
        gGameApp->mInventory.FlyItemIn(widget, item);
    // Changes the record, not the widget: FindPickableHintTarget skips it from now on, and the
    // refresh in TakePickableObject applies it to the screen.
    pickable.bVisible = false;
}

// ---- usables ----

void THiddenObjectGame::HandleUsableObjectClick(hxWidget* sender) {
    if (ClicksLocked() || !sender)
        return;
    PlaySound(8);
    const std::string name = sender->GetName();
    // Each usable of the widget is offered it; once one is held, the others find it so.
    for (size_t i = 0; i < usableObjects.size(); ++i)
        if (usableObjects[i].widgetName == name)
            PickUpUsableObject(sender);
}

void THiddenObjectGame::PickUpUsableObject(hxWidget* widget) {
    // An item already on the cursor stays there; the click on another usable then has no effect
    // beyond its sound.
    if (gGameApp && widget && !HeldItem()) {
        gGameApp->mCursor.AttachWidget(widget, TGameCursor::kFlyHome, false);
        // Set after the widget is attached; OnSceneItemUsed clears the mark again once the item
        // has met its target.
        gGameApp->mCursor.SetItemInUse(widget);
    }
}

// ---- task and hint objects ----

void THiddenObjectGame::HandleTaskObjectClick(hxWidget* sender) {
    if (ClicksLocked() || !sender)
        return;
    PlaySound(7);
    const std::string name = sender->GetName();
    // Walked by index, with the size read anew each round, because the virtual call may run an
    // override that grows the list and would invalidate an iterator. Records sharing the widget
    // are each started.
    for (size_t i = 0; i < taskObjects.size(); ++i)
        if (taskObjects[i].widgetName == name)
            StartTaskObjectFlyOut(sender, taskObjects[i]);
}

void THiddenObjectGame::HandleHintObjectClick(hxWidget* sender) {
    if (ClicksLocked() || !sender)
        return;
    PlaySound(7);
    const std::string name = sender->GetName();
    for (size_t i = 0; i < hintObjects.size(); ++i)
        if (hintObjects[i].widgetName == name)
            StartHintObjectFlyOut(sender, hintObjects[i]);
}

void THiddenObjectGame::StartTaskObjectFlyOut(hxWidget* widget, TTaskObject& task) { FlyOutTaskObject(widget, task); }

void THiddenObjectGame::StartHintObjectFlyOut(hxWidget* widget, THintObject& hintObject) {
    // The object joins the found list as soon as its flight has started, not when it lands. The
    // name is copied beforehand so that the last step does not need the record.
    const std::string name = hintObject.widgetName;
    FlyOutHintObject(widget, hintObject);
    hintObjectsFoundList.push_back(name);
}

namespace {

// A task or hint object's flight; one still running gives way.
template <class Record>
void StartObjectFlight(THiddenObjectGame& scene, hxWidget& widget, Record& record, const FlyOutStyle& style,
                       ThxFunctorBase* onEnd, ThxFunctorBase* onTrailEnd) {
    // Both destination pairs of the scene take the style's point, so after a task object's flight
    // they hold (0, 700) and after a hint object's (960, 700).
    scene.flyOut_x = scene.inventory_flyOut_x = style.targetX;
    scene.flyOut_y = scene.inventory_flyOut_y = style.targetY;
    // With its click callback emptied, the flying object does not start a second flight when
    // clicked, unless something binds it again.
    widget.SetPropertyByName("OnClickCallback", "", 0);
    widget.SetPropertyByName("zOrder", "240", 0);
    // A record has room for one flight. The old one must be released before its handles are
    // overwritten below, or nothing here could reach it any more.
    ReleaseFlight(record.animation, record.pAnimation, record.trail);
    const FlyOut flight = StartFlyOut(widget, style, onEnd, onTrailEnd);
    record.animation.Set(flight.animation);
    record.pAnimation.Set(flight.trailAnimation);
    record.trail = flight.trail;
}

} // namespace

void THiddenObjectGame::FlyOutTaskObject(hxWidget* widget, TTaskObject& task) {
    if (!widget)
        return;
    FlyOutStyle style;
    style.kind = FlyOutStyle::kTaskObject;
    style.targetX = 0;
    style.targetY = 700;
    // Done before the flight is set up, so the whole flight runs on layer 0.
    widget->SetIntByName("Layer", 0, 0);
    StartObjectFlight(*this, *widget, task, style, hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutEnd),
                      hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutTrailEnd));
}

void THiddenObjectGame::FlyOutHintObject(hxWidget* widget, THintObject& hintObject) {
    if (!widget || !g_pHxManager)
        return;
    FlyOutStyle style;
    style.kind = FlyOutStyle::kHintObject;
    style.targetX = 960;
    style.targetY = 700;
    // The layer's offset has to be read before the widget moves to layer 0. Adding it to Left
    // keeps the object where it was seen: Left 300 on a layer offset by -120 becomes 180 on layer
    // 0.
    const int layer = hxManager::ClampLayer(widget->GetIntByName("Layer"));
    widget->SetPropertyByName(
        "Left", FloatToString(widget->GetFloatByName("Left") + g_pHxManager->LayerOffsetX(layer)).c_str(), 0);
    widget->SetPropertyByName("Layer", "0", 0);
    widget->SetPropertyByName("OffsetX", "0", 0);
    StartObjectFlight(*this, *widget, hintObject, style, hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutEnd),
                      hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutTrailEnd));
}

// Marks the first record of that widget and leaves the widget itself alone; a refresh is what
// applies the flag. An unknown name is ignored.
void THiddenObjectGame::SetTaskObjectFound(const std::string& widgetName) {
    if (TTaskObject* task = FindByWidget(taskObjects, widgetName))
        task->bHidden = true;
}

void THiddenObjectGame::SetHintObjectFound(const std::string& widgetName) {
    if (THintObject* hintObject = FindByWidget(hintObjects, widgetName))
        hintObject->bHidden = true;
}

// ---- every frame ----

void THiddenObjectGame::Update() {
    if (THintInterface* h = Hint())
        h->Update();
    hxWidget* held = HeldItem();
    const std::string heldName = held ? held->GetName() : "";
    for (const TStencilObject& stencil : stencilObjects)
        if (hxWidget* widget = Optional(stencil.Widget))
            widget->SetPropertyByName("Visible", held && heldName == stencil.InventoryWidget ? "1" : "0", 0);
}

void THiddenObjectGame::ForgetFlights() {
    for (THiddenObject& item : hiddenObjects)
        for (THiddenObjectPiece& piece : item.pieces) {
            // The handles are just dropped. ReleaseFlight is not called because the animations
            // have already been released, and the stale pointers must not be used again.
            piece.Animation.Set(nullptr);
            piece.PAnimation.Set(nullptr);
            piece.trail = 0;
        }
    // Generic because task and hint records are different types with the same three fields; the
    // pieces above spell theirs differently and need their own loop.
    auto forget = [](auto& records) {
        for (auto& record : records) {
            record.animation.Set(nullptr);
            record.pAnimation.Set(nullptr);
            record.trail = 0;
        }
    };
    forget(taskObjects);
    forget(hintObjects);
}

// ---- the inventory ----

void THiddenObjectGame::OnInventoryItemClick(hxWidget* item) {
    // An item still on its way into the strip cannot be taken; such a click passes without a
    // sound.
    if (!gGameApp || !item || gGameApp->mInventory.IsWidgetFlying(item))
        return;
    PlaySound(9);
    // The clicked item is the first argument and the held one the second. When the rule accepts
    // the pair, the handler stops here, so the clicked item is not put on the cursor. Otherwise it
    // is attached below, whatever was held.
    if (hxWidget* held = HeldItem())
        if (CanCombineItems(item->GetName(), held->GetName()))
            return;
    gGameApp->mCursor.AttachWidget(item, TGameCursor::kToInventory, true);
}
