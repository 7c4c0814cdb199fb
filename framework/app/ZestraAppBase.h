#pragma once
// The framework's application object: it owns the window, the widget manager and every
// framework service, and runs the process's message loop with its fixed 10 ms update
// step and the queue of input messages. The game derives from it, sets its values in
// its constructor and fills in the hooks.
#include "framework/app/AppState.h"
#include "framework/Buffer.h"
#include "framework/app/DemoStream.h"
#include "framework/app/EngineHost.h"
#include "framework/graphics/Color.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/graphics/display/D3DTesterHost.h"
#include "framework/graphics/display/DisplayInfo.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManagerHooks.h"
#include "platform/InstanceLock.h"
#include "platform/Thread.h"
#include "platform/WindowMessages.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
class SettingsStore;
class WindowService;
} // namespace platform

namespace Zestra {

class MusicPlayer;
class AmbiencePlayer;

class Widget;
class WidgetManager;
class Image;
class MemoryImage;
class ImageRegistry;
class SharedImageHandle;
class HitMask;
class DDInterface;
class ResourceManager;
class ResourceHost;

class ZestraAppBase : public ButtonListener,
                      public DialogListener,
                      public WidgetManagerHooks,
                      public DisplayInfo,
                      public D3DTesterHost,
                      public EngineHost {
public:
    // Dialog buttons reach the button listener as these bases plus the dialog's id.
    enum : int { kDialogYesButtonBase = 2000, kDialogNoButtonBase = 3000 };

    ZestraAppBase();

    // ---- virtual operations, in slot order (0-6 come from ButtonListener) ----
    virtual bool ProcessTimedStep(bool maySleep);                                        // 7
    virtual void UpdateFixedFrame();                                                     // 8
    virtual bool UpdateFixed();                                                          // 9
    virtual void UpdateFractional(float fraction);                                       // 10
    virtual void CreateMainWindow();                                                     // 11
    virtual void RefreshCursor() {}                                                      // 12
    virtual void RestoreImageSurfaces();                                                 // 13
    virtual void PurgeImageBits();                                                       // 14
    virtual void ReleaseImageSurfaces();                                                 // 15
    virtual void LoadingCompleted() {}                                                   // 16
    virtual void UpdateFrame() = 0;                                                      // 17
    virtual ~ZestraAppBase();                                                            // 18
    virtual void AfterInitHook() {}                                                      // 19
    virtual void PreShutdown() {}                                                        // 20
    virtual void MainLoopDone() {}                                                       // 21
    virtual void LoadResourcesInBackground() {}                                          // 22
    virtual void SaveRegistrySettings();                                                 // 23
    virtual void LoadRegistrySettings();                                                 // 24
    virtual Dialog* NewDialog(int id, bool modal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode);                // 25
    virtual void ReservedHook26() {}                                                     // 26
    virtual void EnterPopupMode();                                                       // 27
    virtual void LeavePopupMode();                                                       // 28
    virtual int ShowMessageBoxWide(const std::u16string& text, const std::u16string& caption,
                                   unsigned type);                                       // 29
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type); // 30
    virtual void ShowFatalPopupWide(const std::u16string& text);                         // 31
    virtual void ShowFatalPopup(const std::string& text);                                // 32
    void WriteSettingString(const std::string& name, const std::string& value) override;
    virtual void LogScreenSaverError(const std::string& text);                           // 33
    virtual void QueueWidgetDelete(Widget* object);                                      // 34
    virtual void OnLinkOpenFailed(const std::string& address);                           // 35
    virtual void OnLinkOpened(const std::string& address);                               // 36
    virtual bool OpenLink(const std::string& address, bool quitAfter);                   // 37
    virtual std::string QueryProductVersion(const std::string& path);                    // 38
    virtual void HideMainWindow();                                                       // 39
    virtual std::string GetDiagnosticText();                                             // 40
    virtual void ReservedHook41(int) {}                                                  // 41
    virtual void Shutdown();                                                             // 42
    virtual void ParseCommandLine();                                                     // 43
    virtual void SplitCommandLinePairs(const std::string& text);                         // 44
    virtual void HandleCommandLineParameter(const std::string& name, const std::string& value); // 45
    virtual void OnNotifyMessage(platform::WPARAM wParam, platform::LPARAM lParam);      // 46
    virtual void OnAlreadyRunning();                                                     // 47
    virtual void Run();                                                                  // 48
    virtual void Init();                                                                 // 49
    virtual void ReservedHook50() {}                                                     // 50
    virtual void ReservedHook51() {}                                                     // 51
    virtual bool ChangeFolderHook(const std::string&) { return false; }                  // 52
    virtual void ReservedHook53(int, int) {}                                             // 53
    virtual void ReservedHook54(int) {}                                                  // 54
    virtual double ReservedHook55() { return 0.0; }                                      // 55
    virtual double GetMusicLevel() { return mAudio.music; }                              // 56
    virtual double GetEffectsLevel() { return mAudio.effects; }                          // 57
    virtual bool IsAudioMuted() { return mAudio.muteCount > 0; }                         // 58
    virtual void StoreEffectsLevel(double level) { mAudio.effects = level; }             // 59
    virtual void SetMusicLevel(double level) { mAudio.music = level; }                   // 60
    virtual void SetEffectsLevel(double level) { mAudio.effects = level; }               // 61
    virtual void MuteAudio(bool automatic);                                              // 62
    virtual void UnmuteAudio(bool automatic);                                            // 63
    virtual double GetLoadingThreadProgress();                                           // 64
    virtual MemoryImage* LoadImageFile(const std::string& path, bool commit);            // 65
    virtual SharedImageHandle& AcquireSharedImage(SharedImageHandle& handle, const std::string& path,
                                                  const std::string& variant, bool* created); // 66
    virtual void ChangeScreenMode(bool windowed, bool want3D, bool force);               // 67
    virtual void ChangeScreenModeWindowed(bool windowed);                                // 68
    virtual void ReapplyScreenMode();                                                    // 69
    virtual void SetDrawBufferInVideoMemory(bool flag);                                  // 70
    virtual Dialog* ShowDialogById(int id, bool modal, const std::string& header, const std::string& lines,
                                   const std::string& footer, int buttonMode);           // 71
    virtual Dialog* FindDialog(int id);                                                  // 72
    virtual void InsertDialog(Dialog* dialog);                                           // 73
    virtual void InsertDialogWithId(int id, Dialog* dialog);                             // 74
    virtual void RemoveDialogObject(Dialog* dialog);                                     // 75
    bool RemoveDialogById(int id) override;                                              // 76
    virtual bool RemoveDialogEx(int id, bool detach, bool destroy);                      // 77
    virtual int DialogCount();                                                           // 78
    virtual void OnModalOpened() {}                                                      // 79
    virtual void OnModalClosed() {}                                                      // 80
    virtual void OnAppActivated() {}                                                     // 81
    virtual void OnAppDeactivated() {}                                                   // 82
    virtual bool HandleSysChar(int character);                                           // 83
    virtual void DeveloperKeyDown(int key);                                              // 84
    virtual bool KeyDown(int, bool, bool) { return false; }                              // 85
    virtual void CloseRequested() {}                                                     // 86
    virtual void ReservedHook87() {}                                                     // 87
    virtual std::string ReservedStringHook() { return std::string(); }                   // 88
    virtual bool ReservedHook89(int, int) { return false; }                              // 89
    virtual bool Draw();                                                                 // 90
    virtual void Redraw(const IntRect* rect);                                            // 91
    virtual void BeforeInit() {}                                                         // 92
    virtual void MainLoop();                                                             // 93
    bool LoopStep(bool* updated) override;                                               // 94
    virtual bool RunUntilUpdate();                                                       // 95
    virtual bool CanRestoreWindow() { return !mLife.windowDisabled; }                    // 96
    virtual void SetCursorById(int id);                                                  // 97
    virtual int GetAppIcon() { return 0; }                                               // 98
    bool MouseDownHook(int, int, int, int) override { return false; }                    // 99
    void MouseMoveHook(int, int) override {}                                             // 100
    bool MouseUpHook(int, int, int, int) override { return false; }                      // 101
    virtual void WindowMessageHook(uint32_t) {}                                          // 102
    virtual void ActivationChanged(bool) {}                                              // 103
    virtual void ToggleFullScreen();                                                     // 104
    virtual void GetScreenTransform(float* x, float* y, float* scale);                   // 105

