/*
 * Moves position toward target as a damped spring, in short steps so that a long frame stays
 * stable. Position and velocity carry over from one Update to the next.
 */
#include "engine/ui/hxSpring.h"

#include <algorithm>
#include <cmath>

// Critical damping is twice the root of the stiffness; an owner changing one must set the other.
hxSpring::hxSpring() : stiffness(1.0f), damping(2.0f * std::sqrt(1.0f)) {}

void hxSpring::Update(float dt) {
    float d = position - target;
    if (std::fabs(d) < positionTolerance && std::fabs(velocity) < velocityTolerance) {
        position = target;
        velocity = 0;
        return;
    }
    dt = std::min(dt, 0.1f);
    if (dt <= 0)
        return;
    float elapsed = 0;
    // Ten steps of 0.01 s at most; the bound only guards against rounding.
    for (int step = 0; step < 64; ++step) {
        float h = std::min(dt - elapsed, 0.01f);
        velocity += (-stiffness * d - damping * velocity) * h;
        position += velocity * h;
        float r = position - target;
        // An offset that changes sign or reaches zero has met the target: d 0.02 and r -0.01 stop
        // there.
        if (stopAtTarget && ((d >= 0 && r <= 0) || (d <= 0 && r >= 0))) {
            position = target;
            velocity = 0;
            return;
        }
        elapsed += h;
        if (!(dt > elapsed))
            return;
        d = r;
    }
}
