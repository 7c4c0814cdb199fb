// The edit box driven by key, character and pointer messages as the window sends them.
#include "framework/widgets/EditWidget.h"
#include "platform/WindowService.h"
#include "tests/framework/widgets/ControlsFixture.h"

#include <sstream>
#include <string>

namespace {

// Refuses texts longer than its limit; -1 refuses nothing.
struct Filter : Zestra::EditListener {
    int maxLength = -1;
    std::vector<std::string> submitted;
    bool FilterEditText(int, const std::string& text) override {
        return maxLength < 0 || int(text.size()) <= maxLength;
    }
    void OnEditSubmitted(int, const std::string& text) override { submitted.push_back(text); }
};

// Holds one focused edit box and a small script language for driving it. Run turns each step into
// the messages a user would cause, and the tests then read the box's public fields or the screen.
// The filter is declared first because the box is built with its address.
struct EditBox : ControlsFixture {
    Filter filter;
    Zestra::EditWidget edit{&filter};
    static constexpr int kX = 20, kY = 30;
    EditBox() {
        edit.centred = false; // characters of the box font advance 7 pixels from x = 4
        edit.SetBoundsXYWH(kX, kY, 200, 24);
        ui.Manager().AttachChild(&edit);
        // Key and character messages go to the focused widget, so the scripts can type without
        // clicking first.
        ui.Manager().FocusChild(&edit);
    }
    ~EditBox() override { ui.Manager().DetachChild(&edit); }

    // Steps separated by blanks: "t:abc" types characters, "k:37" presses (and releases)
    // a key, "shift+"/"shift-" and "ctrl+"/"ctrl-" hold and let go of a modifier,
    // "ch:22" sends one character code, "clip:..." puts text on the clipboard ('|' for a
    // line feed), "click:x" clicks at x,
    // "dbl:x" double-clicks at x, "dbldown:x", "move:x", "up:x" press, drag and release.
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string step;
        // Steps are split at blanks, so no argument can contain one; that is why "t:" writes a
        // space as '_'.
        while (in >> step) {
            size_t colon = step.find(':');
            // A step without a colon, such as "shift+", is all verb with an empty argument.
            std::string verb = step.substr(0, colon), arg = colon == std::string::npos ? "" : step.substr(colon + 1);
            int y = kY + 12;
            if (verb == "t") {
                for (char c : arg)
                    ui.TypeChar(c == '_' ? ' ' : c);
            } else if (verb == "k") {
                ui.KeyDown(std::stoi(arg));
                ui.KeyUp(std::stoi(arg));
            } else if (verb == "shift+" || verb == "shift-") {
                // The modifier stays down over the following steps until its "-" step, or until
                // the table test lets go of both after the row.
                verb.back() == '+' ? ui.KeyDown(platform::VK_SHIFT) : ui.KeyUp(platform::VK_SHIFT);
            } else if (verb == "ctrl+" || verb == "ctrl-") {
                verb.back() == '+' ? ui.KeyDown(platform::VK_CONTROL) : ui.KeyUp(platform::VK_CONTROL);
            } else if (verb == "ch") {
                // With Ctrl held, a letter arrives as its place in the alphabet: 3 is Ctrl+C, 22
                // Ctrl+V, 24 Ctrl+X and 26 Ctrl+Z.
                ui.TypeChar(char(std::stoi(arg)));
            } else if (verb == "clip") {
                for (char& c : arg)
                    c = c == '|' ? '\n' : c;
                ui.Window().clipboard = arg;
            } else if (verb == "click") {
                ui.Click(kX + std::stoi(arg), y);
            } else if (verb == "dbl") {
                // The 2 makes this press a double click.
                ui.PressPointer(kX + std::stoi(arg), y, 2);
                ui.ReleasePointer(kX + std::stoi(arg), y);
            } else if (verb == "dbldown") {
                ui.PressPointer(kX + std::stoi(arg), y, 2);
            } else if (verb == "move") {
                ui.MovePointer(kX + std::stoi(arg), y);
            } else if (verb == "up") {
                ui.ReleasePointer(kX + std::stoi(arg), y);
            } else {
                // FAIL returns from Run only; the calling test goes on to its own checks.
                FAIL() << "unknown step " << step;
            }
        }
    }
};

// One row of the table: a start text, a script and the state expected after it. The fields with
// defaults are the optional settings, where -1 means no limit and a mask of 0 means none.
struct Case {
    const char* name;
    const char* start; // set with SetText, so the whole start is selected
    const char* script;
    const char* text;
    int cursor;
    // The end of the selection that stays put while the cursor moves; -1 when nothing is selected.
    // Shift+Left twice from the end of "abcde" gives cursor 3 and anchor 5.
    int anchor;
    const char* clipboard = nullptr; // checked when given
    int maxCharacters = -1;
    char mask = 0;
    bool extended = true;
    int filterLength = -1;
    // In pixels of drawn text. At 20, two characters of 7 fit with 14, and a third would need 21.
    int maxWidth = -1;
};

