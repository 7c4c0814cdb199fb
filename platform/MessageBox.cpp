#include "platform/MessageBox.h"

#include "platform/DebugOutput.h"
#include "platform/QuitSignals.h"
#include "platform/TextEncoding.h"

#include <SDL.h>
#include <atomic>

namespace platform {

namespace {

HeadlessMessageBoxes g_logging;
std::atomic<MessageBoxService*> g_service{&g_logging};

// The buttons of a box type, left to right, as answers.
std::vector<int> ButtonsOf(unsigned flags) {
    switch (flags & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

const char* ButtonText(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    default: return "No";
    }
}

} // namespace

int DefaultAnswer(unsigned flags) {
    std::vector<int> buttons = ButtonsOf(flags);
    size_t index = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    return buttons[index < buttons.size() ? index : 0];
}

int MessageBoxService::ShowUtf8(const std::string& caption, const std::string& text, unsigned flags) {
    return Show(Utf8ToCp1252(caption), Utf8ToCp1252(text), flags);
}

int HeadlessMessageBoxes::Show(const std::string& caption, const std::string& text, unsigned flags) {
    return ShowUtf8(Cp1252ToUtf8(caption), Cp1252ToUtf8(text), flags);
}

int HeadlessMessageBoxes::ShowUtf8(const std::string& caption, const std::string& text, unsigned flags) {
    std::string narrowCaption = Utf8ToCp1252(caption), narrowText = Utf8ToCp1252(text);
    shown.push_back({narrowCaption, narrowText, flags, caption, text});
    OutputWarning("[message box] " + narrowCaption + ": " + narrowText + "\n");
    return DefaultAnswer(flags);
}

int SdlMessageBoxes::Show(const std::string& caption, const std::string& text, unsigned flags) {
    return ShowUtf8(Cp1252ToUtf8(caption), Cp1252ToUtf8(text), flags);
}

int SdlMessageBoxes::ShowUtf8(const std::string& caption, const std::string& text, unsigned flags) {
    std::vector<int> ids = ButtonsOf(flags);
    int def = DefaultAnswer(flags);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int id : ids) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = id;
        b.text = ButtonText(id);
        if (id == def)
            b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (id == IDCANCEL || (id == IDNO && ids.size() == 2) || ids.size() == 1)
            b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(b);
    }
    SDL_MessageBoxData data{};
    unsigned icon = flags & 0xF0;
    data.flags = icon == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR
               : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = int(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    int failed = 1;
    // A quit asked for already comes with the loop's next step: no box to hold it up.
    // While the box waits for its click the loop cannot take one: a quit signal then ends
    // the program at once, with the box (SDL shows it from a process of its own).
    if (!PendingQuitSignal()) {
        ScopedSignalInterrupt quit(ScopedSignalInterrupt::kWithNewChildren);
        failed = SDL_ShowMessageBox(&data, &pressed);
    }
    if (failed != 0 || pressed < 0) {
        // No display to show it on: log it and take the default.
        OutputWarning("[message box] " + Utf8ToCp1252(caption) + ": " + Utf8ToCp1252(text) + "\n");
        return def;
    }
    return pressed;
}

void SetMessageBoxService(MessageBoxService* service) { g_service = service ? service : &g_logging; }

int MessageBox(const std::string& caption, const std::string& text, unsigned flags) {
    return g_service.load()->Show(caption, text, flags);
}

int MessageBoxUtf8(const std::string& caption, const std::string& text, unsigned flags) {
    return g_service.load()->ShowUtf8(caption, text, flags);
}

} // namespace platform
