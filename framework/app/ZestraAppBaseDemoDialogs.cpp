// The two playback dialogs: the list of markers still ahead ("l") and the remaining time
// to jump to ("j"). They are modal framework dialogs that take the live keyboard and
// mouse while the playback holds; their choice becomes the jump target.
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/fonts/Font.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/SettingsStore.h"

namespace Zestra {

using namespace platform;

namespace {

constexpr int kDemoDialogId = 0x7D30;
constexpr int kListId = 100, kEditId = 100;
constexpr size_t kMaxJumpText = 500;
const char kJumpTimeValue[] = "DemoJumpTime";

// A framework dialog with one inner widget (the list or the edit box) that moves with it.
class DemoToolDialog : public Dialog, public DialogListener, public ListListener, public EditListener {
public:
    DemoToolDialog(ZestraAppBase& app, const std::string& caption, bool jumpBox)
        : Dialog(kDemoDialogId, true, caption, "", "", jumpBox ? kOkCancel : kFooterButton), app_(app) {
        listener = this;
        if (jumpBox) {
            yesButton->label = "Ok";
            noButton->label = "Cancel";
            edit_ = new EditWidget(this);
            edit_->id = kEditId;
            edit_->maxCharacters = int(kMaxJumpText);
            inner_ = edit_;
        } else {
            footer = "Close";
            yesButton->label = footer;
            list_ = new ListWidget();
            list_->id = kListId;
            list_->listener = this;
            inner_ = list_;
        }
    }
    ~DemoToolDialog() override { delete inner_; }

    ListWidget* List() { return list_; }
    EditWidget* Edit() { return edit_; }

    // The inner widget fills the room between the header and the buttons.
    void Place(int px, int py, int w, int innerHeight) {
        EnsureFonts();
        if (list_)
            list_->font = linesFont;
        int top = contentTop + headerFont->GetHeight() + spaceAfterHeader;
        Resize(px, py, w, top + innerHeight + 8 + buttonHeight + contentBottom);
        inner_->SetBoundsXYWH(float(px + contentLeft), float(py + top), w - contentLeft - contentRight, innerHeight);
    }
    void SetPosition(float nx, float ny) override {
        float dx = nx - x, dy = ny - y;
        Dialog::SetPosition(nx, ny);
        inner_->SetPosition(inner_->x + dx, inner_->y + dy);
    }
    void OnAttachedToManager(WidgetManager* m) override {
        Dialog::OnAttachedToManager(m);
        m->AttachChild(inner_);
        if (edit_)
            m->FocusChild(edit_);
    }
    void OnDetachedFromManager(WidgetManager* m) override {
        Dialog::OnDetachedFromManager(m);
        m->DetachChild(inner_);
    }
    void OnRestacked() override {
        Dialog::OnRestacked();
        if (manager)
            manager->PlaceChildInFront(inner_, this);
    }

    void OnDialogButtonReleased(int, int button) override {
        if (edit_ && button == kButtonYes)
            Accept(edit_->text);
        else
            app_.EndDemoDialog();
    }
    void OnListClicked(int, int line, int clicks) override {
        if (line < 0 || size_t(line) >= updates.size())
            return;
        list_->SetSelect(line);
        if (clicks != 2)
            return;
        if (updates[size_t(line)] > app_.UpdateCount())
            app_.JumpTo(updates[size_t(line)]);
        app_.EndDemoDialog();
    }
    void OnEditSubmitted(int, const std::string& text) override { Accept(text); }

    std::vector<int> updates; // the list's lines' marker updates

private:
    void Accept(const std::string& text) {
        std::string typed = text.substr(0, kMaxJumpText);
        app_.StoreDemoJumpTime(typed);
        app_.JumpToRemainingTime(typed);
        app_.EndDemoDialog();
    }

