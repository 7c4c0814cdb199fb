// Screen modes and presenting. Until the display device exists, the window itself is
// the display: setting up means mapping the logical screen onto its client area, and
// presenting shows a cleared picture.
#include "framework/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/WindowService.h"

namespace Zestra {

int ZestraAppBase::InitDisplay() {
    ReservedHook50();
    PurgeImageBits();
    NoteDisplayRate();
    int width = mClientWidth, height = mClientHeight;
    if (mWindow)
        Window().GetClientSize(mWindow, width, height);
    mWidgetManager->SetCoordTransform(IntRect{0, 0, mWidth, mHeight}, IntRect{0, 0, width, height});
    ReservedHook51();
    return 0;
}

void ZestraAppBase::NoteDisplayRate() {
    int rate = Window().RefreshRate();
    if (rate > 0)
        mRefreshRate = rate;
    mDemo.RecordDisplay(mIsWindowed, mRefreshRate);
}

void ZestraAppBase::Redraw(const IntRect*) {
    if (!mActive)
        platform::Sleep(100); // an inactive application presents at most ten frames a second
    if (mInDraw || mShuttingDown || mScreenSaverIdle || !mWindow)
        return;
    if (Window().PresentCleared(mWindow)) {
        mPresentFailed = false;
        mLastReinitTime = 0;
    } else {
        mPresentFailed = true;
        uint32_t now = platform::GetTickCount();
        if ((mActive || (now - mLastReinitTime > 1000 && mActualWindowed)) && !mMinimized &&
            !Window().IsMinimized(mWindow)) {
            mLastReinitTime = now;
            if (InitDisplay() == 0) {
                RestoreImageSurfaces();
                mWidgetManager->InvalidateAll();
            }
        }
    }
}

void ZestraAppBase::ChangeScreenMode(bool windowed, bool want3D, bool force) {
    if (mAutoSwitchedToFullScreen)
        windowed = false;
    if (windowed == mIsWindowed && !force) {
        Set3DMode(want3D, true);
        return;
    }
    if (want3D != mDisplay3D)
        mDisplay3D = want3D;
    mIsWindowed = windowed;
    CreateMainWindow();
    if (mLinkPending) {
        Window().Show(mWindow, platform::SW_SHOWNOACTIVATE);
    } else {
        Window().Show(mWindow, platform::SW_SHOWNORMAL);
        Window().SetForeground(mWindow);
    }
}

void ZestraAppBase::ChangeScreenModeWindowed(bool windowed) {
    if (mDisplayCreated)
        ChangeScreenMode(windowed, mDisplay3D, false);
}

void ZestraAppBase::ReapplyScreenMode() { ChangeScreenMode(mIsWindowed, mDisplay3D, true); }

void ZestraAppBase::ToggleFullScreen() {
    ChangeScreenModeWindowed(!mIsWindowed);
    ClearKeyStates();
}

void ZestraAppBase::Set3DMode(bool want3D, bool reinitialise) {
    if (mDisplay3D == want3D)
        return;
    mDisplay3D = want3D;
    if (!reinitialise)
        return;
    if (InitDisplay() == 0) {
        RestoreImageSurfaces();
        mWidgetManager->InvalidateAll();
    }
}

void ZestraAppBase::SetDrawBufferInVideoMemory(bool flag) {
    if (flag == mDrawBufferInVideoMemory)
        return;
    mDrawBufferInVideoMemory = flag;
    mWidgetManager->InvalidateAll();
}

} // namespace Zestra
