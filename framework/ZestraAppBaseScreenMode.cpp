// Screen modes and presenting. Until the display device exists, the window itself is
// the display: setting up means mapping the logical screen onto its client area, and
// presenting shows a cleared picture.
#include "framework/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/WindowService.h"

namespace Zestra {

// Maps the logical screen onto the client area and returns 0. The stored client size serves until
// a window exists.
int ZestraAppBase::InitDisplay() {
    ReservedHook50();
    PurgeImageBits();
    NoteDisplayRate();
    int width = mScreen.clientWidth, height = mScreen.clientHeight;
    if (mWindow)
        Window().GetClientSize(mWindow, width, height);
    mWidgetManager->SetCoordTransform(IntRect{0, 0, mWidth, mHeight}, IntRect{0, 0, width, height});
    ReservedHook51();
    return 0;
}

// A rate of zero or less keeps the previous one, 100 at first. The mode and rate also go into a
// demo being recorded.
void ZestraAppBase::NoteDisplayRate() {
    int rate = Window().RefreshRate();
    if (rate > 0)
        mScreen.refreshRate = rate;
    mDemo.RecordDisplay(mIsWindowed, mScreen.refreshRate);
}

void ZestraAppBase::Redraw(const IntRect*) {
    if (!mLife.active)
        platform::Sleep(100); // an inactive application presents at most ten frames a second
    if (mLoop.inDraw || mLife.shuttingDown || mLife.screenSaverIdle || !mWindow)
        return;
    if (Window().PresentCleared(mWindow)) {
        mScreen.presentFailed = false;
        mScreen.lastReinitTime = 0;
    } else {
        mScreen.presentFailed = true;
        uint32_t now = platform::GetTickCount();
        // An active application tries again after each failed present. An inactive one waits until
        // more than 1000 ms have passed since the last try, and only when windowed. The unsigned
        // difference stays right when the tick count wraps.
        if ((mLife.active || (now - mScreen.lastReinitTime > 1000 && mScreen.actualWindowed)) && !mLife.minimized &&
            !Window().IsMinimized(mWindow)) {
            mScreen.lastReinitTime = now;
            if (InitDisplay() == 0) {
                RestoreImageSurfaces();
                mWidgetManager->InvalidateAll();
            }
        }
    }
}

void ZestraAppBase::ChangeScreenMode(bool windowed, bool want3D, bool force) {
    // Overrides the request before the comparison, so after an automatic switch a request for
    // windowed mode counts as full screen.
    if (mScreen.autoSwitchedToFullScreen)
        windowed = false;
    // With the window mode unchanged only the 3D flag may differ, so the window is kept.
    if (windowed == mIsWindowed && !force) {
        Set3DMode(want3D, true);
        return;
    }
    if (want3D != mScreen.display3D)
        mScreen.display3D = want3D;
    mIsWindowed = windowed;
    CreateMainWindow();
    // While a web link is being opened, the window appears without taking the activation.
    if (mLinks.pending) {
        Window().Show(mWindow, platform::SW_SHOWNOACTIVATE);
    } else {
        Window().Show(mWindow, platform::SW_SHOWNORMAL);
        Window().SetForeground(mWindow);
    }
}

void ZestraAppBase::ChangeScreenModeWindowed(bool windowed) {
    if (mScreen.displayCreated)
        ChangeScreenMode(windowed, mScreen.display3D, false);
}

// Forcing skips the shortcut for an unchanged mode, so the window is created again.
void ZestraAppBase::ReapplyScreenMode() { ChangeScreenMode(mIsWindowed, mScreen.display3D, true); }

void ZestraAppBase::ToggleFullScreen() {
    ChangeScreenModeWindowed(!mIsWindowed);
    ClearKeyStates();
}

void ZestraAppBase::Set3DMode(bool want3D, bool reinitialise) {
    if (mScreen.display3D == want3D)
        return;
    mScreen.display3D = want3D;
    // Without reinitialise only the flag changes, and the surfaces and widgets stay as they are.
    if (!reinitialise)
        return;
    if (InitDisplay() == 0) {
        RestoreImageSurfaces();
        mWidgetManager->InvalidateAll();
    }
}

void ZestraAppBase::SetDrawBufferInVideoMemory(bool flag) {
    if (flag == mScreen.drawBufferInVideoMemory)
        return;
    mScreen.drawBufferInVideoMemory = flag;
    mWidgetManager->InvalidateAll();
}

} // namespace Zestra
