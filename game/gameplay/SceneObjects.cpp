#include "game/gameplay/SceneObjects.h"

#include "engine/anim/AnimationContainer.h"
#include "game/RunTimeAnimation.h"

AnimationContainer* TRunningAnimation::Get() const { return StillRegistered(name_, container_); }

void TRunningAnimation::Set(AnimationContainer* animation) {
    container_ = animation;
    name_ = animation && animation->name ? animation->name : "";
}

void TRunningAnimation::Release() {
    ReleaseAnimation(Get());
    Set(nullptr);
}
