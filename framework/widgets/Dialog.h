#pragma once
// The framework's message dialog as the application object creates, sizes, inserts and
// removes it: an id, a modal flag, header, body and footer texts, a button mode and a
// result that stays -1 while it is open. Its buttons report to a dialog listener.
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Zestra {

class DialogListener {
public:
    virtual ~DialogListener() = default;
    virtual void OnDialogButtonPressed(int, int) {}
    virtual void OnDialogButtonReleased(int, int) {}
};

class Dialog : public Widget, public ButtonListener {
public:
    enum { kButtonYes = 1000, kButtonNo = 1001 };

    Dialog(int id, bool modal, const std::string& header, const std::string& lines, const std::string& footer,
           int buttonMode);

    int GetPreferredHeight(int width) const;
    void Resize(int x, int y, int width, int height) { SetBoundsXYWH(float(x), float(y), width, height); }
    bool IsModal() const { return modal_; }

    // Button 1000 or 1001 pressed / released: the result becomes the button, the listener hears it.
    void OnButtonPressedSimple(int id) override;
    void OnButtonReleased(int id) override;

    int id;
    int result = -1;
    int buttonMode;
    std::string header, lines, footer;
    DialogListener* listener = nullptr;
    int marginLeft = 24, marginTop = 24, marginRight = 24, marginBottom = 24;
    int spacingAfterHeader = 10, spacingBeforeButtons = 8;

private:
    bool modal_;
};

} // namespace Zestra
