// The application object's popups, dialogs, web links, version and diagnostic texts,
// and the single-instance rule.
#include "framework/Utilities.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/LinkLauncher.h"
#include "platform/MessageBox.h"
#include "platform/TextEncoding.h"
#include "platform/WindowService.h"

#include <atomic>
#include <cstdio>
#include <ctime>

namespace Zestra {

namespace {
// "ScrError.txt" is started afresh by the first error of the process.
std::atomic<bool> g_firstScreenSaverError{true};

// Wide text for the narrow screen-saver log: characters without a narrow form show as
// '?' rather than emptying the whole text.
std::string BoxText(const std::u16string& text) { return platform::Utf8ToCp1252(platform::Utf16ToUtf8(text)); }
} // namespace

// Sets nothing but a flag, and only when full screen with a display already created. Each call
// needs a matching LeavePopupMode once the box has closed, or the flag stays set.
void ZestraAppBase::EnterPopupMode() {
    // A full-screen display would flip to the system surface here so the box can be seen.
    if (!mScreen.actualWindowed && mScreen.displayCreated)
        mLife.systemSurfaceShown = true;
}

// Besides clearing the flag, this brings the input and timing state up to date. While the box was
// open, key and button releases may have gone to it, and the time spent waiting must not count as
// frame time.
void ZestraAppBase::LeavePopupMode() {
    if (!mScreen.actualWindowed)
        mLife.systemSurfaceShown = false;
    ResetFrameTiming();
    ClearKeyStates();
    WidgetManager* wm = mWidgetManager.get();
    // A widget still held down would wait for a release that may never reach it, so the release is
    // made here. The call takes the old widget and buttons, which is why both fields are cleared
    // only afterwards. The manager may be absent when a box is shown.
    if (wm && wm->heldButtons && wm->pressed) {
        wm->ReleaseHeldButtons(wm->pressed, wm->heldButtons);
        wm->heldButtons = 0;
        wm->pressed = nullptr;
        if (mWindowService)
            mWindowService->ReleaseCapture();
    }
}

// In screen-saver mode no box opens and the answer is IDOK whatever the type, so a caller offering
// other buttons must be able to live with that answer.
int ZestraAppBase::ShowMessageBoxWide(const std::u16string& text, const std::u16string& caption, unsigned type) {
    if (mOptions.screenSaverMode) {
        LogScreenSaverError(BoxText(text));
        return platform::IDOK;
    }
    // The box shows every character: the service takes UTF-8.
    EnterPopupMode();
    // The platform call takes the caption first, the reverse of this method's own order. Both are
    // strings, so a swap would still compile.
    int result = platform::MessageBoxUtf8(platform::Utf16ToUtf8(caption), platform::Utf16ToUtf8(text), type);
    LeavePopupMode();
    return result;
}

// The narrow twin of ShowMessageBoxWide: the same steps, with the text handed on unconverted.
int ZestraAppBase::ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
    if (mOptions.screenSaverMode) {
        LogScreenSaverError(text);
        return platform::IDOK;
    }
    EnterPopupMode();
    int result = platform::MessageBox(caption, text, type);
    LeavePopupMode();
    return result;
}

// Only shows the text; ending the program is left to the caller, as Set3DMode does with
// ExitProgram. During shutdown no box opens, but popup mode is still entered and left, so the
// timing and input reset happens either way.
void ZestraAppBase::ShowFatalPopupWide(const std::u16string& text) {
    if (mOptions.screenSaverMode) {
        LogScreenSaverError(BoxText(text));
        return;
    }
    EnterPopupMode();
    // GetString gives narrow text while this box takes UTF-8, hence the conversion of the caption
    // alone from code page 1252.
    if (!mLife.shuttingDown)
        platform::MessageBoxUtf8(platform::Cp1252ToUtf8(GetString("FATAL_ERROR", "FATAL ERROR")),
                                 platform::Utf16ToUtf8(text), platform::MB_ICONERROR);
    LeavePopupMode();
}

void ZestraAppBase::ShowFatalPopup(const std::string& text) {
    if (mOptions.screenSaverMode) {
        LogScreenSaverError(text);
        return;
    }
    EnterPopupMode();
    if (!mLife.shuttingDown)
        platform::MessageBox(GetString("FATAL_ERROR", "FATAL ERROR"), text, platform::MB_ICONERROR);
    LeavePopupMode();
}