    // WidgetManagerHooks: the widgets' cursor requests and the display's 3D setting.
    void SetCursorNumber(int number) override { mLife.cursorKind = number; }
    bool DisplayUses3D() const override { return mScreen.display3D; }
    bool AllowsExtendedChars() const override { return mConfig.allowExtendedChars; }

    // DialogListener: dialog buttons reach the button listener as 2000 + id and 3000 + id.
    void OnDialogButtonPressed(int dialogId, int buttonId) override;
    void OnDialogButtonReleased(int dialogId, int buttonId) override;

    // ---- main loop (the timed phase and the deferred deletes) ----
    void ProcessDeferredDeletes();
    void UpdateTimeAccumulator();
    void ResetFrameTiming();

    // ---- threads ----
    void LaunchLoadingThread();
    void JoinLoadingThread();

    // ---- window and queued input ----
    platform::LRESULT MainWindowProc(const platform::WindowMessage& message);
    bool DispatchQueuedMessage();
    void UpdateFocusState();
    void ClearKeyStates();
    void PutClipboardText(const std::string& text) override;
    std::string TakeClipboardText() override;
    void SetCursorFromResource(int id);
    void CheckScreenSaverIdle(uint32_t now);
    // Answers a message in screen-saver mode; false lets it through.
    bool ScreenSaverMessageFilter(const platform::WindowMessage& message, platform::LRESULT& result);

