// The main loop: each step is an input phase (window messages pumped, one queued message
// dispatched) until the queue is empty, then a timed phase with at most one fixed update
// of 10 ms, the fractional update, drawing or sleeping; and the deferred deletes.
#include "framework/ZestraAppBase.h"

#include "framework/sound/MusicPlayer.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"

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
    while (!mShuttingDown) {
        mLeaveNestedLoops = false;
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
    if (mLeaveNestedLoops)
        return false;
    if (mLoopState == kLoopStepDone)
        mLoopState = kLoopInput;
    DepthGuard depth(mLoopDepth);
    if (mLoopState == kLoopInput) {
        PumpWindowMessages();
        PlayDemoStep();
        DispatchQueuedMessage();
        if (mMessageQueue.empty())
            mLoopState = kLoopUpdateDue;
        return true;
    }
    if (mSingleStepMode == kSingleStepHold) {
        platform::Sleep(uint32_t(mFrameTime));
        mLoopState = kLoopStepDone;
        return true;
    }
    if (mSingleStepMode == kSingleStepRun) {
        mSingleStepMode = kSingleStepHold;
        UpdateFixed();
        UpdateFractional(1.0f);
        Draw();
        return true;
    }
    int before = mUpdateCount;
    ProcessTimedStep(true);
    if (updated)
        *updated = mUpdateCount != before;
    return true;
}

bool ZestraAppBase::ProcessTimedStep(bool maySleep) {
    if (mShutdownRequestedFromOtherThread)
        Shutdown();

    bool refreshLocked = !mDemo.PlayingBack() && mSmoothUpdates && !mLastStepDrewNothing && !mSmoothSteppingDisabled &&
                         !mActualWindowed;
    double stepMs, updatesPerStep;
    if (refreshLocked) {
        stepMs = 1000.0 / mRefreshRate / mSpeed;
        updatesPerStep = 1000.0 / (double(mFrameTime) * mRefreshRate);
    } else {
        stepMs = mFrameTime / mSpeed;
        updatesPerStep = 1.0;
    }

    // Demo fast-forward: as many updates as the machine can run, a picture once a second.
    if (mDemo.PlayingBack() && (mUpdateCount < mDemoJumpTarget || mFastForward)) {
        if (!mMutedForFastForward && !mSingleStepRequested) {
            MuteAudio(true);
            mMutedForFastForward = true;
        }
        int before = mUpdateCount;
        // Each step ends here, so that the next one replays the messages now due.
        mLoopState = kLoopStepDone;
        mTimeAccumulator = 0;
        mLastAccumulatorTime = platform::timeGetTime();
        if (UpdateFixed())
            RunOwedUpdates(updatesPerStep);
        if (mUpdateCount == before)
            return true;
        uint32_t tick = platform::GetTickCount();
        if (tick - mLastFastForwardDraw >= kFastForwardDrawMs || mSingleStepRequested) {
            mSingleStepRequested = false;
            mLastFastForwardDraw = tick;
            Draw();
        }
        return true;
    }
    if (mMutedForFastForward && mUpdateCount >= mDemoJumpTarget && !mFastForward) {
        UnmuteAudio(true);
        mMutedForFastForward = false;
    }

    if (mPaused || mSpeed <= 0) {
        // The step ends here, so that the next one takes input (the key that resumes, a close).
        mLoopState = kLoopStepDone;
        ProcessDeferredDeletes();
        return true;
    }

    uint32_t now = platform::timeGetTime();
    int slept = 0;
    if (!refreshLocked)
        UpdateTimeAccumulator();

    bool drawOrSleep = false;
    if (mLoopState == kLoopUpdateDue) {
        ++mUpdatesSinceDraw;
        if (mUpdatesSinceDraw >= int(std::ceil(mSpeed * 10)) && mLoadingCompleted) {
            drawOrSleep = true;
        } else {
            bool due;
            if (!refreshLocked)
                due = mTimeAccumulator >= stepMs;
            else if (mUpdatedSinceDraw)
                due = mTimeAccumulator >= int(stepMs * 0.75);
            else
                due = true;
            if (!due) {
                drawOrSleep = true;
            } else {
                if (!mDemo.PlayingBack() && mSpeed == 1.0) {
                    // Lateness detector: three seconds in a row that ran fast switch smooth stepping off.
                    if (++mUpdatesSinceCheck >= (mFrameTime + 999) / mFrameTime) {
                        if (now - mLastCheckTime <= kFastSecondMs) {
                            if (++mFastSecondCount >= kFastSecondsToDisable)
                                mSmoothSteppingDisabled = true;
                        } else {
                            mFastSecondCount = 0;
                        }
                        mLastCheckTime = now;
                        mUpdatesSinceCheck = 0;
                    }
                }
                if (UpdateFixed())
                    mLoopState = kLoopCatchUp;
                else if (mDemo.PlayingBack())
                    mLoopState = kLoopStepDone; // held back by the demo: replay (and take input) first
                mUpdatedSinceDraw = true;
            }
        }
    } else if (mLoopState == kLoopCatchUp) {
        mLoopState = kLoopStepDone;
        RunOwedUpdates(updatesPerStep);
        if (refreshLocked) {
            mTimeAccumulator -= stepMs + 0.2;
            if (mTimeAccumulator < 0)
                mTimeAccumulator = 0;
        } else {
            mTimeAccumulator -= stepMs;
        }
    }

    if (drawOrSleep) {
        mLoopState = kLoopStepDone;
        mUpdatesSinceDraw = 0;
        if (mUpdatedSinceDraw) {
            Draw();
        } else {
            int sleep = int(stepMs - mTimeAccumulator);
            if (sleep > 0) {
                if (!maySleep)
                    return false;
                ++mSleepCount;
                platform::Sleep(uint32_t(sleep));
                slept = sleep;
            }
        }
    }

    // While the loading thread works, the main thread leaves it twice its own working time.
    if (mRaisedForLoading) {
        int worked = int(int32_t(platform::timeGetTime() - now));
        int v = (worked - slept) * 2 - slept;
        if (v > kMaxLoadingYieldMs)
            v = kMaxLoadingYieldMs;
        if (v >= 0) {
            if (!maySleep)
                return false;
            platform::Sleep(uint32_t(v));
        }
    }
    ProcessDeferredDeletes();
    return true;
}

