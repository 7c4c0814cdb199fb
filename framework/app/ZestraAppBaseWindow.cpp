// The main window: its creation and sizing, its window procedure, which queues input
// and window-state messages, and the dispatch of one queued message per loop step.
#include "framework/TextLanguage.h"
#include "framework/Utilities.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/display/D3DTester.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/codecs/ImageLib.h"

#include "framework/sound/MusicPlayer.h"
#include "framework/sound/SoundEngine.h"
#include "framework/widgets/PointerButtons.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/TextEncoding.h"
#include "platform/WindowService.h"

namespace Zestra {

using namespace platform;

namespace {

// CreateMainWindow sets this timer on the window as its last step; the ticks are queued as
// WM_TIMER and end in OnWindowTimer.
const uint32_t kTimerId = 100;

// Relies on the system numbering its mouse messages in one run. The left and right double clicks
// fall inside the range; the middle double click and the wheel lie past its end, which is why
// IsQueued names WM_MOUSEWHEEL itself.
bool IsMouseMessage(uint32_t m) { return m >= WM_MOUSEMOVE && m <= WM_MBUTTONUP; }

bool IsQueued(uint32_t m) {
    switch (m) {
    case WM_MOVE: case WM_SIZE: case WM_CLOSE: case WM_SYSCOLORCHANGE: case WM_ACTIVATEAPP:
    case WM_DISPLAYCHANGE: case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: case WM_TIMER: case WM_MOUSEWHEEL:
        return true;
    default:
        return IsMouseMessage(m);
    }
}

} // namespace

// Builds the first window, or replaces the present one after a mode change. The order matters:
// window, then DDInterface, then InitDisplay, and only then focus, sound device, surfaces and
// timer, which all need a working window. Two of the failure branches switch mode and return, so
// the closing steps are not run by this call.
void ZestraAppBase::CreateMainWindow() {
    // The audio pump must not use the sound engine's window while it changes.
    platform::AutoLock audioLock(GetAudioLock());
    WindowService& window = Window();
    bool recreated = mWindow != 0;
    // Voices go before the window they may depend on, and the widget manager must not keep
    // pointing at a screen image of the old display.
    if (mWindow) {
        ReleaseAllVoices();
        window.Destroy(mWindow);
        mWindow = 0;
        mWidgetManager->screenImage = nullptr;
    }
    WindowSpec spec;
    // The title is Windows-1252 text, or UTF-8 in the languages that keep their texts so
    // (a title that is not UTF-8 then stays empty).
    spec.titleUtf8 =
        IsUtf8Language(GetTextLanguage()) ? Utf16ToUtf8(Utf8ToWide(mConfig.title)) : Cp1252ToUtf8(mConfig.title);
    // A playback gets a window even when the configuration asks for full screen, so
    // mScreen.actualWindowed, not mConfig.windowed, tells what was really created.
    if (mDemo.PlayingBack() || mConfig.windowed) {
        int clientW = mConfig.width, clientH = mConfig.height;
        ScreenRect work;
        int windowW = 0, windowH = 0;
        // Takes one line at a time off the height until window and frame fit the work area. The
        // width is worked out afresh from the configured ratio, so rounding never adds up: 800x600
        // is followed by 798x599, then 797x598. The size is stored before the test, so the break
        // leaves the one that was accepted.
        for (int shrink = 1;; ++shrink) {
            mScreen.clientWidth = clientW;
            mScreen.clientHeight = clientH;
            ScreenRect frame = window.FrameThickness();
            windowW = clientW + frame.left + frame.right;
            windowH = clientH + frame.top + frame.bottom;
            work = window.WorkArea();
            // Shrinking ends at one line, so a desktop smaller than any frame cannot hang us.
            if ((windowW <= work.Width() && windowH <= work.Height()) || clientH <= 1)
                break;
            clientH = mConfig.height - shrink;
            clientW = clientH * mConfig.width / mConfig.height;
        }
        int x = 64, y = 64;
        // An x of -1 means that no position has been noted yet. The right and bottom limits come
        // last and so win over the left and top ones: with a work area from 0 to 1024 and a window
        // 1020 wide, x is first raised to 4 and then set to 1024 - 1020 - 4 = 0.
        if (mScreen.preferredX != -1) {
            x = mScreen.preferredX;
            y = mScreen.preferredY;
            if (x < work.left + 4)
                x = work.left + 4;
            if (y < work.top + 4)
                y = work.top + 4;
            if (!(x + windowW < work.right - 4))
                x = work.right - windowW - 4;
            if (!(y + windowH < work.bottom - 4))
                y = work.bottom - windowH - 4;
        }
        spec.fullScreen = false;
        spec.x = x;
        spec.y = y;
        spec.clientWidth = mScreen.clientWidth;
        spec.clientHeight = mScreen.clientHeight;
        mWindow = window.Create(spec);
        // Without a noted position the window is centred across, with 0.382 of the spare height
        // above it: a 640 high window in a 1040 high work area starts 152 below the top.
        if (mWindow && mScreen.preferredX == -1)
            window.Move(mWindow, work.left + (work.Width() - windowW) / 2,
                        work.top + int(0.382 * (work.Height() - windowH)));
        mScreen.actualWindowed = true;
    } else {
        mScreen.clientWidth = mConfig.width;
        mScreen.clientHeight = mConfig.height;
        spec.fullScreen = true;
        spec.clientWidth = mConfig.width;
        spec.clientHeight = mConfig.height;
        mWindow = window.Create(spec);
        mScreen.actualWindowed = false;
    }
    if (!mWindow) {
        ShowFatalPopup(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                       "RESULT_FAIL could not create the window");
        ExitProgram(1);
    }
    ApplyAppIcon();
    // The display object is made once and outlives the windows; InitDisplay below runs again for
    // each new one. mCursorDisplay only borrows the pointer.
    if (!mDisplay) {
        mDisplay = std::make_unique<DDInterface>(this, &mImageRegistry->Lock(), this);
        mCursorDisplay = mDisplay.get();
    }
    mScreen.displayCreated = true;

    int result = InitDisplay();
    // A new capability verdict drops the stored 3D choice; a playback leaves the store alone.
    if (mDisplay->tester && mDisplay->tester->newVerdict && !mDemo.PlayingBack())
        RegistryErase("Is3D");
    // An unsuitable desktop depth is answered by going full screen, unless full screen has already
    // failed. fullScreenFallbackUsed thus stops the two fallbacks from calling each other for
    // ever.
    if (mConfig.windowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        if (mScreen.fullScreenFallbackUsed) {
            ShowFatalPopup(GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
            ExitProgram(1);
        }
        mScreen.autoSwitchedToFullScreen = true;
        ChangeScreenModeWindowed(false);
        return;
    }
    if (!mConfig.windowed &&
        (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL)) {
        mScreen.fullScreenFallbackUsed = true;
        ChangeScreenModeWindowed(true);
    } else if (result != DDInterface::RESULT_OK) {
        // With 3D on, or on an unknown failure, 3D is switched off before giving up; the popup is
        // left for the named failures that come without 3D.
        if (result == DDInterface::RESULT_UNKNOWN || mScreen.display3D) {
            Set3DMode(false, true);
            return;
        }
        ShowFatalPopup(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                       DDInterface::GetResultName(result) + " " + mDisplay->errorText);
        ExitProgram(1);
    }

    // Asks the window service for the real state, as the new window may have gained or lost the
    // focus without a message being handled yet. UpdateFocusState does nothing when the focus is
    // unchanged, so calling it twice here does no harm.
    bool wasActive = mLife.active;
    mLife.active = window.IsActive(mWindow);
    mLife.minimizedBySize = false;
    if (mLife.minimized) {
        UnmuteAudio(true);
        mLife.minimized = false;
        UpdateFocusState();
    }
    if (mLife.active != wasActive)
        UpdateFocusState();
    // The sound device went with the old window; no focus change need follow.
    if (recreated)
        RestoreSoundDevice(reinterpret_cast<void*>(uintptr_t(mWindow)), mLife.active);

    RestoreImageSurfaces();
    HandOverScreenImage();
    mWidgetManager->InvalidateAll();
    // The timer belongs to the window, so a new window needs its own.
    window.SetTimer(mWindow, kTimerId, uint32_t(mConfig.frameTime));
}

// The program carries no resources: the icon resource N is the picture "iconN" of the
// data folder (the sample data makes one).
void ZestraAppBase::ApplyAppIcon() {
    int id = GetAppIcon();
    if (id == 0 || !mWindow)
        return;
    // A missing or empty picture is no error; the window then keeps the icon it has.
    std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageByName(StrFormat("icon%d", id), false);
    if (picture && picture->width > 0 && picture->height > 0)
        Window().SetIcon(mWindow, picture->width, picture->height, picture->pixels.get());
}

// Takes in everything that waits, but hands nothing to the widgets: that is left to
// DispatchQueuedMessage. A notice from the instance lock is turned into a window message so that
// it takes the same path as a real one. shuttingDown is tested before each message, since a
// handler may end the program midway.
void ZestraAppBase::PumpWindowMessages() {
    WindowService& window = Window();
    if (mInstanceLock.TakeNotice() && mWindow)
        MainWindowProc(WindowMessage{mWindow, mLife.notifyMessage, 0, 0});
    WindowMessage msg;
    while (!mLife.shuttingDown && window.PeekMessage(msg))
        MainWindowProc(msg);
    WakeCursorThreadOnMove();
}

// Each message passes a row of filters, and the first that takes it gives the answer. The order is
// the rule here: the screen saver comes before all else, immediate messages are never queued, and
// the key hook sees a key before the queue does. What remains is both queued for the widgets and
// answered to the system at once.
LRESULT ZestraAppBase::MainWindowProc(const WindowMessage& msg) {
    if (mOptions.screenSaverMode) {
        LRESULT answer = 0;
        if (ScreenSaverMessageFilter(msg, answer))
            return answer;
    }
    LRESULT answer = 0;
    if (AnswerAtOnce(msg, answer))
        return answer;
    bool mainWindow = msg.hwnd == mWindow && mWindow != 0;
    if (mLife.notifyMessage != 0 && msg.message == mLife.notifyMessage && mainWindow) {
        OnNotifyMessage(msg.wParam, msg.lParam);
        return 0;
    }
    if (!IsQueued(msg.message))
        return Window().DefWindowProc(msg);

    // Modifiers and activation are noted before the systemSurfaceShown test, so they are still
    // right when that surface goes away. Other messages arriving meanwhile get the default
    // handling and never reach the queue.
    TrackLiveModifiers(msg);
    if (msg.message == WM_ACTIVATEAPP)
        NoteActivation(msg, mainWindow);
    if (mLife.systemSurfaceShown)
        return Window().DefWindowProc(msg);
    if (TakeLiveInput(msg))
        return 0;
    QueueMessage(msg);
    return AnswerQueued(msg);
}

// The messages handled when they arrive, never queued; false for the rest.
bool ZestraAppBase::AnswerAtOnce(const WindowMessage& msg, LRESULT& answer) {
    WindowService& window = Window();
    switch (msg.message) {
    case WM_DESTROY:
        DebugDetailPrintf("DESTROYED HWND: %d\r\n", int(msg.hwnd));
        answer = window.DefWindowProc(msg);
        return true;
    case WM_ENABLE:
        mLife.windowDisabled = msg.wParam == 0;
        answer = window.DefWindowProc(msg);
        return true;
    // An answer of 0 refuses to open the minimized window.
    case WM_QUERYOPEN:
        answer = CanRestoreWindow() ? window.DefWindowProc(msg) : 0;
        return true;
    // On Windows the default handling may not return until a drag of the title bar ends, so the
    // frame timing is reset after it; otherwise the time spent there would count as one long
    // frame.
    case WM_NCLBUTTONDOWN:
        answer = window.DefWindowProc(msg);
        ResetFrameTiming();
        return true;
    case WM_PAINT:
        if (mLife.initialized && !mLife.windowHidden) {
            // The window shows the last frame again now; the next draw paints it afresh,
            // since frames nothing changed in are not presented by the loop.
            mWidgetManager->InvalidateAll();
            if (mLife.loopRunning)
                Redraw(nullptr);
            answer = 0;
        } else {
            answer = window.DefWindowProc(msg);
        }
        return true;
    case WM_ENDSESSION:
        Shutdown();
        answer = window.DefWindowProc(msg);
        return true;
    case WM_SYSCHAR:
        answer = HandleSysChar(int(msg.wParam)) ? 0 : window.DefWindowProc(msg);
        return true;
    // A nonzero answer tells the system that the cursor is already set, so it does not put the
    // window's default one in its place.
    case WM_SETCURSOR:
        if (!mLife.windowHidden)
            RefreshCursor();
        answer = 1;
        return true;
    // Claims the background as erased, which keeps the system from filling the window before the
    // next frame is drawn.
    case WM_ERASEBKGND:
        answer = 1;
        return true;
    case WM_SYSCOMMAND: {
        // The system uses the low four bits of the command itself, so they are masked off: 0xF142
        // still compares equal to SC_SCREENSAVE, 0xF140.
        uint32_t command = uint32_t(msg.wParam & 0xFFF0);
        // Power saving and the screen saver are refused while loading runs, and the screen saver
        // also in full screen.
        if (command == SC_MONITORPOWER)
            answer = mLife.loadingCompleted ? window.DefWindowProc(msg) : 0;
        else if (command == SC_SCREENSAVE)
            answer = (mLife.loadingCompleted && mScreen.actualWindowed) ? window.DefWindowProc(msg) : 0;
        else
            answer = window.DefWindowProc(msg);
        return true;
    }
    default:
        return false;
    }
}

// mLife.active changes on arrival, but UpdateFocusState acts on it only when the queued message is
// dispatched. If the window loses and regains activation before that, both dispatches find the
// focus unchanged and nothing is muted or released.
void ZestraAppBase::NoteActivation(const WindowMessage& msg, bool mainWindow) {
    if (!mDemo.PlayingBack() && mainWindow)
        mLife.active = msg.wParam != 0;
    // The device follows the real focus, also while a demo plays.
    if (mainWindow)
        OnSoundActivationChanged(msg.wParam != 0);
    if (!mDemo.PlayingBack()) // a playback replays the recorded activation
        ActivationChanged(msg.wParam != 0);
    DebugDetailPrintf("WM_ACTIVATEAPP = %d %d\n", int(msg.lParam), int(msg.wParam));
}

// Live keys the game's key hook takes, and in a playback the demo dialogs, hot keys and
// developer keys; true when the message goes no further.
bool ZestraAppBase::TakeLiveInput(const WindowMessage& msg) {
    uint32_t m = msg.message;
    // During a playback the keys reach the game from the demo, not from the keyboard.
    if (!mDemo.PlayingBack() && (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP)) {
        // The held flags are updated before the hook is asked, so a press of Ctrl itself already
        // reports Ctrl as held. Releases update the flags too but are never taken, and go on to
        // the queue.
        bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
        if (msg.wParam == VK_CONTROL)
            mLife.ctrlHeld = down;
        else if (msg.wParam == VK_MENU)
            mLife.altHeld = down;
        if (down && KeyDown(int(msg.wParam), mLife.ctrlHeld, mLife.altHeld)) {
            // Never queued, but the hook acted on it: a playback must show it the key too.
            RecordQueuedMessage(msg);
            return true;
        }
    }
    if (!mDemo.PlayingBack())
        return false;
    // An open demo dialog takes the live input, as its own window would.
    if (RouteToDemoDialog(msg))
        return true;
    // The hot keys and developer keys do not consume the message. It is still queued and answered,
    // though DispatchQueuedMessage keeps it from the widgets during a playback.
    if (m == WM_CHAR)
        PlaybackHotKey(int(msg.wParam & 0xFF));
    // With Alt held a letter arrives as a system key.
    if (m == WM_KEYDOWN || (m == WM_SYSKEYDOWN && msg.wParam == 'R'))
        DeveloperKeyDown(int(msg.wParam));
    return false;
}

// Queued unless a close is waiting, or the same kind of timer or colour news is.
void ZestraAppBase::QueueMessage(const WindowMessage& msg) {
    uint32_t m = msg.message;
    if (!mMessageQueue.empty()) {
        // Nothing is added behind a close, so looking at the newest entry is enough to find one.
        // Timers merge only when adjacent: timer, key, timer keeps all three.
        uint32_t newest = mMessageQueue.back().message;
        if (newest == WM_CLOSE || (m == WM_TIMER && newest == WM_TIMER))
            return;
        // Both kinds lead to the same refresh in DispatchWindowState, so one of either anywhere in
        // the queue stands for them all.
        if (m == WM_SYSCOLORCHANGE || m == WM_DISPLAYCHANGE) {
            for (const WindowMessage& q : mMessageQueue)
                if (q.message == WM_SYSCOLORCHANGE || q.message == WM_DISPLAYCHANGE)
                    return;
        }
    }
    mMessageQueue.push_back(msg);
}

// Gives the system its reply while the message itself waits in the queue. Only Alt+F4 among the
// system key presses gets the default handling, which turns it into a close request. WM_CLOSE must
// not get it, since that would destroy the window before the queued close has led to Shutdown.
LRESULT ZestraAppBase::AnswerQueued(const WindowMessage& msg) {
    switch (msg.message) {
    case WM_SIZE:
        mLife.minimizedBySize = msg.wParam == SIZE_MINIMIZED;
        return Window().DefWindowProc(msg);
    case WM_SYSKEYDOWN:
        if (msg.wParam == VK_F4)
            return Window().DefWindowProc(msg);
        return 0;
    case WM_CLOSE:
        CloseRequested();
        return 0;
    default:
        return Window().DefWindowProc(msg);
    }
}

// Handles one message and returns true while more are waiting, so the caller can spread them over
// its loop steps.
bool ZestraAppBase::DispatchQueuedMessage() {
    if (mMessageQueue.empty())
        return false;
    // Copied and removed before it is handled, so a handler that dispatches again does not meet it
    // twice. mainWindow is judged now, not on arrival: a message for a window replaced in the
    // meantime no longer counts as the main window's.
    WindowMessage msg = mMessageQueue.front();
    mMessageQueue.pop_front();
    bool mainWindow = msg.hwnd == mWindow && mWindow != 0;

    // Recorded ahead of its handling, so that what the handlers record themselves, such as
    // MouseEntered, follows it in the demo.
    RecordQueuedMessage(msg);
    // A playback feeds the widgets from the demo; the live messages only count here.
    if (!mDemo.PlayingBack()) {
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
            DispatchKeyMessage(msg);
            break;
        case WM_MOVE:
        case WM_SIZE:
        case WM_SYSCOLORCHANGE:
        case WM_DISPLAYCHANGE:
        case WM_ACTIVATEAPP:
            DispatchWindowState(msg, mainWindow);
            break;
        case WM_TIMER:
            OnWindowTimer();
            break;
        // WM_CLOSE lands here as well and is ignored by DispatchPointerMessage; it is dealt with
        // below, outside the playback test, so that closing the window also ends a playback.
        case WM_MOUSEWHEEL:
        default:
            DispatchPointerMessage(msg);
            break;
        }
    }
    if (msg.message == WM_CLOSE && mainWindow) {
        mDemo.Abort();
        Shutdown();
    }
    return !mMessageQueue.empty();
}

void ZestraAppBase::DispatchKeyMessage(const WindowMessage& msg) {
    WidgetManager* wm = mWidgetManager.get();
    // Uses the last timer tick instead of reading the clock, so the time of the last input is only
    // as fine as the timer.
    mLoop.lastInputTime = mLoop.lastTimerTick;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Alt+Enter never reaches the widgets as a press. It does nothing when the present mode
        // was forced by a fallback in CreateMainWindow, since the other mode has already failed.
        if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_RETURN) {
            if (!mScreen.autoSwitchedToFullScreen && !mScreen.fullScreenFallbackUsed)
                ToggleFullScreen();
        } else {
            wm->OnKeyPressed(int(msg.wParam));
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        wm->OnKeyReleased(int(msg.wParam));
        break;
    default: // WM_CHAR
        wm->OnCharTyped(char(msg.wParam & 0xFF));
        break;
    }
}

