/*
 * Turns pointer positions into ring angles and lets released rings glide to a step. The calls run
 * Grab, Drag for each pointer move, then Snap, with Settle called over time to close the gap
 * between m_fRingAngle and m_fRingTarget. Ring numbers count from 1 while the arrays count from 0,
 * hence the "- 1" at each access.
 */
#include "game/scenes/chapter1/RingLock.h"

#include "engine/ui/hxMath.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kTurnSpeed = 1.2f; // radians a second
constexpr float kLongestStep = 0.1f;
} // namespace

const float TRingLock::kCentre[kRings][2] = {{299, 371}, {513, 250}, {511, 495}, {727, 373}};

// The ring is not checked here; a caller must pass 1 to 4, as Grab and Drag do.
float TRingLock::PointerAngle(int ring, float x, float y) {
    const float v[2] = {x - kCentre[ring - 1][0], y - kCentre[ring - 1][1]};
    return GetVectorAngle(v);
}

float TRingLock::Reduce(float a) {
    a -= std::floor(a / kTwoPi) * kTwoPi;
    if (a < 0)
        a += kTwoPi;
    if (a > kTwoPi)
        a -= kTwoPi;
    return a;
}

// Parts stand 60 degrees apart: at ring angle 0 part 1 gets 180 and part 4 gets 0.
float TRingLock::PartRotate(int part, float ringAngle) {
    return 180.0f - (float(part - 1) * kPi / 3.0f + ringAngle) * 57.2957763671875f;
}

void TRingLock::Grab(int ring, float x, float y) {
    if (ring < 1 || ring > kRings)
        return;
    m_iDraggedRing = ring;
    // Keeping the difference stops the ring from jumping to the pointer when it is taken.
    m_fGrabOffset = m_fRingAngle[ring - 1] - PointerAngle(ring, x, y);
}

void TRingLock::Drag(float x, float y) {
    const int n = m_iDraggedRing;
    if (n < 1 || n > kRings)
        return;
    m_fRingAngle[n - 1] = PointerAngle(n, x, y) + m_fGrabOffset;
    m_fRingTarget[n - 1] = m_fRingAngle[n - 1];
}

bool TRingLock::Snap() {
    const int n = m_iDraggedRing;
    if (n < 1 || n > kRings)
        return false;
    const float a = Reduce(m_fRingAngle[n - 1]);
    m_fRingAngle[n - 1] = a + kTwoPi;
    // An angle of 1.2 is 1.15 steps and aims at step 1; 6.2 is 5.92 steps and aims at step 6, a
    // full turn, so the ring goes on a little instead of turning all the way back.
    m_fRingTarget[n - 1] = std::floor(a * 3.0f / kPi + 0.5f) * kPi / 3.0f + kTwoPi;
    m_iDraggedRing = 0;
    return true;
}

void TRingLock::Settle(float dt) {
    // A clock that went back moves nothing.
    dt = std::min(std::max(dt, 0.0f), kLongestStep);
    const float step = dt * kTurnSpeed;
    for (int j = 0; j < kRings; ++j) {
        float& angle = m_fRingAngle[j];
        const float target = m_fRingTarget[j];
        if (target > angle)
            angle = std::min(angle + step, target);
        else if (target < angle)
            angle = std::max(angle - step, target);
    }
}

bool TRingLock::Solved() const {
    if (m_iDraggedRing > 0)
        return false;
    // Measured in 60-degree steps, 180 degrees is 3, and 0.1 of a step is the 6 degrees allowed.
    for (float angle : m_fRingAngle)
        if (std::fabs(Reduce(angle) * 3.0f / kPi - 3.0f) > 0.1f)
            return false;
    return true;
}

void TRingLock::Reset() {
    m_fGrabOffset = 0;
    for (int j = 0; j < kRings; ++j)
        m_fRingAngle[j] = m_fRingTarget[j] = 0;
}