// After a step's first update: the further updates it owes (the fraction accumulator
// carries parts of one between steps), each after the demo messages now due, then the
// step's one fractional update.
void ZestraAppBase::RunOwedUpdates(double updatesPerStep) {
    mFractionAccumulator += updatesPerStep - 1;
    ProcessDeferredDeletes();
    while (mFractionAccumulator >= 1) {
        PlayDemoStep();
        ++mUpdatesSinceDraw;
        if (!UpdateFixed())
            break;
        ProcessDeferredDeletes();
        mFractionAccumulator -= 1;
    }
    UpdateFractional(float(updatesPerStep));
    ProcessDeferredDeletes();
}

void ZestraAppBase::UpdateTimeAccumulator() {
    uint32_t t = platform::timeGetTime();
    if (mLastAccumulatorTime == 0) {
        mLastAccumulatorTime = t;
        return;
    }
    mTimeAccumulator += double(t - mLastAccumulatorTime);
    if (mTimeAccumulator > kMaxAccumulatedMs)
        mTimeAccumulator = kMaxAccumulatedMs;
    mLastAccumulatorTime = t;
}

void ZestraAppBase::ResetFrameTiming() {
    mTimeAccumulator = 0;
    mLastAccumulatorTime = platform::timeGetTime();
}

void ZestraAppBase::CompleteLoading() {
    mLoadingCompleted = true;
    mRaisedForLoading = false;
    LoadingCompleted();
    mDemo.RecordMessage(DemoMessage::LoadingDone);
}

