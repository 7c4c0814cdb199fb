#pragma once
// The receiver of button events; every default does nothing except that a press is
// also reported by id alone.
namespace Zestra {

class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    virtual void OnButtonPressed(int id, int clicks) {
        (void)clicks;
        OnButtonPressedSimple(id);
    }
    virtual void OnButtonPressedSimple(int) {}
    virtual void OnButtonReleased(int) {}
    virtual void OnButtonHeld(int) {}
    virtual void OnButtonHoverStart(int) {}
    virtual void OnButtonHoverEnd(int) {}
    virtual void OnButtonHoverMove(int, int, int) {}
};

} // namespace Zestra