    // ---- command line, strings ----
    void CheckWideScreen();
    // Whether this run plays a demo back, also before the command line is parsed.
    bool PlaybackRequested();
    int ScanDemoFiles(const std::string& baseName, int keep, bool deleteOldest);
    std::string GetString(const std::string& id, const std::string& defaultText);
    size_t StringCount() const { return mStringTable.size(); }
    void SetString(const std::u16string& text, const std::string& id);

    // ---- registry settings ----
    bool RegistryWrite(const std::string& name, uint32_t type, const void* data, uint32_t size);
    bool RegistryRead(const std::string& name, uint32_t* type, void* data, uint32_t* size);
    void RegistryErase(const std::string& name);

    // ---- screen modes and the display ----
    int InitDisplay();
    void Set3DMode(bool want3D, bool reinitialise);
    void NoteDisplayRate();
    // The display, made with the first main window; null before.
    DDInterface* GetDisplay() override { return mDisplay.get(); }
    DisplayRequest GetDisplayRequest() const override;
    bool InPopupMode() const override { return mLife.systemSurfaceShown; }

    // ---- images (the live-image set, shared images and image factories) ----
    void RegisterMemoryImage(MemoryImage* image);
    void UnregisterMemoryImage(MemoryImage* image);
    void PurgeSharedImages();
    void CreateImageWithMask(const std::string& path, MemoryImage*& image, std::unique_ptr<HitMask>& mask) override;
    MemoryImage* CreateImageFromDecoded(const std::string& path, ImageLib::LoadedImage& file) override;
    MemoryImage* CopyImageRegion(const IntRect& rect, Image* image);
    // DisplayInfo: what images ask of the application.
    ImageRegistry* GetImageRegistry() override { return mImageRegistry.get(); }
    bool DisplayRuns3D() const override { return mScreen.display3D; }
    // D3DTesterHost: what the 3D capability test asks.
    std::string SettingsKey() const override { return mConfig.regKey; }
    int MinVideoMemory() const override { return mConfig.minVidMemory; }
    int RecommendedVideoMemory() const override { return mConfig.recVidMemory; }
    bool PlaysDemoBack() const override { return mDemo.PlayingBack(); }
    void SyncDemoString(std::string& text) override { ReplaySyncString(text); }
    void SyncDemoBool(bool& value) override { ReplaySyncBool(value); }
    void OnNewCapabilityVerdict() override { ReservedHook87(); }
    // Made with the application; nothing attaches a resource description to it yet.
    ResourceManager* GetResourceManager() { return mResourceManager.get(); }

    // ---- demo stream ----
    void PlayDemoStep();
    // Playback: recorded registry and value records due now that nobody took are skipped.
    void SkipUnaskedDemoValues();
    bool ReadDemoFile(std::string& error);
    void WriteDemoFile();
    void ReplaySyncBuffer(Buffer& buffer);
    void ReplaySyncString(std::string& text);
    static void ReplaySyncBool(bool& value);
    // Recording: a queued window message as it is dispatched.
    void RecordQueuedMessage(const platform::WindowMessage& message);
    // Playback: Init reads the recording's display before the loop starts.
    void ReadDemoDisplayRecord();
    DemoStream& Demo() { return mDemo; }

