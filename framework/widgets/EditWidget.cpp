/*
 * Edits one line of text with a caret, a selection, clipboard keys, one level of undo, an optional
 * mask and limits on length and width. Keys and characters both end in ProcessKey, which takes a
 * snapshot, lets one handler change the text, trims it and lets FinishKeyEdit accept or roll back
 * the result. The cursor and anchor are byte offsets into the text, the selection lies between
 * them, and an anchor of -1 means there is none. The listener is called without a null test, so
 * one must be set before input arrives.
 */
#include "framework/widgets/EditWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Zestra {

namespace {
const RgbEntry kEditColors[] = {
    {255, 255, 255}, // background
    {0, 0, 0},       // outline
    {0, 0, 0},       // text
    {0, 0, 0},       // selection and caret background
    {255, 255, 255}, // selected text
};
const int kShiftKey = 16, kCtrlKey = 17, kTabKey = 9;
const int kBackspace = 8, kEnter = 13, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46;
const char kCopy = 3, kCut = 24, kPaste = 22, kUndo = 26;
const int kAnsiCharset = 0;
} // namespace

EditWidget::EditWidget(EditListener* editListener) : listener(editListener) { SetColorsRgb(kEditColors, 5); }

EditWidget::~EditWidget() {
    delete font;
    for (WidthFont& w : widthFonts)
        delete w.font;
}

Font* EditWidget::EnsureFont() {
    if (!font)
        font = new SysFont(nullptr, "Arial Unicode MS", 10, kAnsiCharset);
    return font;
}

bool EditWidget::IsShiftDown() const { return manager && manager->IsKeyDown(kShiftKey); }
bool EditWidget::IsCtrlDown() const { return manager && manager->IsKeyDown(kCtrlKey); }

// The mask has one character per byte of text, so offsets are valid in both strings. As the masked
// string repeats a single character, comparing its size and first character is enough to tell that
// it is out of date.
const std::string& EditWidget::DisplayText() {
    if (!maskCharacter)
        return text;
    if (displayText_.size() != text.size() || (!displayText_.empty() && displayText_[0] != maskCharacter))
        displayText_.assign(text.size(), maskCharacter);
    return displayText_;
}

// Measures what is shown, mask included, and gives 0 until a font exists; callers that need real
// widths call EnsureFont first.
int EditWidget::WidthUpTo(int i) {
    const std::string& d = DisplayText();
    i = std::max(0, std::min(i, int(d.size())));
    return font ? font->StringWidth(d.substr(0, size_t(i))) : 0;
}

// Run before the positions are used as indices, because the text may have become shorter since
// they were set.
void EditWidget::ClampPositions() {
    cursor = std::max(0, std::min(cursor, Length()));
    if (anchor > Length())
        anchor = Length();
    if (anchor < -1)
        anchor = -1;
    firstVisible = std::max(0, std::min(firstVisible, Length()));
}

// Words are ASCII letters, digits, '_' and the Cyrillic letters A to ya, which the
// Russian code page (1251) puts at bytes 0xC0 to 0xFF.
bool EditWidget::IsWordChar(char c) {
    // Where char is signed, byte 0xC0 would read as -64 and fail the range tests.
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u >= 0xC0;
}

void EditWidget::Invalidate() {
    // What shows through a background that is not opaque repaints too.
    if (ColorAt(0).a == 255)
        Widget::Invalidate();
    else
        InvalidateFully();
}

void EditWidget::SetFont(const Font& newFont, const Font* widthFont) {
    delete font;
    for (WidthFont& w : widthFonts)
        delete w.font;
    widthFonts.clear();
    // The widget owns copies of both fonts. A limit of -1 makes TrimToLimits use maxWidth for the
    // width font.
    font = newFont.Duplicate();
    if (widthFont)
        widthFonts.push_back(WidthFont{widthFont->Duplicate(), -1});
}

