// The rotating-rings lock on the stone door. Its rules alone: the grab offset, the
// release onto the nearest 60-degree step, the carried full turn, the settling speed,
// the solved test and the parts' turn.
#include "game/scenes/chapter1/RingLock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace screen_06p1_test {

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kTwoPi = 6.2831855f;

// A point 80 pixels from ring n's centre at that angle (degrees, clockwise on screen).
void PointAt(int ring, float degrees, float& x, float& y) {
    x = TRingLock::kCentre[ring - 1][0] + 80.0f * std::cos(degrees * kDeg);
    y = TRingLock::kCentre[ring - 1][1] + 80.0f * std::sin(degrees * kDeg);
}

// Ring n turned by the pointer from one angle to another and let go.
void Turn(TRingLock& lock, int ring, float fromDegrees, float toDegrees) {
    float x, y;
    PointAt(ring, fromDegrees, x, y);
    lock.Grab(ring, x, y);
    PointAt(ring, toDegrees, x, y);
    lock.Drag(x, y);
    lock.Snap();
}

TEST(RingLockTest, AGrabbedRingFollowsThePointerFromWhereItWasTaken) {
    TRingLock lock;
    lock.m_fRingAngle[1] = lock.m_fRingTarget[1] = 60 * kDeg;
    float x, y;
    PointAt(2, 100, x, y);
    lock.Grab(2, x, y);
    EXPECT_EQ(lock.m_iDraggedRing, 2);
    EXPECT_NEAR(lock.m_fGrabOffset, -40 * kDeg, 1e-4);
    PointAt(2, 130, x, y);
    lock.Drag(x, y);
    EXPECT_NEAR(lock.m_fRingAngle[1], 90 * kDeg, 1e-4);
    EXPECT_EQ(lock.m_fRingTarget[1], lock.m_fRingAngle[1]); // no lag
    EXPECT_EQ(lock.m_fRingAngle[0], 0.0f);                  // the others stay

    TRingLock none;
    none.Grab(5, x, y);
    none.Grab(0, x, y);
    EXPECT_EQ(none.m_iDraggedRing, 0);
    EXPECT_FALSE(none.Snap());
}

TEST(RingLockTest, ALetGoRingAimsAtTheNearestSixtyDegreeStepWithAFullTurnCarried) {
    struct Case {
        float releasedAt; // degrees
        float target;     // degrees, before the carried turn
    } cases[] = {
        {89, 60},  // 29 past a step: back
        {91, 120}, // 31 past: forward
        {0, 0},    {29, 0}, {31, 60}, {179, 180}, {209, 180}, {211, 240}, {359, 360},
        {-29, 360}, // below 0: reduced first
        {420 + 29, 60}, // a carried turn: reduced first
    };
    for (const Case& c : cases) {
        TRingLock lock;
        lock.m_iDraggedRing = 3;
        lock.m_fRingAngle[2] = c.releasedAt * kDeg;
        EXPECT_TRUE(lock.Snap());
        EXPECT_EQ(lock.m_iDraggedRing, 0);
        float reduced = std::fmod(std::fmod(c.releasedAt, 360.0f) + 360.0f, 360.0f);
        EXPECT_NEAR(lock.m_fRingAngle[2], reduced * kDeg + kTwoPi, 1e-4) << c.releasedAt;
        EXPECT_NEAR(lock.m_fRingTarget[2], c.target * kDeg + kTwoPi, 1e-4) << c.releasedAt;
    }
}

TEST(RingLockTest, ReductionBringsEveryAngleIntoOneTurn) {
    struct Case {
        float in, out; // radians
    } cases[] = {{0, 0}, {1, 1}, {kTwoPi + 1, 1}, {2 * kTwoPi + 3, 3}, {-1, kTwoPi - 1}, {-kTwoPi - 0.5f, kTwoPi - 0.5f}};
    for (const Case& c : cases) {
        float r = TRingLock::Reduce(c.in);
        EXPECT_NEAR(r, c.out, 1e-4) << c.in;
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, kTwoPi);
    }
}

