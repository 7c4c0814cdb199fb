#include "game/gameplay/HiddenObjectGame.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/GameApp.h"

namespace {

int g_nextInstanceNumber = 0;

} // namespace

THiddenObjectGame::THiddenObjectGame() : instanceNumber_(g_nextInstanceNumber++) {
    const std::string number = std::to_string(instanceNumber_);
    targetClick_ = "OnTargetObjectClickCallback" + number;
    targetEnter_ = "OnTargetObjectMOuseEnterCallback" + number;
    targetLeave_ = "OnTargetObjectMouseLeaveCallback" + number;
    callbacks_.Add(targetClick_, this, &THiddenObjectGame::HandleTargetObjectClick);
    callbacks_.Add(targetEnter_, this, &THiddenObjectGame::OnTargetObjectMouseEnter);
    callbacks_.Add(targetLeave_, this, &THiddenObjectGame::OnTargetObjectMouseLeave);
}

THiddenObjectGame::~THiddenObjectGame() = default;

bool THiddenObjectGame::CanCombineItems(const std::string& first, const std::string& second) {
    return CanCombineInventoryItems(first, second);
}

bool THiddenObjectGame::HasOpenTaskFrom(int askingScene) {
    std::vector<int> visited{askingScene};
    return HasOpenTask(visited);
}

const THiddenObjectGame::Target* THiddenObjectGame::FindTarget(const std::string& widgetName) const {
    for (const Target& target : targets_)
        if (target.widgetName == widgetName)
            return &target;
    return nullptr;
}

void THiddenObjectGame::AddTargetObject(const std::string& widgetName, int cursorKind) {
    if (FindTarget(widgetName))
        return;
    targets_.push_back({cursorKind, widgetName});
    BindTarget(widgetName);
}

void THiddenObjectGame::BindTarget(const std::string& widgetName) {
    hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidget(widgetName) : nullptr;
    if (!widget)
        return;
    widget->SetPropertyByName("OnClickCallback", targetClick_.c_str(), 0);
    widget->SetPropertyByName("OnMouseEnterCallback", targetEnter_.c_str(), 0);
    widget->SetPropertyByName("OnMouseLeaveCallback", targetLeave_.c_str(), 0);
}

void THiddenObjectGame::RefreshObjectWidgets() {
    for (const Target& target : targets_)
        BindTarget(target.widgetName);
}

namespace {

hxWidget* SenderWidget(void* sender) { return sender ? static_cast<hxCallbackArgs*>(sender)->sender : nullptr; }

} // namespace

void THiddenObjectGame::HandleTargetObjectClick(void* sender) {
    hxWidget* widget = SenderWidget(sender);
    if (!widget)
        return;
    if (gGameApp)
        gGameApp->mSoundBank.Play(6, false);
    OnTargetObjectClick(widget->GetName());
}

void THiddenObjectGame::OnTargetObjectMouseEnter(void* sender) {
    hxWidget* widget = SenderWidget(sender);
    const Target* target = widget ? FindTarget(widget->GetName()) : nullptr;
    if (target && gGameApp)
        gGameApp->mCursor.SetKind(target->cursorKind);
}

void THiddenObjectGame::OnTargetObjectMouseLeave(void*) {
    if (gGameApp)
        gGameApp->mCursor.SetKind(1);
}