bool ZestraAppBase::UpdateFixed() {
    if (mScreenSaverIdle)
        return false;
    if (mDemo.PlayingBack()) {
        SkipUnaskedDemoValues();
        if (mLoadingThreadFinished && !mLoadingCompleted && mDemo.RecordedLoadingCompleted())
            CompleteLoading();
        if (mLoadingCompleted != mDemo.RecordedLoadingCompleted())
            return false;
        // The messages recorded for this update must be replayed first; at the end of the
        // stream the playback stays at its last message.
        if (mDemo.LastUpdate() == mUpdateCount)
            return false;
    } else if (mLoadingThreadFinished && !mLoadingCompleted) {
        CompleteLoading();
    }
    UpdateFixedFrame();
    return true;
}

void ZestraAppBase::UpdateFixedFrame() {
    ++mUpdateCount;
    if (!mMinimized)
        mWidgetManager->TickWidgets();
    if (mMusicPlayer)
        mMusicPlayer->Update();
    if (mAmbiencePlayer)
        mAmbiencePlayer->Update();
    PurgeSharedImages();
}

void ZestraAppBase::UpdateFractional(float fraction) {
    UpdateFrame();
    if (mSmoothUpdates && !mMinimized)
        mWidgetManager->TickWidgetsFraction(fraction);
}

bool ZestraAppBase::Draw() {
    if (mPresentFailed) {
        Redraw(nullptr);
        mUpdatedSinceDraw = false;
        mLastStepDrewNothing = true;
        return false;
    }
    uint32_t start = platform::timeGetTime();
    if (start - mLastIdleCheckTime > 1000) {
        mLastIdleCheckTime = start;
        CheckScreenSaverIdle(start);
    }
    bool presented = false;
    if (!mScreenSaverIdle) {
        mInDraw = true;
        bool painted = mWidgetManager->PaintDirtyWidgets();
        mInDraw = false;
        uint32_t now = platform::timeGetTime();
        if ((painted || now - mLastDrawTime > 999) && int32_t(now - mNextDrawTime) >= 0) {
            ++mFramesDrawn;
            mLastStepDrewNothing = false;
            mDrawTimeTotal += now - start;
            if (mActualWindowed && mWaitForVSync && mRefreshRate > 0) {
                uint32_t period = uint32_t(1000 / mRefreshRate);
                uint32_t since = platform::timeGetTime() - mLastDrawTime;
                if (since < period)
                    platform::Sleep(period - since);
            }
            mLastDrawTime = platform::timeGetTime();
            uint32_t presentStart = mLastDrawTime;
            Redraw(nullptr);
            UpdateTimeAccumulator();
            uint32_t after = platform::timeGetTime();
            mLastPresentTime = after - presentStart;
            if (mLoadingThreadStarted && !mLoadingThreadFinished) {
                uint32_t took = after - start;
                uint32_t next = mNextDrawTime + (took > 15 ? took : 15) + 35;
                if (int32_t(next - after) <= 0)
                    next = after;
                mNextDrawTime = next;
            } else {
                mNextDrawTime = after;
            }
            presented = true;
        }
    }
    mUpdatedSinceDraw = false;
    if (!presented)
        mLastStepDrewNothing = true;
    return presented;
}

void ZestraAppBase::QueueWidgetDelete(Widget* object) {
    if (object)
        mDeferredDeletes.emplace_back(mLoopDepth, object);
}

void ZestraAppBase::ProcessDeferredDeletes() {
    for (auto it = mDeferredDeletes.begin(); it != mDeferredDeletes.end();) {
        if (it->first >= mLoopDepth) {
            Widget* object = it->second;
            it = mDeferredDeletes.erase(it); // unlinked first: its destructor may queue more
            delete object;
        } else {
            ++it;
        }
    }
}

} // namespace Zestra