// The main window moved, was sized or (de)activated, or the desktop's colours changed.
void ZestraAppBase::DispatchWindowState(const WindowMessage& msg, bool mainWindow) {
    WidgetManager* wm = mWidgetManager.get();
    switch (msg.message) {
    case WM_MOVE:
        // The next windowed CreateMainWindow starts from this position. A minimized window is left
        // out because its place is not where the user put it.
        if (mainWindow && mConfig.windowed && !Window().IsMinimized(mWindow))
            Window().GetNormalPosition(mWindow, mScreen.preferredX, mScreen.preferredY);
        break;
    case WM_SIZE: {
        if (!mainWindow || mLife.shuttingDown)
            break;
        bool minimized = msg.wParam == SIZE_MINIMIZED;
        // Only a real change mutes or unmutes; a plain resize goes straight on to the focus check.
        if (minimized != mLife.minimized) {
            mLife.minimized = minimized;
            if (minimized) {
                MuteAudio(true);
            } else {
                UnmuteAudio(true);
                wm->InvalidateAll();
            }
        }
        UpdateFocusState();
        // Maximizing means full screen here. It comes last because it may replace the window this
        // message belongs to.
        if (msg.wParam == SIZE_MAXIMIZED)
            ChangeScreenModeWindowed(false);
        break;
    }
    case WM_ACTIVATEAPP:
        if (!mainWindow || mLife.windowHidden || mLife.shuttingDown)
            break;
        UpdateFocusState();
        if (mLife.active && !mScreen.actualWindowed)
            wm->InvalidateAll();
        // Losing activation while a link is pending is taken as the sign that the link has opened.
        if (mLinks.pending && !mLife.active)
            OnLinkOpened(mLinks.address);
        break;
    default: // WM_SYSCOLORCHANGE, WM_DISPLAYCHANGE
        wm->OnSystemColorsChangedTree();
        wm->InvalidateAll();
        break;
    }
}

