// The main loop: each step is an input phase (window messages pumped, one queued message
// dispatched) until the queue is empty, then a timed phase with at most one fixed update
// of 10 ms, the fractional update, drawing or sleeping; and the deferred deletes.
#include "framework/app/ZestraAppBase.h"

#include "framework/Utilities.h"
#include "framework/sound/MusicPlayer.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/WindowService.h"

#include <algorithm>
#include <cmath>

namespace Zestra {

namespace {

// The most time owed updates may stand for after a stall.
const double kMaxAccumulatedMs = 200;
// Fast-forward draws a picture once a second.
const uint32_t kFastForwardDrawMs = 1000;
// Smooth stepping goes off after this many seconds in a row whose updates took at most
// kFastSecondMs.
const int kFastSecondsToDisable = 3;
const uint32_t kFastSecondMs = 800;
// The longest pause the main thread leaves the loading thread per step.
const int kMaxLoadingYieldMs = 250;

// Counts the loop steps running inside each other for the duration of one step.
struct DepthGuard {
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    int& depth_;
};

} // namespace

void ZestraAppBase::MainLoop() {
    while (!mLife.shuttingDown) {
        mLife.leaveNestedLoops = false;
        RunUntilUpdate();
    }
}

bool ZestraAppBase::RunUntilUpdate() {
    for (;;) {
        bool updated = false;
        if (!LoopStep(&updated))
            return false;
        if (updated)
            return true;
    }
}

bool ZestraAppBase::LoopStep(bool* updated) {
    if (updated)
        *updated = false;
    if (mLife.leaveNestedLoops)
        return false;
    if (mLoop.phase == kLoopStepDone)
        mLoop.phase = kLoopInput;
    DepthGuard depth(mLoop.depth);
    if (mLoop.phase == kLoopInput) {
        PumpWindowMessages();
        PlayDemoStep();
        DispatchQueuedMessage();
        ApplyPendingScreenMode();
        if (mMessageQueue.empty())
            mLoop.phase = kLoopUpdateDue;
        return true;
    }
    if (mLoop.singleStep == kSingleStepHold) {
        RunHeldStep(true);
        return true;
    }
    if (mLoop.singleStep == kSingleStepRun) {
        mLoop.singleStep = kSingleStepHold;
        UpdateFixed();
        UpdateFractional(1.0f);
        Draw();
        return true;
    }
    int before = mLoop.updateCount;
    ProcessTimedStep(true);
    if (updated)
        *updated = mLoop.updateCount != before;
    return true;
}

bool ZestraAppBase::ProcessTimedStep(bool maySleep) {
    if (mLife.shutdownRequestedFromOtherThread)
        Shutdown();
    const StepPace pace = ChooseStepPace();
    if (mDemo.PlayingBack() && (mLoop.updateCount < mTools.jumpTarget || mTools.fastForward)) {
        RunFastForwardStep(pace);
        return true;
    }
    if (mAudio.mutedForFastForward && mLoop.updateCount >= mTools.jumpTarget && !mTools.fastForward) {
        UnmuteAudio(true);
        mAudio.mutedForFastForward = false;
    }
    if (mLoop.paused || mLoop.speed <= 0)
        return RunHeldStep(maySleep);

    uint32_t now = platform::timeGetTime();
    int slept = 0;
    if (!pace.refreshLocked)
        UpdateTimeAccumulator();
    bool drawOrSleep = false;
    if (mLoop.phase == kLoopUpdateDue)
        drawOrSleep = !RunDueUpdate(pace, now);
    else if (mLoop.phase == kLoopCatchUp)
        RunCatchUpStep(pace);
    if (drawOrSleep && !DrawOrSleep(pace, maySleep, slept))
        return false;
    if (!YieldToLoadingThread(now, slept, maySleep))
        return false;
    ProcessDeferredDeletes();
    return true;
}

// A held loop (paused, at speed 0, a demo dialog open, F10's hold) runs no update but
// still shows what changes (a dialog, the overlays); the step ends here, so that the next
// one takes input (the key that resumes, a close), and until then it sleeps.
bool ZestraAppBase::RunHeldStep(bool maySleep) {
    mLoop.phase = kLoopStepDone;
    Draw();
    ProcessDeferredDeletes();
    if (!maySleep)
        return false;
    ++mLoop.sleepCount;
    Window().WaitForMessage(uint32_t(std::max(mConfig.frameTime, 1)));
    return true;
}

ZestraAppBase::StepPace ZestraAppBase::ChooseStepPace() const {
    StepPace pace;
    pace.refreshLocked = !mDemo.PlayingBack() && mConfig.smoothUpdates && !mLoop.lastStepDrewNothing &&
                         !mLoop.smoothSteppingDisabled && !mScreen.actualWindowed;
    if (pace.refreshLocked) {
        pace.stepMs = 1000.0 / mScreen.refreshRate / mLoop.speed;
        pace.updatesPerStep = 1000.0 / (double(mConfig.frameTime) * mScreen.refreshRate);
    } else {
        pace.stepMs = mConfig.frameTime / mLoop.speed;
        pace.updatesPerStep = 1.0;
    }
    return pace;
}

// Demo fast-forward: as many updates as the machine can run, a picture once a second.
void ZestraAppBase::RunFastForwardStep(const StepPace& pace) {
    if (!mAudio.mutedForFastForward && !mTools.singleStepRequested) {
        MuteAudio(true);
        mAudio.mutedForFastForward = true;
    }
    int before = mLoop.updateCount;
    // Each step ends here, so that the next one replays the messages now due.
    mLoop.phase = kLoopStepDone;
    mLoop.timeAccumulator = 0;
    mLoop.lastAccumulatorTime = platform::timeGetTime();
    if (UpdateFixed())
        RunOwedUpdates(pace.updatesPerStep);
    if (mLoop.updateCount == before)
        return;
    uint32_t tick = platform::GetTickCount();
    if (tick - mTools.lastFastForwardDraw >= kFastForwardDrawMs || mTools.singleStepRequested) {
        mTools.singleStepRequested = false;
        mTools.lastFastForwardDraw = tick;
        Draw();
    }
}

// The step's first update when one is due; false when the step is to draw or sleep instead.
bool ZestraAppBase::RunDueUpdate(const StepPace& pace, uint32_t now) {
    ++mLoop.updatesSinceDraw;
    if (mLoop.updatesSinceDraw >= int(std::ceil(mLoop.speed * 10)) && mLife.loadingCompleted)
        return false; // a draw is owed
    bool due;
    if (!pace.refreshLocked)
        due = mLoop.timeAccumulator >= pace.stepMs;
    else if (mLoop.updatedSinceDraw)
        due = mLoop.timeAccumulator >= int(pace.stepMs * 0.75);
    else
        due = true;
    if (!due)
        return false;
    if (!mDemo.PlayingBack() && mLoop.speed == 1.0)
        CheckLateness(now);
    if (UpdateFixed())
        mLoop.phase = kLoopCatchUp;
    else if (mDemo.PlayingBack())
        mLoop.phase = kLoopStepDone; // held back by the demo: replay (and take input) first
    mLoop.updatedSinceDraw = true;
    return true;
}

// Lateness detector: three seconds in a row that ran fast switch smooth stepping off.
void ZestraAppBase::CheckLateness(uint32_t now) {
    if (++mLoop.updatesSinceCheck < (mConfig.frameTime + 999) / mConfig.frameTime)
        return;
    if (now - mLoop.lastCheckTime <= kFastSecondMs) {
        if (++mLoop.fastSecondCount >= kFastSecondsToDisable)
            mLoop.smoothSteppingDisabled = true;
    } else {
        mLoop.fastSecondCount = 0;
    }
    mLoop.lastCheckTime = now;
    mLoop.updatesSinceCheck = 0;
}

void ZestraAppBase::RunCatchUpStep(const StepPace& pace) {
    mLoop.phase = kLoopStepDone;
    RunOwedUpdates(pace.updatesPerStep);
    if (pace.refreshLocked) {
        mLoop.timeAccumulator -= pace.stepMs + 0.2;
        if (mLoop.timeAccumulator < 0)
            mLoop.timeAccumulator = 0;
    } else {
        mLoop.timeAccumulator -= pace.stepMs;
    }
}

// Draws what was updated, or sleeps until the next update is due; false when it would
// sleep but may not.
bool ZestraAppBase::DrawOrSleep(const StepPace& pace, bool maySleep, int& slept) {
    mLoop.phase = kLoopStepDone;
    mLoop.updatesSinceDraw = 0;
    if (mLoop.updatedSinceDraw) {
        Draw();
        return true;
    }
    const double due = pace.stepMs - mLoop.timeAccumulator;
    // Less than a millisecond off, a sleep of none would spin until it passes.
    int sleep = due > 0 && due < 1 ? 1 : int(due);
    if (sleep > 0) {
        if (!maySleep)
            return false;
        ++mLoop.sleepCount;
        platform::Sleep(uint32_t(sleep));
        slept = sleep;
    }
    return true;
}

// While the loading thread works, the main thread leaves it twice its own working time.
bool ZestraAppBase::YieldToLoadingThread(uint32_t stepStart, int slept, bool maySleep) {
    if (!mLife.raisedForLoading)
        return true;
    int worked = int(int32_t(platform::timeGetTime() - stepStart));
    int v = (worked - slept) * 2 - slept;
    if (v > kMaxLoadingYieldMs)
        v = kMaxLoadingYieldMs;
    if (v >= 0) {
        if (!maySleep)
            return false;
        platform::Sleep(uint32_t(v));
    }
    return true;
}

// After a step's first update: the further updates it owes (the fraction accumulator
// carries parts of one between steps), each after the demo messages now due, then the
// step's one fractional update.
void ZestraAppBase::RunOwedUpdates(double updatesPerStep) {
    mLoop.fractionAccumulator += updatesPerStep - 1;
    ProcessDeferredDeletes();
    while (mLoop.fractionAccumulator >= 1) {
        PlayDemoStep();
        ++mLoop.updatesSinceDraw;
        if (!UpdateFixed())
            break;
        ProcessDeferredDeletes();
        mLoop.fractionAccumulator -= 1;
    }
    UpdateFractional(float(updatesPerStep));
    ProcessDeferredDeletes();
}

void ZestraAppBase::UpdateTimeAccumulator() {
    uint32_t t = platform::timeGetTime();
    if (mLoop.lastAccumulatorTime == 0) {
        mLoop.lastAccumulatorTime = t;
        return;
    }
    mLoop.timeAccumulator += double(t - mLoop.lastAccumulatorTime);
    if (mLoop.timeAccumulator > kMaxAccumulatedMs)
        mLoop.timeAccumulator = kMaxAccumulatedMs;
    mLoop.lastAccumulatorTime = t;
}

void ZestraAppBase::ResetFrameTiming() {
    mLoop.timeAccumulator = 0;
    mLoop.lastAccumulatorTime = platform::timeGetTime();
}

void ZestraAppBase::CompleteLoading() {
    mLife.loadingCompleted = true;
    mLife.raisedForLoading = false;
    LoadingCompleted();
    mDemo.RecordMessage(DemoMessage::LoadingDone);
}

bool ZestraAppBase::UpdateFixed() {
    if (mLife.screenSaverIdle)
        return false;
    if (mDemo.PlayingBack()) {
        SkipUnaskedDemoValues();
        if (mLife.loadingThreadFinished && !mLife.loadingCompleted && mDemo.RecordedLoadingCompleted())
            CompleteLoading();
        if (mLife.loadingCompleted != mDemo.RecordedLoadingCompleted())
            return false;
        // The messages recorded for this update must be replayed first; at the end of the
        // stream the playback stays at its last message.
        if (mDemo.LastUpdate() == mLoop.updateCount)
            return false;
    } else if (mLife.loadingThreadFinished && !mLife.loadingCompleted) {
        CompleteLoading();
    }
    UpdateFixedFrame();
    return true;
}

void ZestraAppBase::UpdateFixedFrame() {
    ++mLoop.updateCount;
    if (!mLife.minimized)
        mWidgetManager->TickWidgets();
    if (mMusicPlayer)
        mMusicPlayer->Update();
    if (mAmbiencePlayer)
        mAmbiencePlayer->Update();
    PurgeSharedImages();
}

void ZestraAppBase::UpdateFractional(float fraction) {
    UpdateFrame();
    if (mConfig.smoothUpdates && !mLife.minimized)
        mWidgetManager->TickWidgetsFraction(fraction);
}

bool ZestraAppBase::Draw() {
    if (mScreen.presentFailed) {
        Redraw(nullptr);
        mLoop.updatedSinceDraw = false;
        mLoop.lastStepDrewNothing = true;
        return false;
    }
    uint32_t start = platform::timeGetTime();
    if (start - mLoop.lastIdleCheckTime > 1000) {
        mLoop.lastIdleCheckTime = start;
        CheckScreenSaverIdle(start);
    }
    bool presented = false;
    if (!mLife.screenSaverIdle) {
        // A frame nothing changed in is not presented again: the window keeps showing it.
        // Only the developer overlays, drawn over the painted picture, are brought up to
        // date once a second, over a picture painted afresh.
        if (mTools.overlayOn && start - mLoop.lastDrawTime > 999)
            mWidgetManager->InvalidateAll();
        mLoop.inDraw = true;
        bool painted = mWidgetManager->PaintDirtyWidgets();
        mLoop.inDraw = false;
        uint32_t now = platform::timeGetTime();
        if (painted)
            mLoop.paintedUnpresented = true;
        if (mLoop.paintedUnpresented && int32_t(now - mLoop.nextDrawTime) >= 0) {
            mLoop.paintedUnpresented = false;
            ++mLoop.framesDrawn;
            mLoop.lastStepDrewNothing = false;
            mLoop.drawTimeTotal += now - start;
            // Full screen too: a flip waits for the display's refresh, which the presenter
            // does not, so frames never come faster than the display shows them.
            if (mConfig.waitForVSync && mScreen.refreshRate > 0) {
                // Whole milliseconds, one more where the remainders add up (16, 17, 17 at
                // 60 Hz), so that frames average the refresh rate itself.
                uint32_t period = uint32_t(1000 / mScreen.refreshRate);
                mLoop.refreshRemainder += 1000 % mScreen.refreshRate;
                if (mLoop.refreshRemainder >= mScreen.refreshRate) {
                    mLoop.refreshRemainder -= mScreen.refreshRate;
                    ++period;
                }
                uint32_t since = platform::timeGetTime() - mLoop.lastDrawTime;
                if (since < period)
                    platform::Sleep(period - since);
            }
            mLoop.lastDrawTime = platform::timeGetTime();
            uint32_t presentStart = mLoop.lastDrawTime;
            DrawDeveloperOverlays();
            Redraw(nullptr);
            if (mLoop.framesDrawn == 1) // shown, not only painted
                DebugStartStep("first picture");
            UpdateTimeAccumulator();
            uint32_t after = platform::timeGetTime();
            mLoop.lastPresentTime = after - presentStart;
            if (mLife.loadingThreadStarted && !mLife.loadingThreadFinished) {
                uint32_t took = after - start;
                uint32_t next = mLoop.nextDrawTime + (took > 15 ? took : 15) + 35;
                if (int32_t(next - after) <= 0)
                    next = after;
                mLoop.nextDrawTime = next;
            } else {
                mLoop.nextDrawTime = after;
            }
            presented = true;
        }
    }
    mLoop.updatedSinceDraw = false;
    if (!presented)
        mLoop.lastStepDrewNothing = true;
    return presented;
}

void ZestraAppBase::QueueWidgetDelete(Widget* object) {
    if (object)
        mDeferredDeletes.emplace_back(mLoop.depth, std::unique_ptr<Widget>(object));
}

void ZestraAppBase::ProcessDeferredDeletes() {
    for (auto it = mDeferredDeletes.begin(); it != mDeferredDeletes.end();) {
        if (it->first >= mLoop.depth) {
            std::unique_ptr<Widget> object = std::move(it->second);
            it = mDeferredDeletes.erase(it); // unlinked first: its destructor may queue more
            object.reset();
        } else {
            ++it;
        }
    }
}

} // namespace Zestra
