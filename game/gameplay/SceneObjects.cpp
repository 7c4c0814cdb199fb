/*
 * Holds each running animation by name as well as pointer, so that one the registry has let go
 * reads as null instead of being used after its release.
 */
#include "game/gameplay/SceneObjects.h"

#include "engine/anim/AnimationContainer.h"
#include "engine/ui/hxManager.h"
#include "game/media/RunTimeAnimation.h"

AnimationContainer* TRunningAnimation::Get() const { return StillRegistered(name_, container_); }

void TRunningAnimation::Set(AnimationContainer* animation) {
    container_ = animation;
    name_ = animation && animation->name ? animation->name : "";
}

void TRunningAnimation::Release() {
    ReleaseAnimation(Get());
    Set(nullptr);
}

void ReleaseFlight(TRunningAnimation& animation, TRunningAnimation& trailAnimation, int& trail) {
    animation.Release();
    trailAnimation.Release();
    // Trail numbers are never given twice, so an old one deletes nothing else.
    if (trail && g_pHxManager)
        g_pHxManager->DeleteParticleTrail(trail);
    // Zeroed through the reference, so releasing the same flight again deletes no trail.
    trail = 0;
}