// The window's timer: resumption after a stall, links that were opened or failed, and
// the pointer entering or leaving the window.
void ZestraAppBase::OnWindowTimer() {
    if (mLife.windowHidden || !mLife.loopRunning)
        return;
    uint32_t t = GetTickCount();
    // A gap of more than 500 ms between ticks counts as a stall, and pending links are then not
    // judged for another 5000 ms. The unsigned subtraction stays right when the tick count wraps:
    // from 0xFFFFFFF0 to 0x10 gives 32.
    if (t - mLoop.lastTimerTick > 500)
        mLoop.timerResumeTime = t;
    mLoop.lastTimerTick = t;
    if (mLinks.pending && t - mLoop.timerResumeTime > 5000) {
        // For a link opened at 1000 and no stall, a tick at 9100 reports it as opened if the
        // program is inactive by then. If the program is still active, a tick at 13100 reports a
        // failure.
        uint32_t since = t - mLinks.openTime;
        if (since > 8000 && !mLife.active)
            OnLinkOpened(mLinks.address);
        else if (since > 12000 && mLife.active)
            OnLinkOpenFailed(mLinks.address);
    }
    // Polled because a pointer that leaves the window sends it no further move. Entering may be
    // noticed earlier by DispatchPointerMessage; both places record it, so a playback sees it too.
    bool inside = mWindow && Window().IsPointerInside(mWindow);
    if (inside != mLife.mouseInWindow) {
        mDemo.RecordMessage(inside ? DemoMessage::MouseEntered : DemoMessage::MouseLeft);
        SetMouseInWindow(inside);
    }
}

