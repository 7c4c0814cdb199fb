// The application object's life: construction, Init, Run with the cursor and loading
// threads, Shutdown and destruction.
#include "framework/app/ZestraAppBase.h"

#include "framework/Utilities.h"
#include "framework/files/PakInterface.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/ResourceManager.h"
#include "framework/sound/MusicPlayer.h"
#include "framework/sound/SoundEngine.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/WindowService.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace Zestra {

// Brings up the framework's services, runs the message loop beside a cursor thread and an optional
// loading thread, then takes everything down. The order is construction, Init, Run, destruction.
// The shared flag mLife.shuttingDown ties the stages together: once set, Init and Run return
// early, the cursor thread leaves its loop and the demo stream stops recording messages. A demo's
// seed has to be settled during Init, before the game draws random numbers, and its file is
// written at the very end.
std::atomic<ZestraAppBase*> gZestraApp{nullptr};

ZestraAppBase::ZestraAppBase() {
    gZestraApp = this;
    ImageHost::SetApp(this);
    // The services installed for the process; without a window service, Window() opens SDL's.
    mWindowService = platform::InstalledWindowService();
    mSettings = &platform::CurrentSettingsStore();
    mConfig.programFolder = platform::ExecutableFolder();
    // This class's own query: a subclass's override cannot run before the subclass exists
    // (the game sets its version in its own constructor).
    mConfig.productVersion = ZestraAppBase::QueryProductVersion(platform::ExecutableFolder());
    // loadTime is on the GetTickCount clock, and LoadingThreadEntry subtracts it from a later
    // reading of that clock. The draw times below use timeGetTime, so the two kinds must not be
    // mixed.
    mLife.loadTime = platform::GetTickCount();
    mLoop.lastDrawTime = platform::timeGetTime();
    mLoop.nextDrawTime = mLoop.lastDrawTime;
    SetString(u"OK", "DIALOG_BUTTON_OK");
    SetString(u"CANCEL", "DIALOG_BUTTON_CANCEL");
    SetString(u"Update Check", "UPDATE_CHECK_TITLE");
    SetString(u"Checking if there are any updates available for this product ...", "UPDATE_CHECK_BODY");
    SetString(u"Up to Date", "UP_TO_DATE_TITLE");
    SetString(u"There are no updates available for this product at this time.", "UP_TO_DATE_BODY");
    SetString(u"New Version", "NEW_VERSION_TITLE");
    SetString(u"There is an update available for this product.  Would you like to visit the web site to "
              u"download it?",
              "NEW_VERSION_BODY");
    mWidgetManager = std::make_unique<WidgetManager>(this);
    mMusicPlayer = std::make_unique<MusicPlayer>(); // starts the audio pump
    mMusicPlayer->StartAudioPump();
    mAmbiencePlayer = std::make_unique<AmbiencePlayer>();
    mImageRegistry = std::make_unique<ImageRegistry>(this);
    ImageLib::LoadJ2kCodecLibrary();
    CreateResourceManager();
}

