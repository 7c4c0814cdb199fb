#pragma once
// Message boxes with the Windows flag and answer values. The real service shows SDL's
// box; the headless one (tests, or no display) logs the box and answers with its default.
#include <string>
#include <vector>

namespace platform {

enum : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Caption and text in Windows-1252; returns one of the ID values.
    virtual int Show(const std::string& caption, const std::string& text, unsigned flags) = 0;
    // Caption and text in UTF-8, for wide text. A service that shows only narrow text
    // gets '?' for characters Windows-1252 lacks.
    virtual int ShowUtf8(const std::string& caption, const std::string& text, unsigned flags);
};

// The answer a box gives when nobody clicks: its default button.
int DefaultAnswer(unsigned flags);

class HeadlessMessageBoxes : public MessageBoxService {
public:
    struct Shown {
        std::string caption, text; // Windows-1252
        unsigned flags;
        std::string captionUtf8, textUtf8;
    };
    int Show(const std::string& caption, const std::string& text, unsigned flags) override;
    int ShowUtf8(const std::string& caption, const std::string& text, unsigned flags) override;
    std::vector<Shown> shown;
};

class SdlMessageBoxes : public MessageBoxService {
public:
    int Show(const std::string& caption, const std::string& text, unsigned flags) override;
    int ShowUtf8(const std::string& caption, const std::string& text, unsigned flags) override;
};

// nullptr installs the logging headless service. The caller keeps ownership.
void SetMessageBoxService(MessageBoxService* service);
int MessageBox(const std::string& caption, const std::string& text, unsigned flags);
int MessageBoxUtf8(const std::string& caption, const std::string& text, unsigned flags);

} // namespace platform
