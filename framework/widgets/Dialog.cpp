#include "framework/widgets/Dialog.h"

namespace Zestra {

Dialog::Dialog(int dialogId, bool modal, const std::string& headerText, const std::string& linesText,
               const std::string& footerText, int mode)
    : id(dialogId), buttonMode(mode), header(headerText), lines(linesText), footer(footerText), modal_(modal) {
    overlayLevel = 1; // overlays queued below a dialog paint before it
}

int Dialog::GetPreferredHeight(int) const {
    // Until text can be measured: margins, one line each for header, body and footer,
    // and a button row.
    const int kLine = 16, kButtons = 24;
    int h = marginTop + marginBottom + kLine;
    if (!header.empty())
        h += kLine + spacingAfterHeader;
    if (!footer.empty())
        h += kLine;
    if (buttonMode != 0)
        h += spacingBeforeButtons + kButtons;
    return h;
}

void Dialog::OnButtonPressedSimple(int button) {
    if ((button == kButtonYes || button == kButtonNo) && listener)
        listener->OnDialogButtonPressed(id, button);
}

void Dialog::OnButtonReleased(int button) {
    if (button != kButtonYes && button != kButtonNo)
        return;
    result = button;
    if (listener)
        listener->OnDialogButtonReleased(id, button);
}

} // namespace Zestra
