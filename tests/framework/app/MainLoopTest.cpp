#include "tests/framework/app/TestApp.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs loop steps until the clock has passed the given time (ms from now).
void RunFor(TestApp& app, int ms) {
    uint32_t start = platform::timeGetTime();
    for (int guard = 0; platform::timeGetTime() - start <= uint32_t(ms) && guard < 100000; ++guard)
        app.LoopStep(nullptr);
}

// Runs loop steps until the loop sleeps again; returns the updates run meanwhile.
int RunUntilCaughtUp(TestApp& app) {
    int before = app.Loop().updateCount, sleeps = app.Loop().sleepCount;
    for (int guard = 0; app.Loop().sleepCount == sleeps && guard < 100000; ++guard)
        app.LoopStep(nullptr);
    return app.Loop().updateCount - before;
}

// The longest run of updates without a draw, over the draws from index `from` on.
int LongestRunBetweenDraws(const TestApp& app, size_t from, int startCount) {
    int longest = 0, last = startCount;
    for (size_t i = from; i < app.drawsAt.size(); ++i) {
        longest = std::max(longest, app.drawsAt[i] - last);
        last = app.drawsAt[i];
    }
    return longest;
}

struct LoopFixture : testing::Test {
    platform::ManualClock clock;
    platform::ScopedClock scope{&clock};
    TestApp app;
    void RunFor(int ms) { ::RunFor(app, ms); }
};

} // namespace

TEST_F(LoopFixture, FixedStepTiming) {
    struct Case {
        const char* what;
        double speed;
        int stallMs;
        int catchUp;     // updates run after the stall
        int longestRun;  // most updates between two draws during the catch-up
    } cases[] = {
        {"speed 1", 1.0, 1000, 20, 9},   // 200 ms cap: 20 owed updates, never 100
        {"speed 2", 2.0, 1000, 40, 19},  // 5 ms steps; a draw once the counter reaches ceil(20)
    };
    for (const Case& c : cases) {
        TestApp fresh;
        fresh.SetSpeed(c.speed);
        fresh.CompleteLoadingNow();
        ::RunFor(fresh, 100);
        size_t draws = fresh.drawsAt.size();
        int start = fresh.Loop().updateCount;
        clock.Advance(c.stallMs);
        EXPECT_EQ(RunUntilCaughtUp(fresh), c.catchUp) << c.what;
        EXPECT_EQ(LongestRunBetweenDraws(fresh, draws, start), c.longestRun) << c.what;
    }
}

TEST_F(LoopFixture, OneSecondIdleRunsOneHundredUpdatesAndFrames) {
    RunFor(1000);
    EXPECT_EQ(app.Loop().updateCount, 100);
    EXPECT_EQ(app.frames, 100);
    for (float f : app.fractions)
        ASSERT_EQ(f, 1.0f);
    EXPECT_EQ(app.redraws, 0); // nothing was painted: the window keeps its picture
}

TEST_F(LoopFixture, RefreshLockedStepsAt60Hz) {
    app.mConfig.smoothUpdates = true;
    app.Headless().refreshRate = 60;
    ASSERT_EQ(app.InitDisplay(), 0); // a full-screen display at 60 Hz
    ASSERT_FALSE(app.Screen().actualWindowed);
    app.CompleteLoadingNow();
    app.presentClock = &clock;
    app.presentNs = 16666667; // each present waits for the next refresh
    ProbeWidget widget;
    widget.dirtyEveryTick = true;
    app.GetWidgetManager()->AttachChild(&widget);
    RunFor(2000);
    // One UpdateFrame per refresh, 1000 / (10 x 60) = 1.667 fixed updates on average.
    int presents = app.redraws;
    EXPECT_NEAR(presents, 120, 1);
    EXPECT_NEAR(app.frames, presents, 1);
    EXPECT_NEAR(app.Loop().updateCount, 200, 2);
    for (size_t i = 0; i < app.fractions.size(); ++i)
        ASSERT_NEAR(app.fractions[i], 1000.0 / 600.0, 1e-5);
    for (size_t i = 1; i < app.updatesAtFraction.size(); ++i) {
        int updates = app.updatesAtFraction[i] - app.updatesAtFraction[i - 1];
        ASSERT_TRUE(updates == 1 || updates == 2) << i << ": " << updates;
    }
    EXPECT_FALSE(app.Loop().smoothSteppingDisabled);
    EXPECT_GT(widget.ticks, 190);
    app.GetWidgetManager()->DetachChild(&widget);
}

TEST_F(LoopFixture, PresentsOnlyWhatWasPainted) {
    ProbeWidget widget;
    app.GetWidgetManager()->AttachChild(&widget); // dirty once, when attached
    app.CompleteLoadingNow();
    RunFor(500);
    EXPECT_EQ(app.redraws, 1);
    RunFor(1500);
    EXPECT_EQ(app.redraws, 1); // an unchanged frame is not presented again, however long
    widget.Invalidate();
    RunFor(20);
    EXPECT_EQ(app.redraws, 2);
    app.GetWidgetManager()->DetachChild(&widget);
}