// Click positions follow from x = 4 + 7 * n for the edge before character n. At 45, (45 - 4) / 7
// is about 5.9: a double click hits character 5, the a of "bar", and selects 4 to 7, while a
// single click goes to the nearest edge, 6. At 6 the pointer is 2 pixels into the first character,
// less than half of 7, so the cursor goes to 0. A refused paste is undone as a whole: "abc" with
// "xy" has 5 characters against a limit of 4, and not even the x stays.
const Case kCases[] = {
    {"typing then undo", "", "t:abc ctrl+ ch:26", "", 0, -1},
    {"undo twice redoes", "", "t:abc ctrl+ ch:26 ch:26", "abc", 3, -1},
    {"backspaces group into one undo step", "abcd", "k:35 k:8 k:8", "ab", 2, -1},
    {"... and undo brings both back", "abcd", "k:35 k:8 k:8 ctrl+ ch:26", "abcd", 4, -1},
    {"a typed character replaces the full selection", "hello", "t:x", "x", 1, -1},
    {"delete removes the selection", "hello", "k:36 shift+ k:39 k:39 shift- k:46", "llo", 0, -1},
    {"paste stops at the limit", "", "clip:1234567 ctrl+ ch:22", "12345", 5, -1, nullptr, 5},
    {"paste stops at a line break", "", "clip:ab|cd ctrl+ ch:22", "ab", 2, -1},
    {"shift+left twice selects the last two", "abcde", "k:35 shift+ k:37 k:37", "abcde", 3, 5},
    {"then left goes to the selection's start", "abcde", "k:35 shift+ k:37 k:37 shift- k:37", "abcde", 3, -1},
    {"ctrl+right over two Latin words", "ab cd", "k:36 ctrl+ k:39", "ab cd", 3, -1},
    {"ctrl+right over two Cyrillic words", "\xE0\xE1 \xE2\xE3", "k:36 ctrl+ k:39", "\xE0\xE1 \xE2\xE3", 3, -1},
    {"ctrl+left over Cyrillic words", "\xE0\xE1 \xE2\xE3", "k:35 ctrl+ k:37", "\xE0\xE1 \xE2\xE3", 3, -1},
    {"ctrl+left twice to the start", "\xE0\xE1 \xE2\xE3", "k:35 ctrl+ k:37 k:37", "\xE0\xE1 \xE2\xE3", 0, -1},
    {"a refused text rolls back", "abc", "k:35 t:d", "abc", 3, -1, nullptr, -1, 0, true, 3},
    {"a refused paste rolls back whole", "abc", "k:35 clip:xy ctrl+ ch:22", "abc", 3, -1, nullptr, -1, 0, true, 4},
    {"a masked box copies mask characters", "abc", "ctrl+ ch:3", "abc", 3, 0, "***", -1, '*'},
    {"a masked box cuts mask characters", "abc", "ctrl+ ch:24", "", 0, -1, "***", -1, '*'},
    {"copy keeps the text", "abc", "ctrl+ ch:3", "abc", 3, 0, "abc"},
    {"extended characters on", "", "t:\xE9\xFF", "\xE9\xFF", 2, -1},
    {"extended characters off", "", "t:\xE9 t:e", "e", 1, -1, nullptr, -1, 0, false},
    {"control characters are dropped", "", "ch:1 ch:8 ch:13 t:a", "a", 1, -1},
    {"the max length cuts typing", "", "t:abcdef", "abc", 3, -1, nullptr, 3},
    {"the drawn width limit cuts typing", "", "t:abcd", "ab", 2, -1, nullptr, -1, 0, true, -1, 20},
    {"a double click selects the word", "foo bar", "dbl:45", "foo bar", 7, 4},
    {"releasing after a drag selects the word there", "foo bar", "dbldown:45 move:10 up:10", "foo bar", 3, 0},
    {"a click puts the cursor between characters", "foo bar", "click:45 t:x", "foo baxr", 7, -1},
    {"a click left of the first character's middle goes to the start", "foo bar", "click:6 t:x", "xfoo bar", 1, -1},
};

} // namespace