void ZestraAppBase::DispatchPointerMessage(const WindowMessage& msg) {
    WidgetManager* wm = mWidgetManager.get();
    uint32_t m = msg.message;
    if (m == WM_MOUSEWHEEL) {
        // The wheel goes to the widget with the focus, wherever the pointer is. The high word
        // counts in units of WHEEL_DELTA, 120: 240 gives 2 steps, -120 gives -1, and anything
        // smaller than one unit gives 0.
        wm->lastInputUpdate = wm->updateCount;
        if (wm->focus)
            wm->focus->OnWheel(int(int8_t(HighSigned(int64_t(msg.wParam)) / WHEEL_DELTA)));
        return;
    }
    if (!IsMouseMessage(m) || mLife.windowHidden)
        return;
    // The coordinates are signed because a captured pointer can lie left of or above the window.
    // The move is reported before any button, so a press finds the widget under the pointer
    // already up to date.
    int x = LowSigned(msg.lParam), y = HighSigned(msg.lParam);
    wm->WindowToAppCoords(x, y);
    mLoop.lastInputTime = mLoop.lastTimerTick;
    wm->OnPointerMoved(x, y);
    if (!mLife.mouseInWindow) {
        mDemo.RecordMessage(DemoMessage::MouseEntered);
        SetMouseInWindow(true);
    }
    WindowMessageHook(m);
    bool pressed;
    int button = PointerButtonOfMessage(m, pressed);
    // pressed has a meaning only when a button was found. The capture on a press makes sure that
    // the release arrives even outside the window.
    if (button != kNoPointerButton && pressed) {
        Window().SetCapture(mWindow);
        wm->OnPointerDown(x, y, button);
    } else if (button != kNoPointerButton) {
        // The button going up may still be in heldButtons, so it is masked out before asking
        // whether others are down. With left and right held, letting go of right keeps the capture
        // for left.
        if ((wm->heldButtons & ~PointerButtonBit(button)) == 0)
            Window().ReleaseCapture();
        wm->OnPointerUp(x, y, button);
    }
}