TEST_F(LoopFixture, AnInactiveWindowShowsItsFirstPictureAtOnceAndLaterOnesAtTenASecond) {
    // A window the desktop has not activated yet still shows the program's start at once.
    app.Init();
    app.MainWindowProc(platform::WindowMessage{app.MainWindow(), platform::WM_ACTIVATEAPP, 0, 0});
    app.DispatchQueuedMessage();
    ASSERT_FALSE(app.Life().active);
    ProbeWidget widget;
    app.GetWidgetManager()->AttachChild(&widget);
    app.CompleteLoadingNow();
    const uint32_t start = platform::timeGetTime();
    for (int guard = 0; app.redraws == 0 && guard < 1000; ++guard)
        app.LoopStep(nullptr);
    ASSERT_EQ(app.redraws, 1);
    EXPECT_LT(platform::timeGetTime() - start, 100u);
    widget.Invalidate();
    const uint32_t second = platform::timeGetTime();
    for (int guard = 0; app.redraws == 1 && guard < 1000; ++guard)
        app.LoopStep(nullptr);
    ASSERT_EQ(app.redraws, 2);
    EXPECT_GE(platform::timeGetTime() - second, 100u);
    app.GetWidgetManager()->DetachChild(&widget);
}

TEST_F(LoopFixture, AFramePaintedBeforeItsTimeIsPresentedWhenItComes) {
    // While the loading thread runs, presents are spaced out: a frame painted between
    // them waits for its time, though nothing changes after it.
    std::atomic<bool> loaded{false};
    app.onLoad = [&loaded] {
        while (!loaded)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    app.LaunchLoadingThread();
    ProbeWidget widget;
    widget.dirtyEveryTick = true;
    app.GetWidgetManager()->AttachChild(&widget);
    RunFor(200);
    const int presented = app.redraws;
    for (int guard = 0; app.redraws == presented && guard < 1000; ++guard)
        app.LoopStep(nullptr);
    ASSERT_EQ(app.redraws, presented + 1);
    const size_t draws = app.drawsAt.size();
    for (int guard = 0; app.drawsAt.size() == draws && guard < 1000; ++guard)
        app.LoopStep(nullptr); // the next change is painted before its time
    widget.dirtyEveryTick = false;
    EXPECT_EQ(app.redraws, presented + 1);
    RunFor(200);
    EXPECT_EQ(app.redraws, presented + 2);
    loaded = true;
    app.JoinLoadingThread();
    app.GetWidgetManager()->DetachChild(&widget);
}

TEST_F(LoopFixture, DeferredDeletesWaitForTheirLoopDepth) {
    bool outerAlive = false, innerAlive = false, outerAliveAfterInner = false;
    int calls = 0;
    app.onFrame = [&] {
        ++calls;
        if (calls == 1) {
            app.QueueWidgetDelete(new ProbeWidget(&outerAlive)); // queued at depth 1
            for (int guard = 0; calls < 2 || innerAlive; ++guard) {
                ASSERT_LT(guard, 1000);
                app.LoopStep(nullptr); // a nested step runs at depth 2
            }
            outerAliveAfterInner = outerAlive;
        } else if (calls == 2) {
            app.QueueWidgetDelete(new ProbeWidget(&innerAlive)); // queued at depth 2
        }
    };
    for (int guard = 0; calls < 2 && guard < 1000; ++guard)
        app.LoopStep(nullptr);
    EXPECT_TRUE(outerAliveAfterInner); // the depth-2 passes left it alone
    EXPECT_FALSE(innerAlive);
    EXPECT_FALSE(outerAlive);          // the pass back at depth 1 took it
    EXPECT_EQ(app.Loop().depth, 0);
}

TEST_F(LoopFixture, LoadingCompletedRunsOnceAfterTheLoadingThread) {
    std::atomic<bool> release{false};
    app.onLoad = [&] {
        while (!release)
            std::this_thread::yield();
    };
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0);
    app.LaunchLoadingThread();
    app.LaunchLoadingThread(); // started once
    RunFor(100);
    EXPECT_EQ(app.loadingCompleted, 0);
    EXPECT_TRUE(app.Life().raisedForLoading);
    int updates = app.Loop().updateCount;
    EXPECT_GT(updates, 0);
    release = true;
    while (!app.Life().loadingThreadFinished)
        std::this_thread::yield();
    RunFor(100);
    EXPECT_EQ(app.loadingCompleted, 1);
    EXPECT_FALSE(app.Life().raisedForLoading);
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
    app.JoinLoadingThread();
}

TEST_F(LoopFixture, ShutdownFromAnotherThreadIsCarriedOutOnTheMainThread) {
    app.mConfig.windowed = true;
    app.Init();
    std::thread other([&] { app.Shutdown(); });
    other.join();
    EXPECT_FALSE(app.Life().shuttingDown);
    EXPECT_TRUE(app.Life().shutdownRequestedFromOtherThread);
    EXPECT_TRUE(app.events.empty());
    app.LoopStep(nullptr); // input phase
    app.LoopStep(nullptr); // timed phase
    EXPECT_TRUE(app.Life().shuttingDown);
    EXPECT_EQ(app.events, std::vector<std::string>{"PreShutdown"});
    EXPECT_EQ(app.preShutdownThread, platform::CurrentThreadId());
    EXPECT_FALSE(app.LoopStep(nullptr)); // nested loops end
}