// The caller owns told and keeps one flag for each kind of failure. Each failure is printed, but
// only the first is shown: SaveRegistrySettings makes seven writes, and a store that refuses them
// all would otherwise open seven boxes.
void ZestraAppBase::ReportSaveFailure(bool& told, const std::string& text) {
    WarningPrintf("%s\n", text.c_str());
    if (told)
        return;
    // Set before the box opens, so another failure that arrives while it is showing is only
    // printed.
    told = true;
    const std::string caption = GetString("NOT_SAVED", "Not saved");
    const unsigned type = platform::MB_OK | platform::MB_ICONWARNING;
    // ShowMessageBox checks for screen-saver mode itself, so the next branch matters only once the
    // widget manager is gone.
    if (mWidgetManager)
        ShowMessageBox(text, caption, type);
    else if (mOptions.screenSaverMode)
        LogScreenSaverError(text);
    else // the application is being taken down (a recording is written last): a box alone
        platform::MessageBox(caption, text, type);
}

void ZestraAppBase::LogScreenSaverError(const std::string& text) {
    // The exchange reads the flag and clears it in one step, so even with several threads just one
    // call gets "w" and empties the file; later calls append.
    FILE* f = platform::OpenFile("ScrError.txt", g_firstScreenSaverError.exchange(false) ? "w" : "a+");
    if (!f)
        return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    std::fprintf(f, "%s %s %u\n", text.c_str(), clock, platform::GetTickCount());
    std::fclose(f);
}

// ---- dialogs ----

Dialog* ZestraAppBase::NewDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                 const std::string& footer, int buttonMode) {
    Dialog* dialog = new Dialog(id, modal, header, lines, footer, buttonMode);
    dialog->listener = this;
    return dialog;
}

// The caller gets a borrowed pointer: mDialogMap owns the dialog, and it is gone once its id is
// removed or shown again.
Dialog* ZestraAppBase::ShowDialogById(int id, bool modal, const std::string& header, const std::string& lines,
                                      const std::string& footer, int buttonMode) {
    RemoveDialogById(id);
    Dialog* dialog = NewDialog(id, modal, header, lines, footer, buttonMode);
    InsertDialogWithId(id, dialog);
    return dialog;
}

Dialog* ZestraAppBase::FindDialog(int id) {
    auto it = mDialogMap.find(id);
    return it == mDialogMap.end() ? nullptr : it->second.get();
}

void ZestraAppBase::InsertDialog(Dialog* dialog) { InsertDialogWithId(dialog->id, dialog); }

// Takes ownership of the dialog. It must not be the one already stored under this id, since that
// one is queued for deletion first. The key may differ from dialog->id, but RemoveDialogObject
// searches by dialog->id.
void ZestraAppBase::InsertDialogWithId(int id, Dialog* dialog) {
    RemoveDialogById(id);
    // A width of 0 marks a dialog nobody has sized. On an 800 by 600 screen it becomes 400 wide,
    // at x 200 and y 120, with the height it asks for at that width.
    if (dialog->width == 0) {
        int width = mConfig.width / 2;
        int height = dialog->GetPreferredHeight(width);
        dialog->Resize((mConfig.width - width) / 2, mConfig.height / 5, width, height);
    }
    mDialogMap[id].reset(dialog);
    mDialogList.push_back(dialog);
    mWidgetManager->AttachChild(dialog);
    if (dialog->IsModal()) {
        mWidgetManager->PushModal(dialog, mWidgetManager->defaultBelowModalChange);
        OnModalOpened();
    }
}

void ZestraAppBase::RemoveDialogObject(Dialog* dialog) { RemoveDialogById(dialog->id); }

bool ZestraAppBase::RemoveDialogById(int id) { return RemoveDialogEx(id, true, true); }

