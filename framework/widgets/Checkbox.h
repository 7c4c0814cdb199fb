#pragma once
// A toggle drawn from a checked and an unchecked image (or two cells of one image), or
// as a plain box with a cross. Every press flips it.
#include "framework/widgets/Widget.h"

namespace Zestra {

class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;
    virtual void OnCheckChanged(int, bool) {}
};

class Checkbox : public Widget {
public:
    explicit Checkbox(CheckboxListener* listener);

    void Paint(Graphics& graphics) override;
    void OnPointerDownButton(int x, int y, int button, int clicks) override;

    virtual void SetChecked(bool checked, bool notify);
    virtual bool IsChecked() const { return checked; }

    CheckboxListener* listener; // not owned
    int id = 1;
    bool checked = false;
    Image* uncheckedImage = nullptr, *checkedImage = nullptr; // not owned
    IntRect checkedRect, uncheckedRect;                       // cells of the unchecked image
    Color outlineColor{255, 255, 255, 255};
    Color innerColor{80, 80, 80, 255};
    Color crossColor{255, 255, 0, 255};
};

} // namespace Zestra
