#pragma once
// A dialog's button: the plain button, or a nine-slice picture (whole, or cells of a
// sheet for its states) whose contents shift while it is pressed.
#include "framework/widgets/ButtonWidget.h"

namespace Zestra {

class DialogButton : public ButtonWidget {
public:
    DialogButton(int id, ButtonListener* listener);

    void Paint(Graphics& graphics) override;

    Image* componentImage = nullptr; // not owned
    int downOffsetX = 1, downOffsetY = 1;
    int labelOffsetX = 0, labelOffsetY = 0;
};

} // namespace Zestra