// With destroy false the dialog passes to the caller, who must already hold its pointer, for
// instance from FindDialog, because only a bool comes back. Destroying implies detaching, whatever
// detach says.
bool ZestraAppBase::RemoveDialogEx(int id, bool detach, bool destroy) {
    auto it = mDialogMap.find(id);
    if (it == mDialogMap.end())
        return false;
    // Out of the map's hands: deleted after the step when destroyed, else the caller's.
    Dialog* dialog = it->second.release();
    // A dialog removed without an answer gets result 0, so it no longer reads as undecided.
    if (dialog->result == Dialog::kNoResult)
        dialog->result = 0;
    for (auto l = mDialogList.begin(); l != mDialogList.end(); ++l) {
        if (*l == dialog) {
            mDialogList.erase(l);
            break;
        }
    }
    // The entry's pointer was released above, so erasing it deletes nothing.
    mDialogMap.erase(it);
    if (detach || destroy)
        mWidgetManager->DetachChild(dialog);
    // The reverse of insertion: there the dialog is pushed and then OnModalOpened runs, here
    // OnModalClosed runs before the pop.
    if (dialog->IsModal()) {
        OnModalClosed();
        mWidgetManager->PopModal(dialog);
    }
    if (destroy)
        QueueWidgetDelete(dialog);
    return true;
}

int ZestraAppBase::DialogCount() { return int(mDialogMap.size()); }

// ---- links ----

bool ZestraAppBase::OpenLink(const std::string& address, bool quitAfter) {
    // Asking again for an address still pending counts as success without a second launch, and the
    // quitAfter of the first request stands.
    if (mLinks.pending && mLinks.address == address)
        return true;
    // The request is noted before the launch, so OnLinkOpened or OnLinkOpenFailed finds it
    // complete even if called during OpenWebLink.
    mLinks.quitAfter = quitAfter;
    mLinks.pending = true;
    mLinks.address = address;
    mLinks.openTime = platform::GetTickCount();
    if (platform::OpenWebLink(address))
        return true;
    OnLinkOpenFailed(address);
    return false;
}

void ZestraAppBase::OnLinkOpened(const std::string&) {
    mLinks.pending = false;
    if (mLinks.quitAfter)
        Shutdown();
}

// Clearing pending lets the same address be tried again. quitAfter is not acted on, so a failed
// link leaves the application running.
void ZestraAppBase::OnLinkOpenFailed(const std::string&) { mLinks.pending = false; }

// ---- version and diagnostics ----

std::string ZestraAppBase::QueryProductVersion(const std::string&) {
    // Programs here carry no version resource; the game sets its version itself.
    return std::string();
}

std::string ZestraAppBase::GetDiagnosticText() {
    // Whole seconds since loading: 3725 seconds are printed below as 01:02:05.
    uint32_t seconds = (platform::GetTickCount() - mLife.loadTime) / 1000;
    std::string text = "Product: " + mConfig.productName + "\r\n" + "Version: " + mConfig.productVersion + "\r\n";
    text += "Time Loaded: " + StrFormat("%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                                        int(seconds % 60));
    text += "\r\nFullscreen: ";
    text += mConfig.windowed ? "No" : "Yes";
    text += "\r\nPrimary ThreadId: " + StrFormat("%X", unsigned(mLife.primaryThreadId.load())) + "\r\n";
    return text;
}

// ---- single instance ----

void ZestraAppBase::OnAlreadyRunning() {
    if (!mConfig.enforceSingleInstance)
        return;
    // With no notify message registered nothing is sent, and the text below says that the running
    // copy could not be told.
    const bool told = mLife.notifyMessage != 0 && platform::InstanceLock::Notify(mConfig.productName);
    // Said on the terminal: the start ends without a window of its own.
    const platform::InstanceLock::Holder holder = platform::InstanceLock::ReadHolder(mConfig.productName);
    std::string copy = holder.processId > 0 ? "process " + std::to_string(holder.processId) : "another process";
    if (!holder.note.empty())
        copy += ", data folder " + holder.note;
    platform::OutputWarning(mConfig.title + " is already running for this user (" + copy + "). " +
                            (told ? "It was brought to the front" : "It could not be told to come to the front") +
                            "; this start ends.\n");
    ExitProgram(0);
}

void ZestraAppBase::OnNotifyMessage(platform::WPARAM wParam, platform::LPARAM) {
    if (wParam != 0 || !mWindow)
        return;
    // Only a minimised window is restored, so one that is already visible keeps its state.
    if (Window().IsMinimized(mWindow))
        Window().Show(mWindow, platform::SW_RESTORE);
    Window().SetForeground(mWindow);
}

} // namespace Zestra
