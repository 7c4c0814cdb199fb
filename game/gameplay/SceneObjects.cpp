#include "game/gameplay/SceneObjects.h"

#include "engine/anim/hxAnimationRegistry.h"

AnimationContainer* TRunningAnimation::Get() const {
    if (!container_ || !g_pHxAnimationRegistry)
        return nullptr;
    const auto& entries = g_pHxAnimationRegistry->Entries();
    auto found = entries.find(name_);
    return found != entries.end() && found->second.container.get() == container_ ? container_ : nullptr;
}

void TRunningAnimation::Set(AnimationContainer* animation) {
    container_ = animation;
    name_ = animation && animation->name ? animation->name : "";
}

void TRunningAnimation::Release() {
    if (AnimationContainer* animation = Get())
        g_pHxAnimationRegistry->ReleaseAnimation(animation);
    Set(nullptr);
}
