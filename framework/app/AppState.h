#pragma once
// The application object's configuration, which the game sets before Init, and its
// running state in named parts, which the application owns and alone changes (the game
// and the tests read them through its accessors). Everything is the main thread's but the
// atomics, each marked with the thread that writes it or reads it besides the main one.
#include "framework/widgets/WidgetManagerHooks.h"
#include "platform/WindowMessages.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Zestra {

// Where a loop step stands: taking input until the queue is empty, then the timed phase
// (an update may be due, or catch-up updates are owed), then done.
enum LoopPhase : int { kLoopInput = 0, kLoopUpdateDue = 1, kLoopCatchUp = 2, kLoopStepDone = 3 };
// Developer single stepping (F10): off, run one update next, hold.
enum SingleStepMode : int { kSingleStepOff = 0, kSingleStepRun = 1, kSingleStepHold = 2 };

// Identity, logical size and the requested mode: the game's constructor sets them.
struct AppConfig {
    std::string companyName; // with the product name, the last folders of the application data
    std::string productName = "Product";
    std::string appDataName; // in place of the product name in the application data's folder
    std::string title = "ZestraApp";
    std::string regKey; // below the user's "SOFTWARE\"; empty: no settings
    std::string programFolder;
    std::string productVersion;
    int width = 640, height = 480; // the logical screen
    int designWidth = -1;          // the width layouts were made for; -1: none
    bool windowed = false;         // requested; the display records of a playback set it too
    bool waitForVSync = false;
    int colorDepth = 32;
    bool pageFlippingAllowed = true;
    bool isTablet = false;
    bool allowExtendedChars = true; // edit boxes accept the characters 128 to 255
    bool want3D = false;     // the 3D road where a card rasterises in hardware
    bool software3D = false; // and also where only the processor would (tests of the 3D road)
    bool test3DOnly = false;
    int minVidMemory = 6, recVidMemory = 14; // megabytes, for the 3D capability test
    bool matchDesktopAspect = false;
    bool wideScreenAdaptation = false;
    bool smoothUpdates = false;
    int frameTime = 10; // milliseconds per fixed update
    bool useLoadingThread = true;
    bool enforceSingleInstance = true;
};

// The window and the display as they are (what was asked for is the game's configuration).
struct AppScreen {
    int clientWidth = 0, clientHeight = 0;
    int preferredX = -1, preferredY = -1; // where the user left the window; -1: none
    bool actualWindowed = false;          // of the current window
    bool autoSwitchedToFullScreen = false;
    bool fullScreenFallbackUsed = false;
    bool drawBufferInVideoMemory = false;
    int refreshRate = 100;
    bool display3D = false; // the display's 3D flag
    bool displayCreated = false;
    bool presentFailed = false;
    uint32_t lastReinitTime = 0;
    bool windowPending = false; // a mode change waits for the pointer's buttons to come up
};

// The loop's clocks and counters.
struct AppLoop {
    double speed = 1.0;
    LoopPhase phase = kLoopInput;
    int depth = 0; // loop steps running inside each other
    int updateCount = 0;
    double timeAccumulator = 0.0;
    uint32_t lastAccumulatorTime = 0;
    double fractionAccumulator = 0.0;
    int updatesSinceDraw = 0;
    bool updatedSinceDraw = false;
    bool lastStepDrewNothing = false;
    bool paintedUnpresented = false; // painted while the next draw time had not come
    bool smoothSteppingDisabled = false;
    int fastSecondCount = 0;
    uint32_t lastCheckTime = 0;
    int updatesSinceCheck = 0;
    int paused = 0;
    SingleStepMode singleStep = kSingleStepOff;
    uint32_t lastDrawTime = 0;
    int refreshRemainder = 0; // of the refresh period's whole milliseconds, in 1/refreshRate ms
    std::atomic<uint32_t> nextDrawTime{0}; // main thread only
    std::atomic<int> framesDrawn{0};        // main thread only
    int sleepCount = 0;
    uint32_t drawTimeTotal = 0;
    uint32_t lastPresentTime = 0;
    uint32_t lastTimerTick = 0, timerResumeTime = 0, lastInputTime = 0;
    uint32_t lastIdleCheckTime = 0;
    bool inDraw = false;
};

// Start-up, focus, threads and shutdown.
struct AppLife {
    std::atomic<bool> shuttingDown{false}; // read by the cursor thread
    bool leaveNestedLoops = false;
    bool initialized = false;
    bool windowHidden = false;
    bool active = true;
    bool hasFocus = true;
    bool minimized = false;
    bool minimizedBySize = false;
    bool windowDisabled = false;
    bool mouseInWindow = false;
    bool loopRunning = false;
    bool systemSurfaceShown = false; // a popup is up
    std::atomic<bool> loadingThreadStarted{false};  // main thread only
    std::atomic<bool> loadingThreadFinished{false}; // written by the loading thread
    bool loadingCompleted = false;
    bool raisedForLoading = false;
    std::atomic<bool> shutdownRequestedFromOtherThread{false}; // written by Shutdown on any other thread
    std::atomic<bool> cursorThreadRunning{false};              // cleared by the cursor thread as it ends
    std::atomic<int> loadingStepsDone{0}, loadingStepsTotal{0}; // written by the loading thread (the game's)
    std::atomic<uint32_t> primaryThreadId{0};                   // read by Shutdown on any thread
    uint32_t loadTime = 0;
    bool settingsLoaded = false;
    uint32_t notifyMessage = 0;
    bool screenSaverIdle = false;
    int cursorKind = kCursorPointer;
    bool ctrlHeld = false, altHeld = false; // as the game's key hook sees them
    // The live keyboard's modifiers, also during a playback (whose keys are recorded ones).
    bool liveShift = false, liveCtrl = false, liveAlt = false;
};

// What the command line asked for besides the demo.
struct AppOptions {
    bool commandLineParsed = false;
    bool screenSaverMode = false;
    bool wide43 = false, wide169 = false, wide1610 = false;
};

// Music and effects levels and the mute counts.
struct AppAudio {
    double music = 0.85, effects = 0.85;
    double savedMusic = 0.0, savedEffects = 0.0; // the levels a demo mute put aside
    int muteCount = 0, autoMuteCount = 0;
    bool mutedForFastForward = false;
};

// The developer controls of a playback.
struct AppDemoTools {
    int jumpTarget = 0;
    bool fastForward = false;
    bool singleStepRequested = false;
    uint32_t lastFastForwardDraw = 0;
    // Overlays (kind 0 frame rate, 1 mouse position) and the frame-rate count.
    bool overlayOn = false;
    int overlayKind = 0;
    int fpsFrames = 0, fpsRate = 0;
    bool fpsReset = false;
    int64_t fpsStart = 0;
    uint32_t lastDemoTimeDraw = 0;
    bool demoTimeDrawn = false;
};

// A web link being opened.
struct AppLinks {
    bool pending = false;
    bool quitAfter = false;
    std::string address;
    uint32_t openTime = 0;
};

} // namespace Zestra