TEST(RingLockTest, TheCarriedTurnComesAlongToTheNextGrabAndIsTakenOffAtTheRelease) {
    TRingLock lock;
    Turn(lock, 1, 0, 120); // rests at 120 + 360
    EXPECT_NEAR(lock.m_fRingAngle[0], 120 * kDeg + kTwoPi, 1e-4);
    float x, y;
    PointAt(1, 10, x, y);
    lock.Grab(1, x, y);
    PointAt(1, 70, x, y);
    lock.Drag(x, y);
    EXPECT_NEAR(lock.m_fRingAngle[0], 180 * kDeg + kTwoPi, 1e-4); // above 2 pi while held
    EXPECT_FALSE(lock.Solved());                                   // held: never solved
    lock.Snap();
    EXPECT_NEAR(lock.m_fRingTarget[0], 180 * kDeg + kTwoPi, 1e-4);
}

TEST(RingLockTest, ALetGoRingSettlesAtOnePointTwoRadiansASecond) {
    TRingLock lock;
    for (int ring = 1; ring <= 3; ++ring)
        Turn(lock, ring, 0, 180);
    Turn(lock, 4, 0, 209); // 29 degrees past 180: settles back onto it
    EXPECT_FALSE(lock.Solved());
    lock.Settle(0.05f);
    EXPECT_NEAR(lock.m_fRingAngle[3], 209 * kDeg + kTwoPi - 0.06f, 1e-4);
    lock.Settle(5.0f); // a long stall moves 0.1 s worth
    EXPECT_NEAR(lock.m_fRingAngle[3], 209 * kDeg + kTwoPi - 0.18f, 1e-4);
    lock.Settle(-1.0f); // a clock that went back moves nothing
    EXPECT_NEAR(lock.m_fRingAngle[3], 209 * kDeg + kTwoPi - 0.18f, 1e-4);
    // 29 degrees are 0.506 rad: 0.18 gone, 0.326 to go; within 6 degrees (0.105) after
    // two more steps of 0.12, on 180 after three.
    lock.Settle(0.1f);
    EXPECT_FALSE(lock.Solved());
    lock.Settle(0.1f);
    EXPECT_TRUE(lock.Solved());
    lock.Settle(0.1f);
    EXPECT_NEAR(lock.m_fRingAngle[3], lock.m_fRingTarget[3], 1e-6); // never past the target
    lock.Settle(0.1f);
    EXPECT_NEAR(TRingLock::Reduce(lock.m_fRingAngle[3]), 180 * kDeg, 1e-4);
}

TEST(RingLockTest, TheImageIsWholeWhenEveryRingStandsWithinSixDegreesOfHalfATurn) {
    struct Case {
        float angles[4]; // degrees
        bool solved;
    } cases[] = {
        {{180, 180, 180, 180}, true},
        {{174.5f, 185.5f, 180 + 360, 180 - 360}, true},
        {{173.5f, 180, 180, 180}, false},
        {{180, 180, 180, 186.5f}, false},
        {{0, 0, 0, 0}, false},
        {{180, 180, 180, 0}, false}, // three are not enough
    };
    for (const Case& c : cases) {
        TRingLock lock;
        for (int j = 0; j < 4; ++j)
            lock.m_fRingAngle[j] = lock.m_fRingTarget[j] = c.angles[j] * kDeg;
        EXPECT_EQ(lock.Solved(), c.solved) << c.angles[0] << " " << c.angles[3];
    }
}

TEST(RingLockTest, PartsSitSixtyDegreesApartAndTurnWithTheirRing) {
    struct Case {
        int part;
        float ringAngle; // radians
        float rotate;    // degrees
    } cases[] = {
        {1, 0, 180}, {2, 0, 120}, {6, 0, -120}, {1, 3.14159265f, 0}, {4, 3.14159265f, -180}, {3, kTwoPi + 1, -357.2958f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TRingLock::PartRotate(c.part, c.ringAngle), c.rotate, 1e-3) << c.part << " " << c.ringAngle;
}

TEST(RingLockTest, ResetPutsEveryRingBackAtItsStart) {
    TRingLock lock;
    Turn(lock, 2, 0, 100);
    lock.Settle(0.1f);
    lock.Reset();
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(lock.m_fRingAngle[j], 0.0f);
        EXPECT_EQ(lock.m_fRingTarget[j], 0.0f);
    }
    EXPECT_EQ(lock.m_fGrabOffset, 0.0f);
    // Four half turns are needed again.
    for (int ring = 1; ring <= 4; ++ring) {
        EXPECT_FALSE(lock.Solved());
        Turn(lock, ring, 30, 210);
    }
    EXPECT_TRUE(lock.Solved());
}

} // namespace screen_06p1_test