// Follows the real keyboard, during a playback as well, whereas ctrlHeld and altHeld are set in
// TakeLiveInput only outside one.
void ZestraAppBase::TrackLiveModifiers(const WindowMessage& msg) {
    uint32_t m = msg.message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) {
        bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
        if (msg.wParam == VK_SHIFT)
            mLife.liveShift = down;
        else if (msg.wParam == VK_CONTROL)
            mLife.liveCtrl = down;
        else if (msg.wParam == VK_MENU)
            mLife.liveAlt = down;
    } else if (m == WM_ACTIVATEAPP && msg.wParam == 0) {
        // Keys let go in another window never reach this one.
        mLife.liveShift = mLife.liveCtrl = mLife.liveAlt = false;
    }
}

// The flag is set before RefreshCursor so that the cursor is chosen for the new state. On leaving,
// the hovered widget is told first.
void ZestraAppBase::SetMouseInWindow(bool inside) {
    if (!inside) {
        WidgetManager* wm = mWidgetManager.get();
        wm->lastInputUpdate = wm->updateCount;
        wm->hover = false;
        if (wm->hovered)
            wm->OnPointerLeftWindow();
    }
    mLife.mouseInWindow = inside;
    RefreshCursor();
}

// The focus is being active and not minimized. Callers may call this after any change to either
// flag, because only a change of the combined state has an effect.
void ZestraAppBase::UpdateFocusState() {
    bool focus = mLife.active && !mLife.minimized;
    if (focus == mLife.hasFocus)
        return;
    mLife.hasFocus = focus;
    WidgetManager* wm = mWidgetManager.get();
    if (focus) {
        UnmuteAudio(true);
        wm->OnInputActivated();
        OnAppActivated();
    } else {
        MuteAudio(true);
        wm->OnInputDeactivated();
        OnAppDeactivated();
        Window().ReleaseCapture();
        // The release of a held button may never arrive once the capture is gone, so the pressed
        // widget gets it now; otherwise it would stay pressed until the focus returns.
        if (wm->heldButtons && wm->pressed) {
            wm->ReleaseHeldButtons(wm->pressed, wm->heldButtons);
            wm->heldButtons = 0;
            wm->pressed = nullptr;
        }
    }
}