// Cursor at the end and anchor at 0 span the whole text, so a following keystroke can replace it.
// The text is taken as given: neither the listener's filters nor the limits are applied, and the
// undo state stays as it was.
void EditWidget::SetText(const std::string& newText, bool resetScroll) {
    text = newText;
    cursor = Length();
    anchor = 0;
    if (resetScroll) {
        firstVisible = 0;
    } else {
        ClampPositions();
        ScrollToCursor(true);
    }
    Invalidate();
}

void EditWidget::OnKeyPressed(int key) {
    // Letters come as characters; Z is let through.
    if (!(key >= 65 && key <= 89) && listener->FilterEditKey(id, key))
        ProcessKey(key, 0);
    // Stands apart from the filter above, so Tab moves the focus even if the listener refuses the
    // key.
    if (key == kTabKey && manager) {
        Widget* target = IsShiftDown() ? tabPrevious : tabNext;
        if (target)
            manager->FocusChild(target);
    }
}

void EditWidget::OnChar(char ch) {
    if (listener->FilterEditChar(id, ch))
        ProcessKey(0, ch);
}

// A key arrives with ch 0 and a character with key 0. Characters therefore reach the default case,
// unless ClipboardKey has taken them as control codes.
void EditWidget::ProcessKey(int key, char ch) {
    // Holding a modifier is no edit; going on would set an anchor or drop the selection.
    if (key == kShiftKey || key == kCtrlKey)
        return;
    ClampPositions();
    KeyEdit edit = BeginKeyEdit();
    if (!ClipboardKey(ch, edit)) {
        switch (key) {
        case kBackspace:
        case kDelete:
            DeleteKey(key == kDelete, edit);
            break;
        case kEnter:
            listener->OnEditSubmitted(id, text);
            break;
        case kEnd:
        case kHome:
        case kLeft:
        case kRight:
            MoveKey(key, edit);
            break;
        default:
            TypeCharacter(ch, edit);
            break;
        }
    }
    TrimToLimits();
    FinishKeyEdit(edit);
}

EditWidget::KeyEdit EditWidget::BeginKeyEdit() {
    KeyEdit edit;
    edit.shift = IsShiftDown();
    edit.ctrl = IsCtrlDown();
    edit.clearSelection = !edit.shift;
    // Shift starts a selection at the present cursor, before the key moves it.
    if (edit.shift && anchor == -1)
        anchor = cursor;
    edit.oldText = text;
    edit.oldCursor = cursor;
    edit.oldAnchor = anchor;
    edit.selection = HasSelection();
    // Without a selection the anchor may be -1 and so may lo; both bounds are meant for use after
    // testing edit.selection.
    edit.lo = std::min(cursor, anchor);
    edit.hi = std::max(cursor, anchor);
    return edit;
}

void EditWidget::RemoveSelection(KeyEdit& edit) {
    text.erase(size_t(edit.lo), size_t(edit.hi - edit.lo));
    cursor = edit.lo;
    anchor = -1;
    edit.changed = true;
}

// Characters the font gives no width are refused before the listener is asked. A typed character
// has already passed the same listener filter in OnChar, so that filter is asked twice for it.
bool EditWidget::Usable(char c) { return EnsureFont()->CharWidth(c) != 0 && listener->FilterEditChar(id, c); }

bool EditWidget::ClipboardKey(char ch, KeyEdit& edit) {
    if (ch == kCopy || ch == kCut) {
        if (edit.selection) {
            // The copy is taken from the displayed text, so a masked field hands out mask
            // characters.
            if (manager && manager->application)
                manager->application->PutClipboardText(
                    DisplayText().substr(size_t(edit.lo), size_t(edit.hi - edit.lo)));
            if (ch == kCopy)
                edit.clearSelection = false;
            else
                RemoveSelection(edit);
        }
    } else if (ch == kPaste) {
        std::string clip = manager && manager->application ? manager->application->TakeClipboardText() : std::string();
        std::string insert;
        // Pasting stops at the first line break and skips unusable characters: "ab", a line break
        // and "cd" insert just "ab".
        for (char c : clip) {
            if (c == '\r' || c == '\n')
                break;
            if (Usable(c))
                insert += c;
        }
        // Has to come before the insertion, as it moves the cursor to the start of the gap.
        if (edit.selection)
            RemoveSelection(edit);
        text.insert(size_t(cursor), insert);
        cursor += int(insert.size());
        edit.changed = true;
    } else if (ch == kUndo) {
        lastEditPosition = -1;
        // Swapping instead of copying makes a second undo bring the text back. edit.changed stays
        // false, so FinishKeyEdit does not overwrite the state just stored.
        std::swap(text, undoText);
        std::swap(cursor, undoCursor);
        std::swap(anchor, undoAnchor);
        edit.clearSelection = false;
    } else {
        return false;
    }
    return true;
}

