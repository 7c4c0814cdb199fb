/*
 * Drives the game clock from a platform clock moved by hand and checks that a pause holds game
 * time while real time runs on. The fixture starts the clock anew for each test, which then steps
 * time forward with pauses in between. The sound engine's clocks must show the same two times.
 */
#include "engine/ui/GameClock.h"
#include "framework/sound/SoundEngine.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

struct Clock : testing::Test {
    // Declared before scope, which takes its address; both are ready before the constructor body
    // starts the game clock. The value is not 0, so readings such as 10 after ten seconds prove
    // that time counts from hxStartClock.
    platform::ManualClock clock{123456};
    platform::ScopedClock scope{&clock};
    Clock() { hxStartClock(); }
    void Seconds(double s) { clock.AdvanceNs(int64_t(s * 1e9)); }
};

} // namespace

TEST_F(Clock, GameTimeStandsStillWhilePausedAndGoesOnFromThere) {
    Seconds(10);
    EXPECT_FLOAT_EQ(hxGetTime(), 10.0f);
    hxPauseGameTime(true);
    EXPECT_TRUE(hxIsGameTimePaused());
    Seconds(5);
    EXPECT_FLOAT_EQ(hxGetGameTime(), 10.0f);
    EXPECT_FLOAT_EQ(hxGetTime(), 15.0f);
    hxPauseGameTime(false);
    EXPECT_FALSE(hxIsGameTimePaused());
    EXPECT_FLOAT_EQ(hxGetGameTime(), 10.0f);
    Seconds(1);
    EXPECT_FLOAT_EQ(hxGetGameTime(), 11.0f);
    hxPauseGameTime(false); // resuming a running clock changes nothing
    EXPECT_FLOAT_EQ(hxGetGameTime(), 11.0f);
}

TEST_F(Clock, ASecondPauseKeepsTheFirst) {
    Seconds(2);
    hxPauseGameTime(true);
    Seconds(3);
    hxPauseGameTime(true);
    Seconds(4);
    EXPECT_FLOAT_EQ(hxGetGameTime(), 2.0f);
    hxPauseGameTime(false);
    Seconds(1);
    EXPECT_FLOAT_EQ(hxGetGameTime(), 3.0f); // one pause of 7 s
}

TEST_F(Clock, APauseAtTheVeryStartFreezesToo) {
    hxPauseGameTime(true);
    Seconds(5);
    EXPECT_EQ(hxGetGameTime(), 0.0f);
    hxPauseGameTime(false);
    Seconds(1);
    EXPECT_FLOAT_EQ(hxGetGameTime(), 1.0f);
}

TEST_F(Clock, KeepsMillisecondsAfterFourDaysWithPauses) {
    const double fourDays = 4 * 24 * 3600.0;
    for (int day = 0; day < 4; ++day) {
        Seconds(24 * 3600.0 - 600);
        hxPauseGameTime(true);
        Seconds(600);
        hxPauseGameTime(false);
    }
    EXPECT_NEAR(hxGetTimeSeconds(), fourDays, 1e-9);
    double before = hxGetGameTimeSeconds();
    EXPECT_NEAR(before, fourDays - 2400, 1e-9);
    clock.Advance(1);
    EXPECT_NEAR(hxGetGameTimeSeconds() - before, 0.001, 1e-9);
    // The float form has the precision a float has there, no less.
    EXPECT_NEAR(hxGetGameTime(), float(fourDays - 2400), 0.05);
}

TEST_F(Clock, TheSoundEnginesClocksFollowTheGameClock) {
    hxInstallSoundClocks();
    Seconds(3);
    EXPECT_DOUBLE_EQ(Zestra::GetSoundRealTime(), 3.0);
    EXPECT_DOUBLE_EQ(Zestra::GetSoundGameTime(), 3.0);
    hxPauseGameTime(true);
    Seconds(2);
    EXPECT_DOUBLE_EQ(Zestra::GetSoundRealTime(), 5.0);
    EXPECT_DOUBLE_EQ(Zestra::GetSoundGameTime(), 3.0);
    EXPECT_DOUBLE_EQ(Zestra::GetSoundClock(0), 3.0); // clock classes without bit 1 run on game time
    EXPECT_DOUBLE_EQ(Zestra::GetSoundClock(2), 5.0);
    hxPauseGameTime(false);
    Zestra::SetSoundClocks(nullptr, nullptr);
}
