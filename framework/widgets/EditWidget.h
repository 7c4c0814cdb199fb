#pragma once
// A single-line text box: a byte string (Windows-1252, or the language's code page) with
// a cursor, a selection, horizontal scrolling, clipboard cut, copy and paste, one level
// of undo, an optional mask, limits on length and drawn width and a blinking caret.
// Every key, character and resulting text passes the listener, which may refuse it.
#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Zestra {

class EditListener {
public:
    virtual ~EditListener() = default;
    virtual void OnEditSubmitted(int, const std::string&) {}
    virtual bool FilterEditKey(int, int) { return true; }
    virtual bool FilterEditChar(int, char) { return true; }
    virtual bool FilterEditText(int, const std::string&) { return true; }
    virtual void OnEditPressed() {}
};

class EditWidget : public Widget {
public:
    struct WidthFont {
        Font* font; // owned
        int limit;  // pixels; not above 0: the box's max width
    };

    explicit EditWidget(EditListener* listener);
    ~EditWidget() override;

    virtual void ProcessKey(int key, char ch);
    virtual void SelectWord();
    // Keeps copies; widthFont, when given, is a further font the text must fit in.
    virtual void SetFont(const Font& font, const Font* widthFont);
    // The whole new text ends up selected.
    virtual void SetText(const std::string& text, bool resetScroll);
    virtual bool IsWordChar(char c);
    virtual int PositionAt(int x, int y);
    virtual void ScrollToCursor(bool bigSteps);

    void Invalidate() override;
    void Tick() override;
    void Paint(Graphics& graphics) override;
    void SetBoundsXYWH(float x, float y, int width, int height) override;
    bool AcceptsFocus() const override { return true; }
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnChar(char character) override;
    void OnKeyPressed(int key) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnPointerDownButton(int x, int y, int button, int clicks) override;
    void OnPointerUpButton(int x, int y, int button, int clicks) override;
    void OnPointerDrag(int x, int y) override;

    // The text as drawn: mask characters when a mask is set.
    const std::string& DisplayText();

    int id = 1;
    std::string text;
    Font* font = nullptr; // owned; made on first use
    std::vector<WidthFont> widthFonts;
    EditListener* listener; // not owned; required
    bool caretShown = false;
    bool showSelectionUnfocused = false;
    bool wordDrag = false;
    int cursor = 0;
    int anchor = -1; // -1: no selection
    int blinkCounter = 0;
    int blinkInterval = 40;
    int firstVisible = 0;
    int maxCharacters = -1;
    int maxWidth = -1;
    char maskCharacter = 0;
    std::string undoText;
    int undoCursor = 0, undoAnchor = 0;
    int lastEditPosition = 0;
    bool centred = true;

protected:
    Font* EnsureFont();
    // Width of the display text from its start up to index i (clamped to the text).
    int WidthUpTo(int i);
    int Length() const { return int(text.size()); }
    bool HasSelection() const { return anchor != -1 && anchor != cursor; }
    bool IsShiftDown() const;
    bool IsCtrlDown() const;
    // Cursor, anchor and first visible inside the text as it is now.
    void ClampPositions();

private:
    // One key's edit: the modifiers and selection it found and what it changed.
    struct KeyEdit {
        bool shift = false, ctrl = false;
        bool selection = false;
        int lo = 0, hi = 0; // the selection's ends
        std::string oldText;
        int oldCursor = 0, oldAnchor = -1;
        bool clearSelection = true;
        bool changed = false; // a new undo step
    };
    KeyEdit BeginKeyEdit();
    // Copy, cut, paste and undo; false for any other character.
    bool ClipboardKey(char ch, KeyEdit& edit);
    void DeleteKey(bool forward, KeyEdit& edit);
    void MoveKey(int key, const KeyEdit& edit);
    void TypeCharacter(char ch, KeyEdit& edit);
    void RemoveSelection(KeyEdit& edit);
    // The font draws it and the listener lets it in.
    bool Usable(char c);
    // The length and width limits.
    void TrimToLimits();
    void FinishKeyEdit(const KeyEdit& edit);

    std::string displayText_;
};

} // namespace Zestra