void EditWidget::DeleteKey(bool forward, KeyEdit& edit) {
    if (text.empty())
        return;
    if (edit.selection) {
        RemoveSelection(edit);
    } else if (forward) {
        if (cursor < Length())
            text.erase(size_t(cursor), 1);
        // Repeated forward deletes at one position count as a single run, and the undo state from
        // before the first of them is kept.
        edit.changed = cursor != lastEditPosition;
        lastEditPosition = cursor;
    } else {
        if (cursor > 0)
            text.erase(size_t(cursor - 1), 1);
        // At the start of the text this gives -1, which FinishKeyEdit brings back to 0.
        cursor -= 1;
        anchor = -1;
        // Backspacing from 6 stores 4; the next one starts at 5, equal to 4 + 1, and so joins the
        // same undo run.
        edit.changed = edit.oldCursor != lastEditPosition + 1;
        lastEditPosition = edit.oldCursor - 2;
    }
}

void EditWidget::MoveKey(int key, const KeyEdit& edit) {
    switch (key) {
    case kEnd:
        cursor = Length();
        break;
    case kHome:
        cursor = 0;
        break;
    case kLeft:
        // Skips back over separators and then over the word, stopping at its first character.
        if (edit.ctrl) {
            while (cursor > 0 && !IsWordChar(text[size_t(cursor - 1)]))
                --cursor;
            while (cursor > 0 && IsWordChar(text[size_t(cursor - 1)]))
                --cursor;
        } else if (edit.shift || !edit.selection) {
            cursor -= 1;
        } else {
            cursor = edit.lo;
        }
        break;
    case kRight:
        // In "ab cd" from 0 the first loop reaches 1, the second 2, and the step below lands on 3,
        // the start of "cd".
        if (edit.ctrl) {
            while (cursor + 1 < Length() && IsWordChar(text[size_t(cursor + 1)]))
                ++cursor;
            while (cursor + 1 < Length() && !IsWordChar(text[size_t(cursor + 1)]))
                ++cursor;
        }
        // With a selection and no Shift the cursor goes to the selection's right end instead,
        // whatever the loops above did.
        if (edit.shift || anchor == -1)
            cursor += 1;
        else
            cursor = edit.hi;
        break;
    default:
        break;
    }
}

void EditWidget::TypeCharacter(char ch, KeyEdit& edit) {
    const unsigned char u = static_cast<unsigned char>(ch);
    const unsigned top = manager && manager->application && !manager->application->AllowsExtendedChars() ? 127 : 255;
    // Keys without a character come here with ch 0 and are turned away, leaving text and selection
    // alone.
    if (u < 32 || u > top || !Usable(ch)) {
        edit.clearSelection = false;
        return;
    }
    if (!edit.selection) {
        // Typing at 5 stores 5, and the next character at 6 continues that run, so one undo takes
        // back the whole run.
        edit.changed = cursor != lastEditPosition + 1;
        lastEditPosition = cursor;
        text.insert(size_t(cursor), 1, ch);
    } else {
        text.replace(size_t(edit.lo), size_t(edit.hi - edit.lo), 1, ch);
        cursor = edit.lo;
        edit.changed = true;
    }
    cursor += 1;
    anchor = -1;
    ScrollToCursor(false);
}

