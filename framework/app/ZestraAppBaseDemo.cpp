// Demo recording and playback on the application's side: what is recorded when a
// queued message is dispatched, and how each replayed message acts. The stream and its
// format are the demo stream's; the file is written at destruction and read at start.
#include "framework/Utilities.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/PointerButtons.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WindowService.h"

namespace Zestra {

using namespace platform;

void ZestraAppBase::ReadDemoDisplayRecord() {
    int rate = mScreen.refreshRate;
    mDemo.ReadDisplay(mConfig.windowed, rate);
    mScreen.refreshRate = rate;
}

void ZestraAppBase::RecordQueuedMessage(const WindowMessage& msg) {
    if (!mDemo.Writing())
        return;
    bool mainWindow = msg.hwnd == mWindow && mWindow != 0;
    uint32_t m = msg.message;
    switch (m) {
    case WM_ACTIVATEAPP:
        if (mainWindow)
            mDemo.RecordActivation(msg.wParam != 0);
        return;
    case WM_CLOSE:
        if (mainWindow)
            mDemo.RecordMessage(DemoMessage::Close);
        return;
    case WM_SIZE:
        // Only the main window's size changes act, so only they are replayed.
        if (mainWindow)
            mDemo.RecordMinimised(msg.wParam == SIZE_MINIMIZED);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        mDemo.RecordKey(true, int(msg.wParam & 0xFF));
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        mDemo.RecordKey(false, int(msg.wParam & 0xFF));
        return;
    case WM_CHAR:
        mDemo.RecordCharacter(int(msg.wParam & 0xFF));
        return;
    case WM_MOUSEWHEEL:
        mDemo.RecordWheel(HighSigned(int64_t(msg.wParam)) / WHEEL_DELTA);
        return;
    default:
        break;
    }
    if (m < WM_MOUSEMOVE || m > WM_MBUTTONUP || mLife.windowHidden)
        return;
    // Positions are kept in application coordinates, which the replay hands on as they
    // are, whatever the size of the window it plays in.
    int x = LowSigned(msg.lParam), y = HighSigned(msg.lParam);
    mWidgetManager->WindowToAppCoords(x, y);
    bool pressed;
    int button = PointerButtonOfMessage(m, pressed);
    mDemo.RecordPointer(x, y, button, pressed);
}

void ZestraAppBase::PlayDemoStep() {
    if (!mDemo.PlayingBack())
        return;
    WidgetManager* wm = mWidgetManager.get();
    DemoEvent event;
    while (!mLife.shuttingDown && mDemo.NextDue(event)) {
        switch (event.kind) {
        case DemoEvent::PointerMoved:
            wm->OnPointerMoved(event.x, event.y);
            break;
        case DemoEvent::PointerButton:
            if (uint32_t message = PointerButtonMessage(event.pressed, event.button))
                WindowMessageHook(message);
            if (event.pressed)
                wm->OnPointerDown(event.x, event.y, event.button);
            else
                wm->OnPointerUp(event.x, event.y, event.button);
            break;
        case DemoEvent::Activation:
            mLife.active = event.flag;
            ActivationChanged(mLife.active);
            UpdateFocusState();
            if (mLife.active && !mConfig.windowed)
                wm->InvalidateAll();
            if (mLinks.pending && !mLife.active)
                OnLinkOpened(mLinks.address);
            break;
        case DemoEvent::Minimised:
            if (!mLife.shuttingDown && event.flag != mLife.minimized) {
                mLife.minimized = event.flag;
                if (mLife.minimized) {
                    MuteAudio(true);
                } else {
                    UnmuteAudio(true);
                    wm->InvalidateAll();
                }
                UpdateFocusState();
            }
            break;
        case DemoEvent::KeyDown: {
            int key = event.value;
            // The game's key hook sees the key first, as it saw the live one.
            if (key == int(VK_CONTROL))
                mLife.ctrlHeld = true;
            else if (key == int(VK_MENU))
                mLife.altHeld = true;
            bool screenModeKey = key == int(VK_RETURN) && mLife.altHeld && !mLife.ctrlHeld;
            if (KeyDown(key, mLife.ctrlHeld, mLife.altHeld))
                break;
            // Alt+Enter switched the screen mode (which the display records replay) and
            // never reached the widgets.
            if (screenModeKey)
                ClearKeyStates();
            else
                wm->OnKeyPressed(key);
            break;
        }
        case DemoEvent::KeyUp:
            if (event.value == int(VK_CONTROL))
                mLife.ctrlHeld = false;
            else if (event.value == int(VK_MENU))
                mLife.altHeld = false;
            wm->OnKeyReleased(event.value);
            break;
        case DemoEvent::Character:
            wm->OnCharTyped(char(event.value));
            break;
        case DemoEvent::Close:
            Shutdown();
            break;
        case DemoEvent::MouseEntered:
        case DemoEvent::MouseLeft:
            SetMouseInWindow(event.kind == DemoEvent::MouseEntered);
            break;
        case DemoEvent::Wheel:
            wm->OnWheel(event.value);
            break;
        case DemoEvent::Display:
            mConfig.windowed = event.flag;
            mScreen.refreshRate = event.value;
            break;
        case DemoEvent::LoadingDone: // the stream notes it; UpdateFixed completes loading
        case DemoEvent::Ignored:
            break;
        }
    }
}

void ZestraAppBase::SkipUnaskedDemoValues() {
    // After a skipped value, the input recorded behind it at this update is replayed.
    while (!mLife.shuttingDown && mDemo.SkipWaitingValue())
        PlayDemoStep();
}

bool ZestraAppBase::ReadDemoFile(std::string& error) { return mDemo.ReadFile(mConfig.productVersion, error); }

void ZestraAppBase::WriteDemoFile() {
    if (!mDemo.WriteFile(mConfig.productVersion))
        ReportSaveFailure(mDemoFailureTold,
                          GetString("DEMO_NOT_SAVED", "The demo could not be saved as ") + mDemo.FileName());
}

void ZestraAppBase::ReplaySyncBuffer(Buffer& buffer) {
    if (mDemo.PlayingBack()) {
        if (mDemo.Reading())
            mDemo.ReadValue(buffer);
    } else {
        mDemo.RecordValue(buffer);
    }
}

void ZestraAppBase::ReplaySyncString(std::string& text) {
    Buffer buffer;
    buffer.WriteText(text);
    ReplaySyncBuffer(buffer);
    buffer.readPos = 0;
    text = buffer.ReadText();
}

void ZestraAppBase::ReplaySyncBool(bool& value) {
    ZestraAppBase* app = gZestraApp;
    if (!app)
        return;
    Buffer buffer;
    buffer.PutByte(value ? 1 : 0);
    app->ReplaySyncBuffer(buffer);
    buffer.readPos = 0;
    value = buffer.GetByte() != 0;
}

} // namespace Zestra
