#pragma once
// Animations the game builds while it runs (flights, zoom frames) live in the animation
// registry under names of their own; these helpers keep two of them from sharing a name
// and tell whether one is still there.
#include <string>

class AnimationContainer;

// base, or base followed by "#2", "#3", ... : the first name no live animation has.
std::string FreeAnimationName(const std::string& base);

// The container when the registry still holds it under that name, else null (released,
// by its owner or by a stop of everything).
AnimationContainer* StillRegistered(const std::string& name, const AnimationContainer* container);