// Characters are dropped from the end, not at the cursor: with a limit of 4, typing x after the a
// of "abcd" gives "axbc". Width is measured on the real text, not on the mask, and the text has to
// fit in each width font.
void EditWidget::TrimToLimits() {
    if (maxCharacters != -1 && Length() > maxCharacters)
        text.resize(size_t(std::max(maxCharacters, 0)));
    if (widthFonts.empty()) {
        if (maxWidth > 0)
            while (!text.empty() && EnsureFont()->StringWidth(text) > maxWidth)
                text.pop_back();
        return;
    }
    for (WidthFont& w : widthFonts) {
        int limit = w.limit > 0 ? w.limit : maxWidth;
        if (limit > 0 && w.font)
            while (!text.empty() && w.font->StringWidth(text) > limit)
                text.pop_back();
    }
}

void EditWidget::FinishKeyEdit(const KeyEdit& edit) {
    // Handlers may leave the cursor one step outside the text, and trimming may have shortened it.
    cursor = std::max(0, std::min(cursor, Length()));
    if (anchor > Length())
        anchor = Length(); // the text got shorter under the selection
    // A caret that has moved is shown at once and starts a fresh blink period.
    if (cursor != edit.oldCursor) {
        blinkCounter = 0;
        caretShown = true;
    }
    ScrollToCursor(true);
    if (edit.clearSelection || anchor == cursor)
        anchor = -1;

    // The listener may refuse the result; an accepted change can be undone.
    if (!listener->FilterEditText(id, text)) {
        text = edit.oldText;
        cursor = edit.oldCursor;
        anchor = edit.oldAnchor;
    } else if (edit.changed) {
        undoText = edit.oldText;
        undoCursor = edit.oldCursor;
        undoAnchor = edit.oldAnchor;
    }
    ClampPositions();
    Invalidate();
}

// Large steps show some text around the cursor: with firstVisible at 25 and the cursor at 12 it
// goes to 15 and then 5, while small steps stop at 12.
void EditWidget::ScrollToCursor(bool bigSteps) {
    const int step = bigSteps ? 10 : 1;
    while (cursor < firstVisible) {
        firstVisible = std::max(firstVisible - step, 0);
        Invalidate();
    }
    // Below a width of 9 no room remains between the margins, and the loop's condition could not
    // become false.
    if (!font || width < 9)
        return;
    while (WidthUpTo(cursor) - WidthUpTo(firstVisible) >= width - 8) {
        int next = std::min(firstVisible + step, Length() - 1);
        // Stops once the last character is the first one shown, which also covers an empty text.
        if (next <= firstVisible)
            break;
        firstVisible = next;
        Invalidate();
    }
}

int EditWidget::PositionAt(int px, int) {
    EnsureFont();
    ClampPositions();
    const int base = WidthUpTo(firstVisible);
    const int offset = (width - (WidthUpTo(Length()) - base) - 8) / 2;
    int result = 0;
    for (int i = firstVisible; i < Length(); ++i) {
        int w1 = WidthUpTo(i) - base, w2 = WidthUpTo(i + 1) - base;
        // A character's middle divides the two positions beside it. With glyphs 10 wide, text
        // starting at 4 and nothing scrolled away, px 9 gives 0, px 10 gives 1 and px 20 gives 2.
        if (centred ? px >= offset + (w1 + w2) / 2 + 1 : px >= (w1 + w2) / 2 + 5)
            result = i + 1;
    }
    return result;
}

// In "ab cd" with the cursor at 1 this selects 0 to 2. Word bounds come from the displayed text,
// so a masked field does not reveal those of the real one. At the end of the text nothing changes.
void EditWidget::SelectWord() {
    const std::string& d = DisplayText();
    const int n = int(d.size());
    if (cursor >= n || cursor < 0)
        return;
    anchor = cursor;
    while (anchor > 0 && IsWordChar(d[size_t(anchor - 1)]))
        --anchor;
    while (cursor + 1 < n && IsWordChar(d[size_t(cursor + 1)]))
        ++cursor;
    if (cursor < n)
        ++cursor;
}

void EditWidget::OnPointerDownButton(int px, int py, int, int clicks) {
    anchor = -1;
    cursor = PositionAt(px, py);
    if (clicks > 1) {
        wordDrag = true;
        SelectWord();
    }
    Invalidate();
    ScrollToCursor(false);
    listener->OnEditPressed();
}

