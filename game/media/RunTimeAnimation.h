#pragma once
// Animations the game builds while it runs (flights, zoom frames) live in the animation
// registry under names of their own; these helpers keep two of them from sharing a name
// and tell whether one is still there.
#include <string>
#include <vector>

class AnimationContainer;

// base, or base followed by "#2", "#3", ... : the first name no live animation has.
std::string FreeAnimationName(const std::string& base);

// The container when the registry still holds it under that name, else null (released,
// by its owner or by a stop of everything).
AnimationContainer* StillRegistered(const std::string& name, const AnimationContainer* container);

// The animation an end callback's sender holds.
AnimationContainer* SenderAnimation(void* sender);
void ReleaseAnimation(AnimationContainer* animation);

// The end of a flight (an entry of flights with its animation): the entry goes (the last
// takes its place) and the animation is released, also when the list has forgotten it.
template <class Flight>
void EndFlight(std::vector<Flight>& flights, void* sender) {
    AnimationContainer* animation = SenderAnimation(sender);
    for (size_t i = 0; i < flights.size(); ++i)
        if (flights[i].animation == animation) {
            flights[i] = flights.back();
            flights.pop_back();
            break;
        }
    ReleaseAnimation(animation);
}
