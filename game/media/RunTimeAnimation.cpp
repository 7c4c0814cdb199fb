/*
 * Hands out unused animation names and checks a kept pointer against the registry, which is read
 * afresh at each call.
 */
#include "game/media/RunTimeAnimation.h"

#include "engine/anim/hxAnimationRegistry.h"

namespace {

bool Taken(const std::string& name) {
    const auto& entries = g_pHxAnimationRegistry->Entries();
    auto found = entries.find(name);
    // An entry whose container is empty counts as free, so its name can be given out again.
    return found != entries.end() && found->second.container;
}

} // namespace

std::string FreeAnimationName(const std::string& base) {
    if (!g_pHxAnimationRegistry || !Taken(base))
        return base;
    // With "zoom" and "zoom#2" taken this gives "zoom#3"; nothing is reserved, so register the
    // animation before asking again.
    for (int n = 2;; ++n) {
        std::string name = base + "#" + std::to_string(n);
        if (!Taken(name))
            return name;
    }
}

AnimationContainer* StillRegistered(const std::string& name, const AnimationContainer* container) {
    if (!g_pHxAnimationRegistry || !container)
        return nullptr;
    const auto& entries = g_pHxAnimationRegistry->Entries();
    auto found = entries.find(name);
    // The pointers are only compared, so a container already deleted may be passed in.
    return found != entries.end() && found->second.container.get() == container ? found->second.container.get()
                                                                                 : nullptr;
}

AnimationContainer* SenderAnimation(void* sender) {
    return sender ? *static_cast<AnimationContainer**>(sender) : nullptr;
}

void ReleaseAnimation(AnimationContainer* animation) {
    if (animation && g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->ReleaseAnimation(animation);
}