    ZestraAppBase& app_;
    Widget* inner_ = nullptr; // owned
    ListWidget* list_ = nullptr;
    EditWidget* edit_ = nullptr;
};

} // namespace

void ZestraAppBase::ShowMarkerListDialog() {
    if (mDemoDialog)
        return;
    auto* dialog = new DemoToolDialog(*this, "Marker List", false);
    for (const auto& line : UpcomingDemoMarkers()) {
        dialog->List()->AddLine(line.first, false);
        dialog->updates.push_back(line.second);
    }
    dialog->Place(10, 10, std::max(200, std::min(mConfig.width - 20, 400)),
                  std::max(60, std::min(mConfig.height - 160, 300)));
    OpenDemoDialog(dialog);
}

void ZestraAppBase::ShowJumpToTimeDialog() {
    if (mDemoDialog)
        return;
    auto* dialog = new DemoToolDialog(*this, "Jump To Time", true);
    dialog->Place(10, 10, std::max(200, std::min(mConfig.width - 20, 400)), 24);
    // The last time typed, all selected so typing replaces it.
    std::string last;
    if (mSettings && !mConfig.regKey.empty()) {
        uint32_t type = 0;
        std::string bytes;
        if (mSettings->QueryValue("SOFTWARE\\" + mConfig.regKey, kJumpTimeValue, type, bytes) && bytes.size() <= 1000) {
            last = bytes.substr(0, bytes.find('\0'));
            dialog->Edit()->SetText(last, true);
        }
    }
    OpenDemoDialog(dialog);
}

void ZestraAppBase::StoreDemoJumpTime(const std::string& text) {
    // Straight to the store: the dialog is no part of the recording a playback replays.
    if (!mSettings || mConfig.regKey.empty())
        return;
    std::string key = "SOFTWARE\\" + mConfig.regKey;
    if (mSettings->KeyExists(key) || mSettings->CreateKey(key))
        mSettings->SetValue(key, kJumpTimeValue, REG_SZ, text + std::string(1, '\0'));
}

void ZestraAppBase::OpenDemoDialog(Dialog* dialog) {
    mDemoDialog = dialog;
    InsertDialogWithId(dialog->id, dialog);
    mPausedBeforeDemoDialog = mLoop.paused;
    mLoop.paused = 1;
}

void ZestraAppBase::EndDemoDialog() {
    if (!mDemoDialog)
        return;
    Dialog* dialog = mDemoDialog;
    mDemoDialog = nullptr;
    RemoveDialogObject(dialog);
    mLoop.paused = mPausedBeforeDemoDialog;
    ResetFrameTiming();
}

bool ZestraAppBase::RouteToDemoDialog(const WindowMessage& msg) {
    if (!mDemoDialog)
        return false;
    WidgetManager& wm = *mWidgetManager;
    int x = int(int16_t(msg.lParam & 0xFFFF)), y = int(int16_t((msg.lParam >> 16) & 0xFFFF));
    wm.WindowToAppCoords(x, y);
    switch (msg.message) {
    case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE)
            EndDemoDialog(); // either dialog, whatever has the focus
        else
            wm.OnKeyPressed(int(msg.wParam));
        break;
    case WM_KEYUP:
        wm.OnKeyReleased(int(msg.wParam));
        break;
    case WM_CHAR:
        wm.OnCharTyped(char(msg.wParam & 0xFF));
        break;
    case WM_MOUSEMOVE:
        wm.OnPointerMoved(x, y);
        break;
    case WM_LBUTTONDOWN:
        wm.OnPointerMoved(x, y);
        wm.OnPointerDown(x, y, 1);
        break;
    case WM_LBUTTONDBLCLK:
        wm.OnPointerMoved(x, y);
        wm.OnPointerDown(x, y, 2);
        break;
    case WM_LBUTTONUP:
        wm.OnPointerUp(x, y, 1);
        break;
    case WM_CLOSE:
        // The window closes (Alt+F4, a quit signal): the dialog goes, and so does the program.
        EndDemoDialog();
        return false;
    default:
        return false; // the rest (timers, activation) goes its usual way
    }
    return true;
}

} // namespace Zestra
