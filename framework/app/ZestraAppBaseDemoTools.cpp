// The developer controls of demo playback: hot keys typed as characters (speed, pause,
// single step, jumps, fast-forward, mute) and the developer function keys.
#include "framework/ModVals.h"
#include "framework/Profiler.h"
#include "framework/Utilities.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Zestra {

using namespace platform;

namespace {

int32_t ClampToInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

void ZestraAppBase::PlaybackHotKey(int character) {
    int frameTime = mConfig.frameTime > 0 ? mConfig.frameTime : 1;
    switch (character) {
    case '+':
        mLoop.speed *= 1.5;
        break;
    case '-':
        // Close to 1 / 1.5, so one '-' undoes one '+' up to rounding; '=' gives exactly 1.0 again.
        mLoop.speed *= 0.6666666666666666;
        break;
    case '=':
        mLoop.speed = 1.0;
        break;
    case '0':
        mTools.jumpTarget = mDemo.Length();
        break;
    case '4': case '5': case '6': case '7': case '8': case '9': {
        // The last 2 minutes, 90, 60, 30, 10 or 5 seconds of the demo.
        static const int kRemainingMs[] = {120000, 90000, 60000, 30000, 10000, 5000};
        // At 10 ms per update '4' aims 12000 updates before the end and '9' aims 500 before it. In
        // a shorter demo the target is negative and no jump starts.
        mTools.jumpTarget = ClampToInt32(int64_t(mDemo.Length()) - kRemainingMs[character - '4'] / frameTime);
        break;
    }
    case 'm': case 'M':
        mTools.fastForward = true;
        break;
    case 'n': case 'N':
        mTools.jumpTarget = mLoop.updateCount + 1;
        // Makes the loop draw right after this one update and leave the sound unmuted. It works
        // while paused too, because the loop tests for a jump before it tests for the pause.
        mTools.singleStepRequested = true;
        break;
    case 'p': case 'P':
        mLoop.paused = !mLoop.paused;
        // Without this, up to 200 ms of the pause would be owed as updates on resuming.
        ResetFrameTiming();
        break;
    case 's': case 'S':
        ToggleDemoMute();
        break;
    case 'j': case 'J':
        ShowJumpToTimeDialog();
        break;
    case 'l': case 'L':
        ShowMarkerListDialog();
        break;
    default:
        break;
    }
}

void ZestraAppBase::DeveloperKeyDown(int key) {
    // The live keyboard: during a playback the widgets' key states hold the recorded keys.
    bool shift = mLife.liveShift, ctrl = mLife.liveCtrl, alt = mLife.liveAlt;
    switch (key) {
    case 'R':
        if (alt && !ReparseModVals())
            std::fill(std::begin(mWidgetManager->keyTable), std::end(mWidgetManager->keyTable), false);
        break;
    case VK_F2:
        if (IsProfiling()) {
            StopProfiling();
            ShowMessageBox(GetProfileReport(), "Perf Results", MB_OK);
            // The time the report was open must not be caught up by updates.
            ResetFrameTiming();
        } else {
            ResetFrameTiming();
            StartProfiling();
        }
        break;
    case VK_F3:
        if (shift) {
            mTools.overlayOn = true;
            // Shift+F3 leaves an overlay showing and swaps its kind: 0 is the frame rate, 1 the
            // mouse position.
            mTools.overlayKind = mTools.overlayKind == 0 ? 1 : 0;
        } else {
            mTools.overlayOn = !mTools.overlayOn;
        }
        // The overlay lies over the painted picture, so a full repaint is needed to remove the old
        // one.
        mWidgetManager->InvalidateAll();
        if (mTools.overlayOn) {
            mTools.fpsStart = QueryPerformanceCounter();
            mTools.fpsFrames = 0;
            mTools.fpsRate = 0;
            mTools.fpsReset = true;
        }
        break;
    case VK_F8:
        if (!shift) {
            ShowVideoStats();
        } else {
            Set3DMode(!mScreen.display3D, true);
            ShowMessageBox(StrFormat("3D-Mode: %s", mScreen.display3D ? "ON" : "OFF"), "Mode Switch", MB_OK);
        }
        break;
    case VK_F10:
        if (ctrl) {
            // The earlier speed is not kept: from 1.5 the first press gives 0.25 and the second
            // 1.0.
            mLoop.speed = mLoop.speed == 0.25 ? 1.0 : 0.25;
        } else if (shift) {
            mLoop.singleStep = kSingleStepOff;
            ResetFrameTiming();
        } else {
            // The loop runs one update, draws, and falls back to holding, so each press advances
            // the game by one update.
            mLoop.singleStep = kSingleStepRun;
        }
        break;
    case VK_F11:
        if (shift)
            WriteImageReport();
        else
            TakeScreenshot();
        break;
    default:
        break;
    }
}

void ZestraAppBase::ToggleDemoMute() {
    double music = GetMusicLevel();
    // The level itself tells whether music is muted; effects are toggled separately in the same
    // way.
    if (music != 0) {
        mAudio.savedMusic = music;
        SetMusicLevel(0);
    } else {
        SetMusicLevel(mAudio.savedMusic);
    }
    double effects = GetEffectsLevel();
    if (effects != 0) {
        mAudio.savedEffects = effects;
        SetEffectsLevel(0);
    } else {
        SetEffectsLevel(mAudio.savedEffects);
    }
}

std::vector<std::pair<std::string, int>> ZestraAppBase::UpcomingDemoMarkers() {
    std::vector<std::pair<std::string, int>> lines;
    for (const auto& marker : mDemo.Markers()) {
        if (marker.second <= mLoop.updateCount)
            continue;
        // Time left from the marker to the end: length 60000, marker 21000 and 10 ms give 390000
        // ms, shown as 00:06:30.
        int64_t b = (int64_t(mDemo.Length()) - marker.second) * mConfig.frameTime;
        lines.emplace_back(StrFormat("%s (%02d:%02d:%02d)", marker.first.c_str(), int(b / 3600000),
                                     int(b / 60000 % 60), int(b / 1000 - (b / 60000) * 60)),
                           marker.second);
    }
    return lines;
}

void ZestraAppBase::JumpToRemainingTime(const std::string& text) {
    // Each ":" separates a larger unit: t = t x 60 + number.
    int64_t t = 0;
    size_t start = 0;
    for (;;) {
        size_t colon = text.find(':', start);
        std::string part = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty part counts as 0. The limits keep t * 60 + number far inside 64 bits.
        int64_t number = std::clamp<long long>(std::strtoll(part.c_str(), nullptr, 10), -1000000000, 1000000000);
        t = std::clamp<int64_t>(t * 60 + number, -1000000000, 1000000000);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    int frameTime = mConfig.frameTime > 0 ? mConfig.frameTime : 1;
    // Lands one second before the time asked for: "1:30" gives t = 90, and at 10 ms per update the
    // target is 9100 updates before the end.
    mTools.jumpTarget = ClampToInt32(int64_t(mDemo.Length()) - (t + 1) * 1000 / frameTime);
}

} // namespace Zestra