    // ---- demo developer tools (playback) ----
    void PlaybackHotKey(int character);
    void ToggleDemoMute();
    // The markers still ahead, as the marker list shows them: "name (hh:mm:ss)" and the update.
    std::vector<std::pair<std::string, int>> UpcomingDemoMarkers();
    // A remaining time typed as hours:minutes:seconds, minutes:seconds or seconds.
    void JumpToRemainingTime(const std::string& text);
    // "l" and "j": the marker list and the jump-to-time box. While one is open the live
    // keyboard and mouse go to it and the playback holds.
    void ShowMarkerListDialog();
    void ShowJumpToTimeDialog();
    Dialog* DemoDialog() const { return mDemoDialog; }
    void EndDemoDialog();
    void JumpTo(int update) { mTools.jumpTarget = update; }
    // The last jump time typed, kept for the next time the box opens.
    void StoreDemoJumpTime(const std::string& text);
    // Live input for an open demo dialog; false when none is open.
    bool RouteToDemoDialog(const platform::WindowMessage& message);
    void ShowVideoStats();
    // F11: the presented picture into "_screenshots"; Shift+F11: every live image into "_dump".
    void TakeScreenshot();
    void WriteImageReport();
    // The overlays over the screen image, when switched on; Draw calls it before presenting.
    void DrawDeveloperOverlays();
    // Each returns its overlay image, redrawn when due.
    MemoryImage* DrawFpsOverlay();
    MemoryImage* DrawMousePositionOverlay(int x, int y);
    MemoryImage* DrawDemoTimeOverlay();

    // A file name put below the application-data folder, unless it is a drive path or (here) a rooted one.
    static std::string InAppDataFolder(const std::string& name);

    // Ends the process at once with the code.
    [[noreturn]] static void ExitProgram(int code);

    // The window service and settings store come from the platform services installed
    // when the application is made; these put others in their place before Init.
    void SetWindowService(platform::WindowService* service);
    void SetSettingsStore(platform::SettingsStore* store) { mSettings = store; }
    platform::WindowService& Window() override;
    WidgetManager* GetWidgetManager() override { return mWidgetManager.get(); }
    MusicPlayer* GetMusicPlayer() { return mMusicPlayer.get(); }
    AmbiencePlayer* GetAmbiencePlayer() { return mAmbiencePlayer.get(); }

    // EngineHost: what the engine layer asks.
    int LogicalWidth() const override { return mConfig.width; }
    int LogicalHeight() const override { return mConfig.height; }
    int DesignWidth() const override { return mConfig.designWidth; }
    DisplayInfo* GetDisplayInfo() override { return this; }

    // ---- the running state, read-only ----
    const AppScreen& Screen() const { return mScreen; }
    const AppLoop& Loop() const { return mLoop; }
    const AppLife& Life() const { return mLife; }
    const AppOptions& Options() const { return mOptions; }
    const AppAudio& Audio() const { return mAudio; }
    const AppDemoTools& DemoTools() const { return mTools; }
    const AppLinks& Links() const { return mLinks; }
    platform::WindowHandle MainWindow() const override { return mWindow; }
    const std::list<platform::WindowMessage>& QueuedMessages() const { return mMessageQueue; }
    int UpdateCount() const { return mLoop.updateCount; }
    // The loop's speed multiplier (the playback keys change it too).
    void SetSpeed(double speed) { mLoop.speed = speed; }
    bool IsShuttingDown() const { return mLife.shuttingDown; }

    // ---- configuration: the game sets it before Init ----
    AppConfig mConfig;

private:
    // The running state: the game reads it through the accessors above.
    AppScreen mScreen;
    AppLoop mLoop;
    AppLife mLife;
    AppOptions mOptions;
    AppAudio mAudio;
    AppDemoTools mTools;
    AppLinks mLinks;
    DemoStream mDemo{mLoop.updateCount, mLife.shuttingDown};

    platform::WindowHandle mWindow = 0;
    std::list<platform::WindowMessage> mMessageQueue;
    // The pointer position the cursor thread saw last (client coordinates); written by it.
    std::atomic<int> mCursorX{0}, mCursorY{0};

