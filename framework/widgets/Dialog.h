#pragma once
// The framework's message box: a draggable panel with a header line, word-wrapped body
// lines, an optional footer line and up to two buttons, reporting presses to a dialog
// listener (the application) and able to run the application's loop until a button
// is chosen. The application creates, sizes, inserts and removes it.
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <memory>
#include <string>

namespace Zestra {

class DialogButton;

class DialogListener {
public:
    virtual ~DialogListener() = default;
    virtual void OnDialogButtonPressed(int, int) {}
    virtual void OnDialogButtonReleased(int, int) {}
};

class Dialog : public Widget, public ButtonListener {
public:
    enum { kButtonYes = 1000, kButtonNo = 1001 };
    // The result while no button was chosen.
    enum : int { kNoResult = 2147483647 };
    // Button modes: YES and NO, OK and CANCEL, the footer as the one button; others have none.
    enum : int { kYesNo = 1, kOkCancel = 2, kFooterButton = 3 };

    Dialog(int id, bool modal, const std::string& header, const std::string& lines, const std::string& footer,
           int buttonMode);
    ~Dialog() override;

    virtual void SetButtonFont(const Font& font);
    virtual void SetHeaderFont(const Font& font);
    virtual void SetLinesFont(const Font& font);
    virtual int GetPreferredHeight(int width);
    virtual void Resize(int x, int y, int width, int height);
    virtual bool IsModal() const { return modal; }
    // Runs the application's loop until a button is chosen, the dialog is detached or the
    // application shuts down; kNoResult when no button was chosen.
    virtual int WaitForResult(bool autoRemove);

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnRestacked() override;
    void SetColorAt(int index, const Color& color) override;
    // The buttons move along: they are widgets of their own.
    void SetPosition(float x, float y) override;
    void Paint(Graphics& graphics) override;
    void OnPointerDownButton(int x, int y, int button, int clicks) override;
    void OnPointerUpButton(int x, int y, int button, int clicks) override;
    void OnPointerDrag(int x, int y) override;

    // Buttons 1000 and 1001 pressed / released: the listener hears them; a release is the result.
    void OnButtonPressedSimple(int id) override;
    void OnButtonReleased(int id) override;

    DialogListener* listener = nullptr; // not owned; the application sets itself
    Image* componentImage = nullptr;     // not owned; null: the built-in look
    DialogButton* yesButton = nullptr;   // owned
    DialogButton* noButton = nullptr;    // owned
    std::string header, footer, lines;
    int buttonMode;
    Font* headerFont = nullptr; // owned; made on first use
    Font* linesFont = nullptr;  // owned; made on first use
    int linesJustification = 0;
    int lineSpacingAdjust = 0;
    int buttonHeight = 24;
    int backgroundLeft = 0, backgroundTop = 0, backgroundRight = 0, backgroundBottom = 0;
    int contentLeft = 24, contentTop = 24, contentRight = 24, contentBottom = 24;
    int spaceAfterHeader = 10;
    bool dragging = false;
    int dragOffsetX = 0, dragOffsetY = 0;
    int id;
    bool modal;
    int result = kNoResult;
    int buttonSpacing = 8;
    int buttonSideMargin = 0;

protected:
    void EnsureFonts();

private:
    // Set by the destructor; a running WaitForResult holds its own reference.
    std::shared_ptr<bool> destroyed_ = std::make_shared<bool>(false);
};

} // namespace Zestra