// Resets the state the game sees; the live modifier flags of TrackLiveModifiers are left alone.
void ZestraAppBase::ClearKeyStates() {
    for (bool& key : mWidgetManager->keyTable)
        key = false;
    mLife.ctrlHeld = mLife.altHeld = false;
}

void ZestraAppBase::HideMainWindow() {
    SetMusicLevel(0.0);
    if (mWindow)
        Window().Show(mWindow, SW_HIDE);
    // This flag also stops painting, the window timer's work and pointer input. It must be set
    // before RefreshCursor.
    mLife.windowHidden = true;
    RefreshCursor();
}

// Alt+Enter and Alt+R do their work as key presses, so their characters are swallowed here. On
// Windows the default handling would look for a menu letter and beep.
bool ZestraAppBase::HandleSysChar(int character) {
    return character == '\r' || character == 'r' || character == 'R';
}

// A playback must not overwrite the user's clipboard with text from the demo.
void ZestraAppBase::PutClipboardText(const std::string& text) {
    if (mDemo.PlayingBack())
        return;
    Window().PutClipboardText(text);
}

std::string ZestraAppBase::TakeClipboardText() {
    std::string text;
    // A playback leaves the live clipboard unread, as its content would make the run differ from
    // the recording.
    if (!mDemo.PlayingBack())
        text = Window().TakeClipboardText();
    ReplaySyncString(text);
    return text;
}