    // The dialogs shown, owned here until they are removed; the list keeps their order.
    std::map<int, std::unique_ptr<Dialog>> mDialogMap;
    std::list<Dialog*> mDialogList;
    std::map<std::string, std::u16string> mStringTable;

protected:
    // Ends the main loop after the current step, without the shutdown steps (no
    // PreShutdown): the game's quit request.
    void EndMainLoop() { mLife.shuttingDown = true; }
    void PumpWindowMessages();
    // The window's icon from GetAppIcon.
    void ApplyAppIcon();
    // A file that could not be saved (the old one stays): a line of debug output, and the
    // first time (told unset) a message box.
    void ReportSaveFailure(bool& told, const std::string& text);
    bool mSettingsFailureTold = false, mDemoFailureTold = false;
    // The window procedure's and the queued dispatch's steps.
    bool AnswerAtOnce(const platform::WindowMessage& message, platform::LRESULT& answer);
    void NoteActivation(const platform::WindowMessage& message, bool mainWindow);
    bool TakeLiveInput(const platform::WindowMessage& message);
    void QueueMessage(const platform::WindowMessage& message);
    platform::LRESULT AnswerQueued(const platform::WindowMessage& message);
    void DispatchKeyMessage(const platform::WindowMessage& message);
    void DispatchWindowState(const platform::WindowMessage& message, bool mainWindow);
    void OnWindowTimer();
    void DispatchPointerMessage(const platform::WindowMessage& message);

    // The timed phase's steps.
    struct StepPace {
        bool refreshLocked = false; // one step per display refresh
        double stepMs = 0;          // the time one step stands for
        double updatesPerStep = 1;
    };
    StepPace ChooseStepPace() const;
    bool RunHeldStep(bool maySleep);
    void RunFastForwardStep(const StepPace& pace);
    bool RunDueUpdate(const StepPace& pace, uint32_t now);
    void CheckLateness(uint32_t now);
    void RunCatchUpStep(const StepPace& pace);
    bool DrawOrSleep(const StepPace& pace, bool maySleep, int& slept);
    bool YieldToLoadingThread(uint32_t stepStart, int slept, bool maySleep);
    void RunOwedUpdates(double updatesPerStep);
    void SetMouseInWindow(bool inside);
    void TrackLiveModifiers(const platform::WindowMessage& message);
    void CompleteLoading();
    void CursorThreadLoop();
    void LoadingThreadEntry();
    void StopCursorThread();
    // The widget manager draws into the display's screen image (none without a display).
    void HandOverScreenImage();
    // The window of the requested mode, made and shown.
    void ShowWindowOfMode();
    // A mode change that waited for the pointer's buttons, once they are up.
    void ApplyPendingScreenMode();
    void CreateResourceManager();

    std::unique_ptr<WidgetManager> mWidgetManager;
    std::unique_ptr<MusicPlayer> mMusicPlayer;
    std::unique_ptr<AmbiencePlayer> mAmbiencePlayer;
    std::unique_ptr<ImageRegistry> mImageRegistry;
    // After the registry: the display's images unregister from it.
    std::unique_ptr<DDInterface> mDisplay;
    std::unique_ptr<ResourceHost> mResourceHost;
    std::unique_ptr<ResourceManager> mResourceManager;
    std::atomic<DDInterface*> mCursorDisplay{nullptr}; // the display, read by the cursor thread
    // Widgets to delete at the end of a loop step at their depth (or shallower).
    std::list<std::pair<int, std::unique_ptr<Widget>>> mDeferredDeletes;
    platform::InstanceLock mInstanceLock;
    platform::SettingsStore* mSettings = nullptr;
    void OpenDemoDialog(Dialog* dialog);
    Dialog* mDemoDialog = nullptr; // owned by the dialog map while open
    int32_t mPausedBeforeDemoDialog = 0;
    platform::WindowService* mWindowService = nullptr;
    std::unique_ptr<platform::WindowService> mOwnedWindowService;
    platform::Thread mCursorThread;
    platform::Thread mLoadingThread;
    // The cursor thread waits on it (and holds it while telling the display, whose lock
    // comes after it); StopCursorThread takes it to wake the thread.
    std::mutex mCursorMutex;
    std::condition_variable mCursorWake;
    // Bumped (under mCursorMutex) when input moved the pointer, which wakes the cursor thread.
    uint32_t mPointerMoves = 0;
    int mPointerNotedX = 0, mPointerNotedY = 0; // main thread
    void WakeCursorThreadOnMove();
};

// Frees the developer overlays' font and images.
void ReleaseDeveloperOverlays();

// The one application object, from its construction to its destruction.
extern std::atomic<ZestraAppBase*> gZestraApp;

} // namespace Zestra
