/*
 * Gives each scene its own set of numbered, named callbacks and handles the cursor changes as the
 * mouse enters and leaves registered widgets. A widget event reaches a SceneCallback by name,
 * which calls the scene's member with the widget that raised it; the enter handlers then look that
 * widget up by name in the scene's lists. The cursor, hint and inventory are fetched through
 * accessors that prefer an object set on the scene and fall back to the application's, so handlers
 * also run when there is neither.
 */
#include "game/gameplay/HiddenObjectGame.h"

#include "engine/ui/hxWidget.h"
#include "game/media/Cursor.h"
#include "game/app/GameApp.h"

#include <cstdio>

namespace {

// Counts up with each scene constructed and is never set back, so the callback names of two scenes
// alive together differ.
int g_nextInstanceNumber = 0;

// A named callback that hands the widget raising the event to a member of the scene;
// a null member does nothing.
class SceneCallback final : public ThxFunctorBase {
public:
    using Method = void (THiddenObjectGame::*)(hxWidget*);
    SceneCallback(THiddenObjectGame* scene, Method method) : scene_(scene), method_(method) {}
    void Invoke(void* sender) override {
        // The cast is unchecked: whoever invokes this must pass hxCallbackArgs or null. Null
        // arrives at the handler as a null widget.
        if (method_)
            (scene_->*method_)(sender ? static_cast<hxCallbackArgs*>(sender)->sender : nullptr);
    }

private:
    // Not owned; the scene must still exist whenever the callback is invoked.
    THiddenObjectGame* scene_;
    Method method_;
};

// The order is that of the handlers in the constructor and of callbackNames, so an entry added or
// moved here must be added or moved there too. The spelling, "MOuse" included, is part of the
// registered name: anything that refers to a callback by text has to match it.
const char* const kCallbackFormats[THiddenObjectGame::kCallbackCount] = {
    "OnClickCallback%d",
    "OnTargetObjectClickCallback%d",
    "OnTargetObjectMOuseEnterCallback%d",
    "OnTargetObjectMouseLeaveCallback%d",
    "OnPickableObjectClickCallback%d",
    "OnPickableObjectMOuseEnterCallback%d",
    "OnPickableObjectMouseLeaveCallback%d",
    "OnTaskObjectClickCallback%d",
    "OnTaskObjectMOuseEnterCallback%d",
    "OnTaskObjectMouseLeaveCallback%d",
    "OnHintObjectClickCallback%d",
    "OnHintObjectMOuseEnterCallback%d",
    "OnHintObjectMouseLeaveCallback%d",
    "OnUsableObjectClickCallback%d",
    "OnUsableObjectMOuseEnterCallback%d",
    "OnUsableObjectMouseLeaveCallback%d",
    "OnMouseEnterCallback%d",
    "OnMouseLeaveCallback%d",
};

// A null widget gives the empty name, so the handlers can look it up without a check of their own.
std::string NameOf(hxWidget* widget) { return widget ? widget->GetName() : ""; }

} // namespace

THiddenObjectGame::THiddenObjectGame() : instanceNumber(g_nextInstanceNumber++) {
    using Method = SceneCallback::Method;
    // Handlers of overridable events go through the virtual table; the leave handlers of
    // task objects and usables are the arrow itself.
    const Method handlers[kCallbackCount] = {
        &THiddenObjectGame::OnHiddenObjectClick,
        &THiddenObjectGame::HandleTargetObjectClick,
        &THiddenObjectGame::OnTargetObjectMouseEnter,
        &THiddenObjectGame::OnTargetObjectMouseLeave,
        &THiddenObjectGame::HandlePickableObjectClick,
        &THiddenObjectGame::OnPickableObjectMouseEnter,
        &THiddenObjectGame::OnPickableObjectMouseLeave,
        &THiddenObjectGame::HandleTaskObjectClick,
        &THiddenObjectGame::OnTaskObjectMouseEnter,
        &THiddenObjectGame::ArrowCursor,
        &THiddenObjectGame::HandleHintObjectClick,
        nullptr,
        nullptr,
        &THiddenObjectGame::HandleUsableObjectClick,
        &THiddenObjectGame::OnUsableObjectMouseEnter,
        &THiddenObjectGame::ArrowCursor,
        &THiddenObjectGame::OnHiddenObjectMouseEnter,
        &THiddenObjectGame::OnHiddenObjectMouseLeave,
    };
    // Entries without a handler are registered as well, so their names exist and invoking them
    // does nothing. The handlers are only stored here and run later, which matters because a
    // derived scene is not yet built at this point.
    for (int i = 0; i < kCallbackCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, kCallbackFormats[i], instanceNumber);
        callbackNames[size_t(i)] = name;
        callbacks.Add(name, new SceneCallback(this, handlers[i]));
    }
}