void ZestraAppBase::SetCursorById(int id) { Window().SetSystemCursor(id); }

void ZestraAppBase::SetCursorFromResource(int id) {
    // The program's own cursor of that id (added to the window service), else the
    // system's, else none.
    Window().SetSystemCursor(id);
}

void ZestraAppBase::CheckScreenSaverIdle(uint32_t) {
    // No desktop here reports a screen-saver timeout to programs: never idle.
    mLife.screenSaverIdle = false;
}

// Returns true when the message is used up, with its answer in result; false lets MainWindowProc
// go on as usual. The state is static, so closing happens once per run of the program, and after
// it every message passes through.
bool ZestraAppBase::ScreenSaverMessageFilter(const WindowMessage& msg, LRESULT& result) {
    // Screen-saver mode ends on the first key, click or real mouse movement, or when the
    // window loses the focus.
    static int moves = 0;
    static int lastX = -1, lastY = -1;
    static bool closing = false;
    if (closing)
        return false;
    bool close = false;
    switch (msg.message) {
    case WM_ACTIVATEAPP:
        close = msg.wParam == 0;
        break;
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
        close = true;
        break;
    case WM_MOUSEMOVE: {
        int x = LowSigned(msg.lParam), y = HighSigned(msg.lParam);
        // The first position only serves as the reference, and messages that repeat the last
        // position do not count. The next three changes are swallowed, and the fourth makes moves
        // 4 and closes.
        if (lastX == -1 && lastY == -1) {
            lastX = x;
            lastY = y;
        }
        if (x != lastX || y != lastY) {
            ++moves;
            lastX = x;
            lastY = y;
        }
        if (moves <= 3) {
            result = 0;
            return true;
        }
        close = true;
        break;
    }
    default:
        return false;
    }
    // Input to another window does not end the screen saver. The close is posted, so it comes back
    // through the normal path and the queue.
    if (!close || msg.hwnd != mWindow)
        return false;
    closing = true;
    Window().PostMessage(WindowMessage{mWindow, WM_CLOSE, 0, 0});
    result = 0;
    return true;
}

} // namespace Zestra
