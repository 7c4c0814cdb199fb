// Screen modes, display set-up and presenting, with the retries after a failed present.
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/WindowService.h"

namespace Zestra {

DisplayRequest ZestraAppBase::GetDisplayRequest() const {
    DisplayRequest r;
    r.width = mConfig.width;
    r.height = mConfig.height;
    r.colorDepth = mConfig.colorDepth;
    r.matchDesktopAspect = mConfig.matchDesktopAspect;
    r.wideScreenAdaptation = mConfig.wideScreenAdaptation;
    r.pageFlippingAllowed = mConfig.pageFlippingAllowed;
    r.want3D = mConfig.want3D;
    r.software3D = mConfig.software3D;
    r.test3DOnly = mConfig.test3DOnly;
    return r;
}

// Needed after each successful InitDisplay, which leaves the widget manager without a screen
// image.
void ZestraAppBase::HandOverScreenImage() {
    mWidgetManager->screenImage = mDisplay ? mDisplay->screenImage.get() : nullptr;
    // A new screen image holds nothing yet.
    mWidgetManager->InvalidateAll();
}

// Can be called again to rebuild an existing display; the DDInterface object is made once and then
// reused. Redraw and Set3DMode follow a successful call with RestoreImageSurfaces and
// HandOverScreenImage.
int ZestraAppBase::InitDisplay() {
    ReservedHook50();
    PurgeImageBits();
    if (!mDisplay) {
        mDisplay = std::make_unique<DDInterface>(this, &mImageRegistry->Lock(), this);
        mCursorDisplay = mDisplay.get();
    }
    // The old screen image goes with the set-up.
    mWidgetManager->screenImage = nullptr;
    // is3D carries the wish into Setup and the outcome back out, so display3D may differ
    // afterwards from what was asked.
    mDisplay->is3D = mScreen.display3D;
    int result = mDisplay->Setup(mWindow, mScreen.actualWindowed);
    mScreen.display3D = mDisplay->is3D;
    if (mDisplay->rateClamped)
        mLoop.smoothSteppingDisabled = true;
    // Comes before the result is tested, so the rate is noted for a failed set-up too.
    NoteDisplayRate();
    if (result != DDInterface::RESULT_OK)
        return result;
    const DDInterface& d = *mDisplay;
    // Centres the drawn area on the logical screen. An area wider than the screen starts at a
    // negative x: 800 logical and 1066 drawn give (800 - 1066) / 2 = -133.
    mWidgetManager->SetCoordTransform(IntRect((mConfig.width - d.drawWidth) / 2, (mConfig.height - d.drawHeight) / 2,
                                              d.drawWidth, d.drawHeight),
                                      d.destRect);
    ReservedHook51();
    return 0;
}

void ZestraAppBase::NoteDisplayRate() {
    if (mDisplay)
        mScreen.refreshRate = int(mDisplay->refreshRate);
    mDemo.RecordDisplay(mConfig.windowed, mScreen.refreshRate);
}

// Presents the picture and, when that fails, tries to set the display up again. The failed picture
// is not presented again here; that is left to a later call.
void ZestraAppBase::Redraw(const IntRect* rect) {
    // An inactive application presents at most ten frames a second; its first picture,
    // often drawn before the desktop has activated the new window, is shown at once.
    if (!mLife.active && mLoop.framesDrawn > 1)
        platform::Sleep(100);
    if (mLoop.inDraw || mLife.shuttingDown || mLife.screenSaverIdle || !mWindow)
        return;
    // Where the picture changed since the last present, when the widgets' painting knows.
    std::vector<IntRect> changed;
    // TakeChangedArea stands before the other tests, so it is called even when its answer goes
    // unused. The hint is withheld for a partial redraw or while the overlay is on.
    if (mWidgetManager && mWidgetManager->TakeChangedArea(changed) && mDisplay && !rect && !mTools.overlayOn)
        mDisplay->HintChanged(changed);
    bool presented = mDisplay && mDisplay->Redraw(rect);
    if (mDisplay)
        mScreen.display3D = mDisplay->is3D;
    if (presented) {
        mScreen.presentFailed = false;
        // With the time back at 0, the next failure need not wait out the pause after an earlier
        // retry.
        mScreen.lastReinitTime = 0;
        return;
    }
    mScreen.presentFailed = true;
    uint32_t now = platform::GetTickCount();
    // An active application retries at each failed present. An inactive one retries only in a
    // window and after more than a second: with the last try at 5000, a failure at 5900 returns
    // and one at 6001 goes on. A minimised one never retries.
    if (!(mLife.active || (now - mScreen.lastReinitTime > 1000 && mScreen.actualWindowed)) || mLife.minimized ||
        Window().IsMinimized(mWindow))
        return;
    mScreen.lastReinitTime = now;
    mWidgetManager->screenImage = nullptr;
    platform::WindowService& window = Window();
    const int fullWidth = window.WorkArea().Width(),
              fullHeight = window.WorkArea().Height() - window.FrameThickness().top;
    // Equal sizes count as not fitting. With a work area of 1280 by 760 and a top frame of 30, the
    // limit is 1280 by 730, so a 1024 by 768 screen goes full screen.
    if (mConfig.windowed && (mConfig.width >= fullWidth || mConfig.height >= fullHeight)) {
        // The logical screen does not fit a window on this desktop.
        if (!mScreen.fullScreenFallbackUsed) {
            // From now on ChangeScreenMode turns each request for a window into one for full
            // screen.
            mScreen.autoSwitchedToFullScreen = true;
            ChangeScreenModeWindowed(false);
        } else {
            ShowFatalPopup(GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
            Shutdown();
        }
        return;
    }
    int result = InitDisplay();
    if (mConfig.windowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        if (mLife.active) {
            mScreen.autoSwitchedToFullScreen = true;
            ChangeScreenModeWindowed(false);
        }
    } else if (result == DDInterface::RESULT_UNKNOWN) {
        // Set3DMode runs InitDisplay itself when 3D was on. If it was already off, the call does
        // nothing and the next failed present tries again.
        Set3DMode(false, true);
    } else if (result == DDInterface::RESULT_OK) {
        RestoreImageSurfaces();
        HandOverScreenImage();
        mWidgetManager->InvalidateAll();
    }
}

void ZestraAppBase::ChangeScreenMode(bool windowed, bool want3D, bool force) {
    if (mScreen.autoSwitchedToFullScreen)
        windowed = false;
    // With the window mode unchanged, the window is kept and at most the 3D state changes; force
    // skips this shortcut.
    if (windowed == mConfig.windowed && !force) {
        Set3DMode(want3D, true);
        return;
    }
    if (want3D != mScreen.display3D)
        mScreen.display3D = want3D;
    // Holds the wanted mode from here on, even while the new window is still waiting for the
    // buttons.
    mConfig.windowed = windowed;
    // A window made anew under a held button never hears its release (that goes to the
    // window that is gone, or to none), and the window system, which still takes the
    // button for down, drops the next press: the new window waits for the buttons.
    if (mWidgetManager->rawButtons) {
        mScreen.windowPending = true;
        return;
    }
    ShowWindowOfMode();
}

void ZestraAppBase::ShowWindowOfMode() {
    mScreen.windowPending = false;
    CreateMainWindow();
    // While a link is opening, the window is shown without being activated, so it does not take
    // the front from the browser.
    if (mLinks.pending) {
        Window().Show(mWindow, platform::SW_SHOWNOACTIVATE);
    } else {
        Window().Show(mWindow, platform::SW_SHOWNORMAL);
        Window().SetForeground(mWindow);
    }
}

// Completes a change that ChangeScreenMode put off. It has to be called repeatedly, since a call
// made while a button is still down leaves the change pending.
void ZestraAppBase::ApplyPendingScreenMode() {
    if (mScreen.windowPending && !mWidgetManager->rawButtons && !mLife.shuttingDown)
        ShowWindowOfMode();
}

void ZestraAppBase::ChangeScreenModeWindowed(bool windowed) {
    if (mDisplay)
        ChangeScreenMode(windowed, mScreen.display3D, false);
}

// Forces a new window although the mode stays the same.
void ZestraAppBase::ReapplyScreenMode() { ChangeScreenMode(mConfig.windowed, mScreen.display3D, true); }

void ZestraAppBase::ToggleFullScreen() {
    // After an automatic switch this changes nothing: the request for a window is turned back into
    // full screen, which is already the mode.
    ChangeScreenModeWindowed(!mConfig.windowed);
    ClearKeyStates();
}

// Without reinitialise only the wish is stored, for a later InitDisplay to use.
void ZestraAppBase::Set3DMode(bool want3D, bool reinitialise) {
    if (mScreen.display3D == want3D)
        return;
    mScreen.display3D = want3D;
    if (mDisplay)
        mDisplay->is3D = want3D;
    if (!reinitialise)
        return;
    int result = InitDisplay();
    if (result != 0) {
        // The inner call passes false and so cannot enter this branch again, which keeps the
        // recursion one level deep. A failure without 3D ends the program.
        if (want3D) {
            Set3DMode(false, true);
            return;
        }
        ShowFatalPopup(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                       DDInterface::GetResultName(result) + " " + mDisplay->errorText);
        ExitProgram(1);
    }
    RestoreImageSurfaces();
    HandOverScreenImage();
    mWidgetManager->InvalidateAll();
}

void ZestraAppBase::SetDrawBufferInVideoMemory(bool flag) {
    if (flag == mScreen.drawBufferInVideoMemory)
        return;
    mScreen.drawBufferInVideoMemory = flag;
    if (mDisplay) {
        // The recreated image replaces the one the widget manager points to, so it must be handed
        // over at once.
        mDisplay->RecreateScreenImage(flag);
        HandOverScreenImage();
    }
    mWidgetManager->InvalidateAll();
}

} // namespace Zestra
