#include "game/gameplay/HiddenObjectGame.h"

#include "engine/ui/hxWidget.h"
#include "game/Cursor.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "game/GameApp.h"
#include "game/gameplay/HiddenObjectsListInterface.h"
#include "game/gameplay/SaveAttributes.h"

#include <cstdio>
#include <memory>
#include <tinyxml.h>

namespace {

int g_nextInstanceNumber = 0;

// A named callback that hands the widget raising the event to a member of the scene;
// a null member does nothing.
class SceneCallback final : public ThxFunctorBase {
public:
    using Method = void (THiddenObjectGame::*)(hxWidget*);
    SceneCallback(THiddenObjectGame* scene, Method method) : scene_(scene), method_(method) {}
    void Invoke(void* sender) override {
        if (method_)
            (scene_->*method_)(sender ? static_cast<hxCallbackArgs*>(sender)->sender : nullptr);
    }

private:
    THiddenObjectGame* scene_;
    Method method_;
};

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

void THiddenObjectGame::HandleTargetObjectClick(hxWidget* sender) {
    if (sender)
        OnTargetObjectClick(sender->GetName());
}

bool THiddenObjectGame::HasOpenTaskFrom(int askingScene) {
    std::vector<int> visited{askingScene};
    return HasOpenTask(visited);
}

// ---- the cursor over registered widgets ----

TCursorInterface* THiddenObjectGame::Cursor() const {
    if (cursor)
        return cursor;
    return gGameApp ? &gGameApp->mCursor : nullptr;
}

void THiddenObjectGame::SetCursorKind(int kind) {
    if (TCursorInterface* c = Cursor())
        c->SetKind(kind);
}

bool THiddenObjectGame::NothingHeld() const {
    TCursorInterface* c = Cursor();
    return !c || !c->GetAttachedWidget();
}

void THiddenObjectGame::OnHiddenObjectMouseEnter(hxWidget* sender) {
    const THiddenObjectPiece* piece = FindPiece(NameOf(sender));
    SetCursorKind(piece && piece->bHandCursor ? 14 : 1);
}

void THiddenObjectGame::OnHiddenObjectMouseLeave(hxWidget*) { SetCursorKind(1); }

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

// ---- least forms until the search flow and the scene save land ----

void THiddenObjectGame::Update() {
    if (gGameApp)
        gGameApp->mHintManager.Update();
}

void THiddenObjectGame::FillObjectList() {
    RefreshObjectWidgets();
    if (objectsList) {
        objectsList->Reset();
        for (const THiddenObject& item : hiddenObjects)
            objectsList->AddItem(item.displayName, item.sortOrder, item.count(),
                                 !item.pieces.empty() && item.pieces[0].bHasDependency);
    }
    bGameEndCalled = false;
}

void THiddenObjectGame::GoToState(ThxFunctorBase* callback, const std::string&, bool force) {
    std::unique_ptr<ThxFunctorBase> owned(callback);
    if (gGameApp)
        gGameApp->mSoundBank.Play(10, false);
    if (!g_pHxAnimationRegistry)
        return;
    const char* const fadeOut = "screen\\fadeinfadeout\\fadeout_animation.xml";
    AnimationContainer* running = g_pHxAnimationRegistry->GetAnimation(fadeOut);
    if (running && running->IsPlaying() && !force)
        return;
    g_pHxAnimationRegistry->PlayAnimationTotalRange(fadeOut, false, owned.release());
}

void THiddenObjectGame::SaveSceneState(TiXmlElement* sceneElement) {
    if (!sceneElement)
        return;
    TiXmlElement element("HiddenObjectGame");
    element.SetAttribute("flyOut_x", flyOut_x);
    element.SetAttribute("flyOut_y", flyOut_y);
    element.SetAttribute("inventory_flyOut_x", inventory_flyOut_x);
    element.SetAttribute("inventory_flyOut_y", inventory_flyOut_y);
    element.SetAttribute("bGameEndCalled", bGameEndCalled ? 1 : 0);
    element.SetAttribute("m_iCurState", m_iCurState);
    sceneElement->InsertEndChild(element);
}

void THiddenObjectGame::LoadSceneState(TiXmlElement* sceneElement, bool) {
    const TiXmlElement* element = sceneElement ? sceneElement->FirstChildElement("HiddenObjectGame") : nullptr;
    if (element && element->Attribute("m_iCurState"))
        m_iCurState = SaveInt(element, "m_iCurState");
}
