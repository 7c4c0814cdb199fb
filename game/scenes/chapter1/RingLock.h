#pragma once
// The rotating-rings lock on the stone door: four rings of six image parts each, turned
// with the mouse about their centres. A grabbed ring follows the pointer without lag;
// let go, it settles on the nearest multiple of 60 degrees at 1.2 radians a second. The
// image is whole when every ring stands within 6 degrees of 180. Angles are radians,
// measured clockwise on the screen around a ring's centre in layout coordinates. A
// released ring carries an extra full turn (its angle and target both grow by 2 pi),
// which the release and the solved test take off again.
struct TRingLock {
    static constexpr int kRings = 4;
    static constexpr int kParts = 6;
    // Ring centres, rings 1-4, in layout coordinates.
    static const float kCentre[kRings][2];

    // The pointer's angle around ring n (1-4).
    static float PointerAngle(int ring, float x, float y);
    // a brought into [0, 2 pi).
    static float Reduce(float a);
    // The "Rotate" property, in degrees, of part k (1-6) of a ring at that angle.
    static float PartRotate(int part, float ringAngle);

    // Ring n (1-4) taken at the pointer (x, y); any other number takes nothing.
    void Grab(int ring, float x, float y);
    // The taken ring follows the pointer.
    void Drag(float x, float y);
    // The taken ring let go: it aims at the nearest 60-degree step. False when none was
    // taken.
    bool Snap();
    // dt seconds of settling toward the targets (held within 0 to 0.1 s).
    void Settle(float dt);
    // Every ring at 180 degrees, none held.
    bool Solved() const;
    // Every ring back at its start.
    void Reset();

    float m_fGrabOffset = 0;           // ring angle minus pointer angle at the grab
    float m_fRingAngle[kRings] = {};   // shown angles
    float m_fRingTarget[kRings] = {};  // where each ring settles
    int m_iDraggedRing = 0;            // 1-4 while one is held
};