TEST_F(EditBox, ScriptedInputGivesTextCursorAndAnchor) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every row shares the one box, so whatever an earlier row left behind is reset before the
        // start text goes in.
        edit.SetText("", true);
        edit.maxCharacters = c.maxCharacters;
        edit.maxWidth = c.maxWidth;
        edit.maskCharacter = c.mask;
        ui.App().mConfig.allowExtendedChars = c.extended;
        // The filter is off while the start text is set and gets the row's limit only afterwards,
        // so it judges nothing but the script's edits.
        filter.maxLength = -1;
        edit.lastEditPosition = 0;
        // Without this, an undo could bring back text from the row before.
        edit.undoText.clear();
        ui.Window().clipboard.clear();
        edit.SetText(c.start, true);
        filter.maxLength = c.filterLength;
        Run(c.script);
        // Many scripts end with Shift or Ctrl held, which would turn the next row's keys into
        // selections or commands.
        ui.KeyUp(platform::VK_SHIFT);
        ui.KeyUp(platform::VK_CONTROL);
        EXPECT_EQ(edit.text, c.text);
        EXPECT_EQ(edit.cursor, c.cursor);
        EXPECT_EQ(edit.anchor, c.anchor);
        if (c.clipboard) {
            EXPECT_EQ(ui.Window().clipboard, c.clipboard);
        }
    }
}

TEST_F(EditBox, EnterSubmitsAndTabMovesTheFocus) {
    Zestra::EditWidget next(&filter);
    next.SetBoundsXYWH(20, 60, 200, 24);
    ui.Manager().AttachChild(&next);
    // The tab order is linked by hand in both directions: Tab follows tabNext, Shift+Tab follows
    // tabPrevious.
    edit.tabNext = &next;
    next.tabPrevious = &edit;
    Run("t:hi k:13 k:9");
    // Both boxes report to the same filter, so the single entry also shows that Tab submits
    // nothing.
    EXPECT_EQ(filter.submitted, (std::vector<std::string>{"hi"}));
    EXPECT_EQ(ui.Manager().focus, &next);
    Run("shift+ k:9");
    EXPECT_EQ(ui.Manager().focus, &edit);
    ui.Manager().DetachChild(&next);
}

TEST_F(EditBox, TheCaretBlinksAndAShortenedTextKeepsItInside) {
    Run("t:abc");
    EXPECT_TRUE(edit.caretShown);
    ui.Tick(40);
    EXPECT_TRUE(edit.caretShown);
    ui.Tick();
    EXPECT_FALSE(edit.caretShown); // toggles every 41 updates
    ui.Paint();

    // Text taken away behind the box's back: painting and keys stay inside it.
    edit.text = "a";
    ui.Paint();
    Run("k:37");
    EXPECT_EQ(edit.cursor, 0);
    ui.Manager().FocusChild(nullptr);
    // Losing the focus hides the caret at once, without waiting for a blink.
    EXPECT_FALSE(edit.caretShown);
}

TEST_F(EditBox, ALongTextScrollsToKeepTheCursorInView) {
    edit.SetBoundsXYWH(kX, kY, 60, 24); // room for 7 characters of 7 pixels
    Run("t:abcdefghijklmnop");
    // Sixteen characters need 16 * 7 = 112 pixels in a box of 60, so the first ones must have
    // scrolled out.
    EXPECT_GT(edit.firstVisible, 0);
    Run("k:36");
    EXPECT_EQ(edit.firstVisible, 0);
}

TEST_F(EditBox, TheFocusedBoxDrawsATwoPixelCaretAndTheHighlightedSelection) {
    Run("t:ab"); // boxes of 6 pixels advancing 7, from x = 4; the caret 2 pixels wide at 4 + 14
    ui.Paint();
    const int mid = kY + 12;
    EXPECT_EQ(ui.Pixel(kX + 18, mid), 0xFF000000u);
    EXPECT_EQ(ui.Pixel(kX + 19, mid), 0xFF000000u);
    EXPECT_EQ(ui.Pixel(kX + 20, mid), 0xFFFFFFFFu);
    EXPECT_EQ(ui.Pixel(kX, kY), 0xFF000000u); // outline
    // The 41st update is the one that switches the caret off.
    ui.Tick(41);
    ui.Paint();
    EXPECT_EQ(ui.Pixel(kX + 18, mid), 0xFFFFFFFFu); // blinked off

    // A selection: the selected characters drawn in white on black.
    Run("shift+ k:37");
    ui.Paint();
    // Shift+Left selects b, whose cell runs from 4 + 7 = 11 to 17: the glyph in 11 to 16 and the
    // gap in 17. The a before it covers 4 to 9.
    EXPECT_TRUE(Near(kX + 12, mid, 0xFFFFFFFF)); // the glyph box of b, in white
    EXPECT_EQ(ui.Pixel(kX + 17, mid), 0xFF000000u); // the gap after it, black
    EXPECT_EQ(ui.Pixel(kX + 5, mid), 0xFF000000u);  // a, not selected, in black
}