void EditWidget::OnPointerDrag(int px, int py) {
    // The first drag step fixes the anchor where the press put the cursor, before the cursor moves
    // on.
    if (anchor == -1)
        anchor = cursor;
    cursor = PositionAt(px, py);
    Invalidate();
    ScrollToCursor(false);
}

void EditWidget::OnPointerUpButton(int px, int py, int, int) {
    if (anchor == cursor)
        anchor = -1;
    // After a multiple click the word under the release point replaces whatever range the drag had
    // marked.
    if (wordDrag) {
        anchor = -1;
        cursor = PositionAt(px, py);
        wordDrag = false;
        SelectWord();
    }
    Invalidate();
}

void EditWidget::OnPointerEnter() { ShowHandCursor(true); }
void EditWidget::OnPointerLeave() { ShowHandCursor(false); }

void EditWidget::OnFocusGained() {
    Widget::OnFocusGained();
    caretShown = true;
    blinkCounter = 0;
    Invalidate();
}

void EditWidget::OnFocusLost() {
    Widget::OnFocusLost();
    caretShown = false;
    Invalidate();
}

void EditWidget::Tick() {
    Widget::Tick();
    if (!hasFocus)
        return;
    if (++blinkCounter > blinkInterval) {
        Invalidate();
        blinkCounter = 0;
        caretShown = !caretShown;
    }
}

void EditWidget::SetBoundsXYWH(float nx, float ny, int w, int h) {
    Widget::SetBoundsXYWH(nx, ny, w, h);
    // A new width may leave the cursor outside the visible part.
    ScrollToCursor(false);
}

void EditWidget::Paint(Graphics& graphics) {
    Font* f = EnsureFont();
    ClampPositions();
    graphics.SetFont(f);
    graphics.SetColor(ColorAt(0));
    graphics.FillRect(0, 0, width, height);

    const std::string visible = DisplayText().substr(size_t(firstVisible));
    const int base = WidthUpTo(firstVisible);
    const int tx = centred ? (width - f->StringWidth(visible) - 8) / 2 : 4;
    const int top = (height - f->GetHeight()) / 2;
    const int baseline = top + f->GetAscent();

    // Clipping is done on copies, so the outline at the end is still drawn over the full area.
    Graphics plain(graphics);
    plain.IntersectClip(4, 0, width - 8, height);
    f->DrawString(&plain, tx, baseline, visible, ColorAt(2), plain.clip);

    // The caret or the selection: the text again, highlighted, inside their rectangle.
    const int cursorX = WidthUpTo(cursor) - base;
    // Without a selection the caret is the strip from cx to ax: at cursorX 30 it spans 30 to 32
    // while shown, and shrinks to nothing at 32 while hidden. With a selection just the cursor's
    // edge moves by two pixels.
    int cx = cursorX + (caretShown ? 0 : 2);
    int ax = HasSelection() ? WidthUpTo(anchor) - base : cursorX + 2;
    const int right = width - 8;
    cx = std::max(0, std::min(cx, right));
    ax = std::max(0, std::min(ax, right));
    const int x0 = centred ? tx : 4;
    Graphics high(graphics);
    high.IntersectClip(x0 + std::min(cx, ax), top, std::abs(ax - cx), f->GetHeight());
    // Without focus the strip is redrawn in the ordinary text colour, so neither caret nor
    // selection shows unless showSelectionUnfocused is set.
    if (hasFocus || showSelectionUnfocused) {
        const Color back = ColorAt(3);
        if (back.a != 0) {
            high.SetColor(back);
            high.FillRect(x0 + std::min(cx, ax), top, std::abs(ax - cx), f->GetHeight());
        }
        f->DrawString(&high, tx, baseline, visible, ColorAt(4), high.clip);
    } else {
        f->DrawString(&high, tx, baseline, visible, ColorAt(2), high.clip);
    }

    graphics.SetColor(ColorAt(1));
    graphics.DrawRect(0, 0, width - 1, height - 1);
}

} // namespace Zestra