ZestraAppBase::~ZestraAppBase() {
    // The subclass is gone: only this class's own steps can run, its hooks (PreShutdown,
    // the levels, SaveRegistrySettings) included. The game's hooks ran when Run ended,
    // which it does only through Shutdown; an application destroyed without running
    // gets the framework's steps alone.
    ZestraAppBase::Shutdown();
    // Needed although Shutdown stops the thread too: after EndMainLoop the shutting-down flag is
    // already set, so Shutdown returns before reaching that step.
    StopCursorThread();
    mResourceManager.reset();
    ReleaseDeveloperOverlays();
    // Each dialog leaves the widget manager while it still exists. The entries are emptied in
    // place and the map cleared afterwards, which keeps the loop's iterators valid.
    for (auto& entry : mDialogMap) {
        mWidgetManager->DetachChild(entry.second.get());
        entry.second.reset();
    }
    mDialogMap.clear();
    mDialogList.clear();
    // Objects still waiting for deletion go with the widgets (a destructor may queue more).
    while (!mDeferredDeletes.empty()) {
        // The object dies at the closing brace, after its entry has left the list, so a destructor
        // that queues another widget appends to a consistent list and the loop picks it up.
        std::unique_ptr<Widget> object = std::move(mDeferredDeletes.front().second);
        mDeferredDeletes.pop_front();
    }
    mWidgetManager.reset();
    mCursorDisplay = nullptr;
    mDisplay.reset();
    // Shared images go with the application; images still alive fall back to the process.
    ImageHost::ReleaseApp(this);
    // Another application object may have registered itself since; its registration is then left
    // alone.
    if (ImageHost::GetApp() == this)
        ImageHost::SetApp(nullptr);
    if (mWindow && mWindowService) {
        mWindowService->Destroy(mWindow);
        mWindow = 0;
    }
    JoinLoadingThread();
    // The pump is joined before the engine goes away.
    if (mMusicPlayer) {
        mMusicPlayer->Clear();
        mMusicPlayer.reset();
    }
    if (mAmbiencePlayer) {
        mAmbiencePlayer->Clear();
        mAmbiencePlayer.reset();
    }
    ShutdownSoundEngine();
    gZestraApp = nullptr;
    // No update can follow at this point, so the file gets the final update count as its length.
    if (mDemo.Recording())
        WriteDemoFile();
    mInstanceLock.Release();
}

// Only the raw pointer is kept: the service must outlive this object, whose destructor uses it to
// destroy the window. After a null, the next Window() call creates the SDL service.
void ZestraAppBase::SetWindowService(platform::WindowService* service) { mWindowService = service; }

platform::WindowService& ZestraAppBase::Window() {
    if (!mWindowService) {
        mOwnedWindowService = platform::CreateSdlWindowService();
        mWindowService = mOwnedWindowService.get();
    }
    return *mWindowService;
}

