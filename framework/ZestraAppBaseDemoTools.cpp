// The developer controls of demo playback: hot keys typed as characters (speed, pause,
// single step, jumps, fast-forward, mute) and the developer function keys.
#include "framework/Utilities.h"
#include "framework/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/WindowService.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Zestra {

using namespace platform;

namespace {

int32_t ClampToInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

void ZestraAppBase::PlaybackHotKey(int character) {
    int frameTime = mFrameTime > 0 ? mFrameTime : 1;
    switch (character) {
    case '+':
        mSpeed *= 1.5;
        break;
    case '-':
        mSpeed *= 0.6666666666666666;
        break;
    case '=':
        mSpeed = 1.0;
        break;
    case '0':
        mDemoJumpTarget = mDemo.Length();
        break;
    case '4': case '5': case '6': case '7': case '8': case '9': {
        // The last 2 minutes, 90, 60, 30, 10 or 5 seconds of the demo.
        static const int kRemainingMs[] = {120000, 90000, 60000, 30000, 10000, 5000};
        mDemoJumpTarget = ClampToInt32(int64_t(mDemo.Length()) - kRemainingMs[character - '4'] / frameTime);
        break;
    }
    case 'm': case 'M':
        mFastForward = true;
        break;
    case 'n': case 'N':
        mDemoJumpTarget = mUpdateCount + 1;
        mSingleStepRequested = true;
        break;
    case 'p': case 'P':
        mPaused = !mPaused;
        ResetFrameTiming();
        break;
    case 's': case 'S':
        ToggleDemoMute();
        break;
    // "j" and "l" open the jump-to-time and marker list dialogs, which come with the
    // developer dialogs; JumpToRemainingTime and UpcomingDemoMarkers are their working parts.
    default:
        break;
    }
}

void ZestraAppBase::DeveloperKeyDown(int key) {
    // The live keyboard: during a playback the widgets' key states hold the recorded keys.
    bool shift = Window().KeyHeld(VK_SHIFT), ctrl = Window().KeyHeld(VK_CONTROL);
    switch (key) {
    case VK_F3:
        if (shift) {
            mOverlayOn = true;
            mOverlayKind = mOverlayKind == 0 ? 1 : 0;
        } else {
            mOverlayOn = !mOverlayOn;
        }
        mWidgetManager->InvalidateAll();
        if (mOverlayOn) {
            mFpsStart = QueryPerformanceCounter();
            mFpsFrames = 0;
            mFpsRate = 0;
            mFpsReset = true;
        }
        break;
    case VK_F8:
        // Without Shift: the video statistics, which need the display device.
        if (shift) {
            Set3DMode(!mDisplay3D, true);
            ShowMessageBox(StrFormat("3D-Mode: %s", mDisplay3D ? "ON" : "OFF"), "Mode Switch", MB_OK);
        }
        break;
    case VK_F10:
        if (ctrl) {
            mSpeed = mSpeed == 0.25 ? 1.0 : 0.25;
        } else if (shift) {
            mSingleStepMode = kSingleStepOff;
            ResetFrameTiming();
        } else {
            mSingleStepMode = kSingleStepRun;
        }
        break;
    // F2 (profiler), F11 (screenshot, image report) and Alt+R (constant reload) belong to
    // the developer tools that are not part of the program yet.
    default:
        break;
    }
}

void ZestraAppBase::ToggleDemoMute() {
    double music = GetMusicLevel();
    if (music != 0) {
        mSavedMusicVolume = music;
        SetMusicLevel(0);
    } else {
        SetMusicLevel(mSavedMusicVolume);
    }
    double effects = GetEffectsLevel();
    if (effects != 0) {
        mSavedSfxVolume = effects;
        SetEffectsLevel(0);
    } else {
        SetEffectsLevel(mSavedSfxVolume);
    }
}

std::vector<std::pair<std::string, int>> ZestraAppBase::UpcomingDemoMarkers() {
    std::vector<std::pair<std::string, int>> lines;
    for (const auto& marker : mDemo.Markers()) {
        if (marker.second <= mUpdateCount)
            continue;
        int64_t b = (int64_t(mDemo.Length()) - marker.second) * mFrameTime;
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
        int64_t number = std::clamp<long long>(std::strtoll(part.c_str(), nullptr, 10), -1000000000, 1000000000);
        t = std::clamp<int64_t>(t * 60 + number, -1000000000, 1000000000);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    int frameTime = mFrameTime > 0 ? mFrameTime : 1;
    mDemoJumpTarget = ClampToInt32(int64_t(mDemo.Length()) - (t + 1) * 1000 / frameTime);
}

} // namespace Zestra
