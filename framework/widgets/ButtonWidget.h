#pragma once
// A push button drawn from images (one per state, or cells of one sheet) or as a
// bevelled box with a label, with an optional fade of the over image. A click is a
// release over the button; everything it sees goes to its listener.
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Zestra {

class ButtonWidget : public Widget {
public:
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Tick() override;
    void Paint(Graphics& graphics) override;
    void SetInactive(bool inactive) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnPointerMove(int x, int y) override;
    void OnPointerDownButton(int x, int y, int button, int clicks) override;
    void OnPointerUpButton(int x, int y, int button, int clicks) override;

    // The rect's part of the button image when rect has a width, else the whole image.
    virtual void DrawButtonImage(Graphics& graphics, Image* image, const IntRect& rect, int x, int y);
    // Keeps a copy of the font.
    virtual void SetFont(const Font& font);
    virtual bool IsButtonDown() const;

    int id;
    std::string label;
    int labelJustification = 0; // 0 centred, 1 right, other left
    Font* font = nullptr;       // owned
    Image* buttonImage = nullptr, *overImage = nullptr, *downImage = nullptr, *disabledImage = nullptr; // not owned
    IntRect normalRect, overRect, downRect, disabledRect; // cells of the button image; width 0: the state's image
    bool inverted = false;
    bool paintNothing = false;
    bool noFrame = false;
    ButtonListener* listener; // not owned
    double overAlpha = 0;
    double fadeOutStep = 0; // per update after the pointer left; 0: no fade
    double fadeInStep = 0;  // per update while the pointer is over it; 0: no fade

protected:
    // The label font, made on first use when there is a label.
    Font* LabelFont(int pointSize, int charset);
    bool HasOverState() const { return overImage || overRect.width != 0; }

private:
    bool RepaintsOnHover() const;
};

} // namespace Zestra