THiddenObjectGame::~THiddenObjectGame() = default;

bool THiddenObjectGame::CanCombineItems(const std::string& first, const std::string& second) {
    return CanCombineInventoryItems(first, second);
}

bool THiddenObjectGame::HasOpenTaskFrom(int askingScene) {
    // The asking scene is entered as visited before the search begins.
    std::vector<int> visited{askingScene};
    return HasOpenTask(visited);
}

// ---- the cursor over registered widgets ----

TCursorInterface* THiddenObjectGame::Cursor() const {
    // An object set on the scene wins over the application's; with neither the result is null,
    // which callers must check. Hint and Inventory follow the same rule.
    if (cursor)
        return cursor;
    return gGameApp ? &gGameApp->mCursor : nullptr;
}

void THiddenObjectGame::SetCursorKind(int kind) {
    if (TCursorInterface* c = Cursor())
        c->SetKind(kind);
}

THintInterface* THiddenObjectGame::Hint() const {
    if (hint)
        return hint;
    return gGameApp ? &gGameApp->mHintManager : nullptr;
}

TInventoryInterface* THiddenObjectGame::Inventory() const {
    if (inventory)
        return inventory;
    return gGameApp ? &gGameApp->mInventory : nullptr;
}

bool THiddenObjectGame::NothingHeld() const {
    TCursorInterface* c = Cursor();
    // Without a cursor nothing can be held, so this is true then too.
    return !c || !c->GetAttachedWidget();
}

std::string THiddenObjectGame::HeldItemName() const {
    TCursorInterface* c = Cursor();
    hxWidget* held = c ? c->GetAttachedWidget() : nullptr;
    // Empty both when there is no cursor and when nothing is attached to it.
    return held ? held->GetName() : std::string();
}

// Unlike the other enter handlers this one ignores a held item and always sets a kind: 14 for a
// known piece with bHandCursor, 1 for anything else, including a null sender.
void THiddenObjectGame::OnHiddenObjectMouseEnter(hxWidget* sender) {
    const THiddenObjectPiece* piece = FindPiece(NameOf(sender));
    SetCursorKind(piece && piece->bHandCursor ? 14 : 1);
}

void THiddenObjectGame::OnHiddenObjectMouseLeave(hxWidget*) { SetCursorKind(1); }

// While an item is held, or for a widget not in the list, the cursor is left as it is rather than
// reset. The task and usable handlers below keep the same rule with their own lists.
void THiddenObjectGame::OnPickableObjectMouseEnter(hxWidget* sender) {
    if (FindByWidget(pickableObjects, NameOf(sender)) && NothingHeld())
        SetCursorKind(14);
}

void THiddenObjectGame::OnPickableObjectMouseLeave(hxWidget* sender) { ArrowCursor(sender); }

void THiddenObjectGame::OnTaskObjectMouseEnter(hxWidget* sender) {
    if (FindByWidget(taskObjects, NameOf(sender)) && NothingHeld())
        SetCursorKind(14);
}

void THiddenObjectGame::OnUsableObjectMouseEnter(hxWidget* sender) {
    if (FindByWidget(usableObjects, NameOf(sender)) && NothingHeld())
        SetCursorKind(14);
}
