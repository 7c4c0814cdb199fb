#include "game/gameplay/SceneSave.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxPropertyText.h"
#include "framework/Saturate.h"
#include "game/gameplay/SaveAttributes.h"

#include <algorithm>
#include <memory>
#include <tinyxml.h>

void TSceneSave::Bool(const char* name, bool& value) {
    if (pass_ == Pass::Write)
        element_->SetAttribute(name, value ? 1 : 0);
    else if (pass_ == Pass::ReadMembers)
        value = SaveInt(element_, name) != 0;
}

void TSceneSave::Int(const char* name, int& value, int low, int high) {
    if (pass_ == Pass::Write)
        element_->SetAttribute(name, value);
    else if (pass_ == Pass::ReadMembers)
        value = std::clamp(SaveInt(element_, name), low, high);
}

void TSceneSave::Float(const char* name, float& value) {
    if (pass_ == Pass::Write)
        element_->SetAttribute(name, FloatToString(value));
    else if (pass_ == Pass::ReadMembers)
        value = PropertyFloat(element_->Attribute(name));
}

void TSceneSave::Seconds(const char* name, float& value) {
    if (pass_ == Pass::Write)
        element_->SetAttribute(name, Zestra::SaturateToInt(double(value)));
    else
        Float(name, value);
}

void TSceneSave::PlayState(const char* name, const char* path, ThxFunctorBase* onEnd) {
    std::unique_ptr<ThxFunctorBase> callback(onEnd);
    if (!g_pHxAnimationRegistry)
        return;
    if (pass_ == Pass::Write) {
        // Only an animation the scene has played: loading one just to save it would bring
        // back its first frame over the layout's own values.
        const auto& entries = g_pHxAnimationRegistry->Entries();
        const auto entry = entries.find(path);
        if (entry != entries.end() && entry->second.container && entry->second.container->currentFrame >= 0)
            entry->second.container->SaveState(name, element_);
    } else if (pass_ == Pass::ReadPlayStates && element_->FirstChildElement(name)) {
        if (AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path))
            animation->LoadState(name, element_, callback.release());
    }
}