// _Exit runs no destructors or atexit handlers, so stdio buffers are flushed by hand first. The
// application's destructor is skipped as well, and with it the writing of a recorded demo.
void ZestraAppBase::ExitProgram(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

void ZestraAppBase::Init() {
    // Shutdown compares its caller with this id; while it is still 0, a call from any thread is
    // carried out directly.
    mLife.primaryThreadId = platform::CurrentThreadId();
    if (mLife.shuttingDown)
        return;
    if (!Window().Available()) {
        platform::MessageBox(GetString("YOU_NEED_DIRECTX", "You need DirectX"),
                             GetString("APP_REQUIRES_DIRECTX",
                                       "This application requires a working display system (SDL video) to run. "
                                       "Please install SDL2 and a display driver."),
                             platform::MB_ICONERROR);
        ExitProgram(1);
    }
    BeforeInit();
    LoadRegistrySettings();

    // The application-data folder: below the user's data folder, by company and product.
    SetAppDataFolder(RemoveTrailingSlash(platform::UserDataFolder()) + "\\" + mConfig.companyName + "\\" +
                     (mConfig.appDataName.empty() ? mConfig.productName : mConfig.appDataName) + "\\");
    // Must follow SetAppDataFolder: the default "zestraapp.dmo" becomes a path in that folder,
    // while a name InAppDataFolder takes as absolute is kept.
    mDemo.SetFileName(InAppDataFolder(mDemo.FileName()));

    if (!mOptions.commandLineParsed)
        ParseCommandLine();
    if (mConfig.wideScreenAdaptation)
        CheckWideScreen();
    if (mOptions.screenSaverMode)
        mConfig.enforceSingleInstance = false;
    // A hook that returns true has chosen the current folder itself. The relative pack file name
    // and the lock's folder text below both depend on the result.
    if (!ChangeFolderHook(mConfig.programFolder))
        platform::ChangeCurrentFolder(mConfig.programFolder);
    // The older pack file is indexed, though nothing reads through the index.
    if (gPakInterface)
        gPakInterface->RegisterPakFile("main.pak");

    mLife.notifyMessage = platform::RegisterWindowMessage(mConfig.productName + "Notify");
    // The lock names this copy by its data folder, for a second start to say which runs.
    if (!mInstanceLock.Acquire(mConfig.productName, platform::ToNativePath(platform::CurrentFolder())))
        OnAlreadyRunning();

    // A recording stores this seed; a playback replaces it with the recorded one when the demo
    // file is read.
    mDemo.SetSeed(platform::GetTickCount());
    SeedRandom(mDemo.Seed());
    if (mDemo.PlayingBack()) {
        std::string error;
        if (!ReadDemoFile(error)) {
            // Switched off before the popup, so nothing that runs while it is open tries to read
            // from a stream that failed to load.
            mDemo.SetPlayingBack(false);
            ShowFatalPopup(error);
            ExitProgram(1);
        }
    }
    platform::Srand(platform::GetTickCount());
    // A demo's run draws its random numbers from the recorded seed.
    if (mDemo.Recording() || mDemo.PlayingBack())
        platform::Srand(mDemo.Seed());
    ReservedHook26();
    const IntRect logical{0, 0, mConfig.width, mConfig.height};
    mWidgetManager->SetCoordTransform(logical, logical);
    CreateMainWindow();
    // Takes the window's handle, so it cannot move above CreateMainWindow.
    ReinitSoundEngine(reinterpret_cast<void*>(uintptr_t(mWindow)));
    if (mDemo.PlayingBack())
        ReadDemoDisplayRecord();
    // In this class these calls only store the values back. They are virtual, so a subclass that
    // passes levels on to the sound engine gets to do so now that the engine is set up.
    SetEffectsLevel(mAudio.effects);
    SetMusicLevel(mAudio.music);
    if (mOptions.screenSaverMode) {
        mLife.cursorKind = kCursorGameDrawn;
        RefreshCursor();
    }
    AfterInitHook();
    // Set last, so AfterInitHook still sees it false.
    mLife.initialized = true;
}

void ZestraAppBase::Run() {
    if (mLife.shuttingDown)
        return;
    if (!mLife.cursorThreadRunning) {
        // Set before the start because the thread clears it on leaving; setting it afterwards
        // could overwrite that.
        mLife.cursorThreadRunning = true;
        mCursorThread.Start([this] { CursorThreadLoop(); });
    }
    if (mConfig.useLoadingThread)
        LaunchLoadingThread();
    Window().Show(mWindow, platform::SW_SHOW);
    uint32_t start = platform::timeGetTime();
    mLife.loopRunning = true;
    mLoop.lastInputTime = mLoop.lastTimerTick = start;

    MainLoop();
    ProcessDeferredDeletes();
    mLife.loopRunning = false;
    // Waits for LoadResourcesInBackground to return. Nothing here cancels it, so a long load
    // delays the exit unless the override checks IsShuttingDown.
    JoinLoadingThread();

    // Unsigned subtraction survives the clock's wrap: a start of 4294967290 and an end of 10 give
    // 16 ms.
    uint32_t elapsed = platform::timeGetTime() - start;
    DebugPrintf("Seconds       = %g\r\n", elapsed * 0.001);
    DebugPrintf("Sleep Count   = %d\r\n", mLoop.sleepCount);
    DebugPrintf("Update Count  = %d\r\n", mLoop.updateCount);
    DebugPrintf("Draw Count    = %d\r\n", mLoop.framesDrawn.load());
    DebugPrintf("Draw Time     = %d\r\n", int(mLoop.drawTimeTotal));
    DebugPrintf("Screen Blt    = %d\r\n", int(mLoop.lastPresentTime));
    // The rate covers drawing and presenting time only, not the whole run: 600 frames in 5000 +
    // 1000 ms give 100. The test prevents a division by zero when nothing was drawn.
    if (mLoop.drawTimeTotal + mLoop.lastPresentTime > 0)
        DebugPrintf("Avg FPS       = %d\r\n", int(mLoop.framesDrawn * 1000 / (mLoop.drawTimeTotal + mLoop.lastPresentTime)));
    MainLoopDone();
    // Saves here as well as in Shutdown, since a loop ended by EndMainLoop never gets Shutdown's
    // save. Changes made by MainLoopDone are included.
    SaveRegistrySettings();
}

// Holds mCursorMutex except inside the waits. A move counted by the main thread therefore arrives
// only while this thread waits, and its wake-up cannot be lost between reading the position and
// going to sleep.
void ZestraAppBase::CursorThreadLoop() {
    // The display draws no cursor of its own; it keeps the position the thread reports.
    std::unique_lock<std::mutex> lock(mCursorMutex);
    while (!mLife.shuttingDown) {
        int x = mCursorX, y = mCursorY;
        if (mDemo.PlayingBack()) {
            mCursorX = mDemo.PointerX();
            mCursorY = mDemo.PointerY();
        } else if (mWindowService) {
            mCursorX = mWindowService->PointerX();
            mCursorY = mWindowService->PointerY();
        }
        // Loaded once, so the null test and the call use the same pointer.
        DDInterface* display = mCursorDisplay;
        if (display && (x != mCursorX || y != mCursorY))
            display->SetCursorPos(mCursorX, mCursorY);
        if (mDemo.PlayingBack()) {
            // Replayed positions come from the demo stream, which wakes nobody, so a playback is
            // polled every 10 ms.
            mCursorWake.wait_for(lock, std::chrono::milliseconds(10), [this] { return mLife.shuttingDown.load(); });
            continue;
        }
        // Only input the main thread takes moves the pointer, and it wakes the thread then;
        // meanwhile there is nothing to look at (a replay's start is seen within 0.1 s).
        const uint32_t moves = mPointerMoves;
        mCursorWake.wait_for(lock, std::chrono::milliseconds(100),
                             [this, moves] { return mLife.shuttingDown.load() || mPointerMoves != moves; });
    }
    mLife.cursorThreadRunning = false;
}

// Runs on the main thread. The noted position belongs to that thread and needs no lock; only the
// counter is shared.
void ZestraAppBase::WakeCursorThreadOnMove() {
    if (!mWindowService)
        return;
    const int x = mWindowService->PointerX(), y = mWindowService->PointerY();
    if (x == mPointerNotedX && y == mPointerNotedY)
        return;
    mPointerNotedX = x;
    mPointerNotedY = y;
    {
        std::lock_guard<std::mutex> lock(mCursorMutex);
        // A counter rather than a flag: the waiting thread compares it with its own copy, so
        // several moves merge into one wake-up and nothing has to be reset.
        ++mPointerMoves;
    }
    mCursorWake.notify_all();
}

// The caller must have set shuttingDown and must not hold mCursorMutex; otherwise the thread
// cannot leave its loop and Join blocks.
void ZestraAppBase::StopCursorThread() {
    {
        // The empty locked block matters: shuttingDown is set without the mutex, so the
        // notification could fall between the thread's test of it and its sleep. Taking the lock
        // once ensures the thread is already waiting or will see the flag.
        std::lock_guard<std::mutex> lock(mCursorMutex);
    }
    mCursorWake.notify_all();
    mCursorThread.Join();
    mLife.cursorThreadRunning = false;
}

void ZestraAppBase::LaunchLoadingThread() {
    if (mLife.loadingThreadStarted)
        return;
    mLife.raisedForLoading = true;
    mLife.loadingThreadStarted = true;
    mLoadingThread.Start([this] { LoadingThreadEntry(); });
}

// The LoadResourcesInBackground override runs on the loading thread, not the main one. The
// finished flag is set only after it returns; loadingCompleted is a separate flag, untouched here.
void ZestraAppBase::LoadingThreadEntry() {
    LoadResourcesInBackground();
    // Counted from the application's construction, so the time Init took is included.
    DebugPrintf("Resource Loading Time: %d\r\n", int(platform::GetTickCount() - mLife.loadTime));
    mLife.loadingThreadFinished = true;
}

void ZestraAppBase::JoinLoadingThread() { mLoadingThread.Join(); }

// Acts only on the thread that ran Init: a call from another thread leaves a request flag and
// returns. Later calls do nothing.
void ZestraAppBase::Shutdown() {
    uint32_t primary = mLife.primaryThreadId;
    if (primary != 0 && platform::CurrentThreadId() != primary) {
        mLife.shutdownRequestedFromOtherThread = true;
        return;
    }
    if (mLife.shuttingDown)
        return;
    mLife.leaveNestedLoops = true;
    // Set before PreShutdown, so the hook sees the shutdown under way and a Shutdown call from
    // inside it returns at once.
    mLife.shuttingDown = true;
    PreShutdown();
    // The saved levels go back before the settings are saved below, so those of the playback are
    // not what mAudio holds then.
    if (mDemo.PlayingBack()) {
        SetMusicLevel(mAudio.savedMusic);
        SetEffectsLevel(mAudio.savedEffects);
    }
    StopCursorThread();
    if (mWindow && mWindowService)
        mWindowService->Show(mWindow, platform::SW_HIDE);
    // Without a completed load, saving could replace the stored settings with defaults.
    if (mLife.settingsLoaded)
        SaveRegistrySettings();
    ImageLib::FreeJ2kCodecLibrary();
}

// Mutes nest: after two calls, IsAudioMuted stays true until two UnmuteAudio calls. The stored
// levels are not changed, so no old volume has to be remembered; setting them again lets an
// override apply the new mute state.
void ZestraAppBase::MuteAudio(bool automatic) {
    ++mAudio.muteCount;
    if (automatic)
        ++mAudio.autoMuteCount;
    SetMusicLevel(mAudio.music);
    SetEffectsLevel(mAudio.effects);
}

// With no mute outstanding the counts stay as they are, but the levels are still applied again.
void ZestraAppBase::UnmuteAudio(bool automatic) {
    if (mAudio.muteCount > 0) {
        --mAudio.muteCount;
        if (automatic)
            --mAudio.autoMuteCount;
    }
    SetMusicLevel(mAudio.music);
    SetEffectsLevel(mAudio.effects);
}

double ZestraAppBase::GetLoadingThreadProgress() {
    if (mLife.loadingCompleted)
        return 1.0;
    if (!mLife.loadingThreadStarted)
        return 0.0;
    int total = mLife.loadingStepsTotal;
    if (total == 0)
        return 0.0;
    // 30 of 120 steps give 0.25, and 130 of 120 are capped at 1.0. A result of 1.0 from the steps
    // alone does not mean loadingCompleted is set.
    double progress = double(mLife.loadingStepsDone) / total;
    return progress > 1.0 ? 1.0 : progress;
}

std::string ZestraAppBase::InAppDataFolder(const std::string& name) {
    // "/a.dmo" and "C:\a.dmo" are kept, and so is "..\a.dmo", through its third character;
    // "demos\a.dmo" goes below the data folder. The size tests guard each index, and an empty name
    // yields the folder itself.
    bool absolute = (!name.empty() && (name[0] == '/' || name[0] == '\\')) || (name.size() >= 2 && name[1] == ':') ||
                    (name.size() >= 3 && name[2] == '\\');
    return absolute ? name : GetAppDataFolder() + name;
}

// The default is no zoom. All three pointers are written without a test, so none may be null.
void ZestraAppBase::GetScreenTransform(float* x, float* y, float* scale) {
    *x = 0.0f;
    *y = 0.0f;
    *scale = 1.0f;
}

// Dialog 5 reports 2005 for yes and 3005 for no; other buttons are dropped. Ids must stay below
// 1000, since yes on dialog 1000 would give 3000, the no of dialog 0.
void ZestraAppBase::OnDialogButtonPressed(int dialogId, int buttonId) {
    if (buttonId == Dialog::kButtonYes)
        OnButtonPressed(kDialogYesButtonBase + dialogId, 1);
    else if (buttonId == Dialog::kButtonNo)
        OnButtonPressed(kDialogNoButtonBase + dialogId, 1);
}

// Uses the same numbers as the press, so a listener can pair the two.
void ZestraAppBase::OnDialogButtonReleased(int dialogId, int buttonId) {
    if (buttonId == Dialog::kButtonYes)
        OnButtonReleased(kDialogYesButtonBase + dialogId);
    else if (buttonId == Dialog::kButtonNo)
        OnButtonReleased(kDialogNoButtonBase + dialogId);
}

} // namespace Zestra
