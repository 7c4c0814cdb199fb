/*
 * Checks how widget properties travel between text, numbers and fields, and how positions follow
 * from them. Tests write a property by name, then look at the text read back, the fields, the
 * pending repaint or the change notices that the fixture records. Notices pile up in one shared
 * list, so tests clear it just before the write they examine. The later tests set a screen or
 * layer size first and then compare the place, clip or scroll offset of a widget with sums worked
 * out by hand.
 */
#include "tests/engine/ui/EngineUiFixture.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One write and the text the property must then give, which need not be the text written.
struct TextCase {
    const char* property;
    const char* written;
    const char* readBack;
};

class PropertyText : public EngineUi {};

// Integers take their base from the prefix, so 010 is octal 8 and 0x1f is 31. Parsing stops at the
// first character that does not fit: 12abc gives 12 and an empty text 0. Colours read back as
// eight lowercase hex digits, Left with six decimals and Alpha with five.
TEST_F(PropertyText, EachTypeParsesAndFormatsItsOwnWay) {
    const TextCase cases[] = {
        {"Count", "42", "42"},        {"Count", "010", "8"},         {"Count", "0x1f", "31"},
        {"Count", "-7", "-7"},        {"Count", "12abc", "12"},      {"Count", "", "0"},
        {"Color", "0x80ff0000", "0x80ff0000"},                       {"Color", "255", "0x000000ff"},
        {"Color", "0xFF00FF00", "0xff00ff00"},                       {"Left", "1.5", "1.500000"},
        {"Alpha", "0.25", "0.25000"}, {"Alpha", "x", "0.00000"},     {"Text", "hello", "hello"},
        // Floats past the range positions can take saturate; NaN is no number.
        {"Left", "3e9", "16777216.000000"}, {"Left", "-1e300", "-16777216.000000"}, {"Alpha", "nan", "0.00000"},
    };
    TestWidget* w = Make("w");
    for (const auto& c : cases) {
        w->SetPropertyByName(c.property, c.written, 0);
        std::string text;
        w->GetPropertyTextByName(c.property, text);
        EXPECT_EQ(text, c.readBack) << c.property << " = " << c.written;
    }
    // 3e9 is beyond the largest int, 2147483647. The stored position saturates at 16777216, which
    // painting can turn into whole pixels.
    w->SetPropertyByName("Left", "3e9", 0);
    Zestra::Graphics far;
    w->PaintClipped(&far); // placed within the int range
    w->SetPropertyByName("Color", "0x80ff0000", 0);
    // The top byte of the written number is the alpha, here 0x80 or 128, whereas hxColor lists it
    // last.
    EXPECT_EQ(w->color, (hxColor{255, 0, 0, 128}));
}

TEST_F(PropertyText, NumericAccessGoesThroughTheText) {
    TestWidget* w = Make("w");
    // The float becomes the text 1234.57 first. The float nearest to that prints as 1234.569946,
    // so the digits after the sixth are lost on the way in.
    w->SetFloatByName("Left", 1234.5678f, 0); // six significant digits on the way in
    std::string text;
    w->GetPropertyTextByName("Left", text);
    EXPECT_EQ(text, "1234.569946");
    w->SetIntByName("Count", 5, 0);
    EXPECT_EQ(w->GetIntByName("Count"), 5);
    EXPECT_FLOAT_EQ(w->GetFloatByName("Alpha"), 1.0f);
    // An unknown name reads as zero, which a caller cannot tell from a property that holds zero.
    EXPECT_EQ(w->GetIntByName("NoSuch"), 0);
    EXPECT_EQ(w->GetFloatByName("NoSuch"), 0.0f);
}

// A number written as a number stores, shows and announces what its text would: the
// same fields to the bit, the same texts and the same notices, for every text form into
// float, five-decimal, int and hooked properties.
TEST_F(PropertyText, NumbersWriteWhatTheirTextsWrite) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f,       -0.0f,      1.0f,     -1.0f,      0.5f,       -0.5f,     2.999999f,
                            -2.5f,      1234.5678f, 0.015625f, 0.046875f, -0.015625f, 1e-5f,     -1e-5f,
                            0.1f,       123456.5f,  999999.7f, 1e6f,      1.5e7f,     16777217.0f, 3e9f,
                            -1e30f,     4e19f,      inf,       -inf,      nan,        198.0f + 106.0f * 0.37f};
    const char* const properties[] = {"Left", "Alpha", "Count", "Layer"};
    g_pHxManager->SetEditorMode(true); // every form's notice
    // The two widgets go through the same writes, one as text and one as numbers. Each pass starts
    // from what the last one left, so the old values in their notices must agree as well.
    TestWidget* byText = Make("byText");
    TestWidget* byNumber = Make("byNumber");
    // The floats are compared by their bits, which tells -0 from 0 and lets a NaN equal itself.
    // The other fields are included so that a write spilling into a neighbouring property shows
    // up.
    auto state = [](TestWidget* w, const char* property) {
        std::string text;
        w->GetPropertyTextByName(property, text);
        uint32_t left = 0, alpha = 0;
        std::memcpy(&left, &w->left, sizeof left);
        std::memcpy(&alpha, &w->alpha, sizeof alpha);
        return text + " " + std::to_string(left) + " " + std::to_string(alpha) + " " + std::to_string(w->count) +
               " " + std::to_string(w->layer);
    };
    // Picks the notices whose property path starts with the widget's name and a dot, and cuts the
    // name off. Without the cut, the lists of the two widgets could not be equal.
    auto notices = [](const std::string& widget) {
        std::vector<std::string> out;
        for (const SeenEvent& e : SeenWithCode(hxEvPropertyChanged))
            if (e.a.rfind(widget + ".", 0) == 0)
                out.push_back(e.a.substr(widget.size()) + " " + e.b + " " + e.c + " " + e.d + " " +
                              std::to_string(e.number));
        return out;
    };
    for (const char* property : properties)
        for (float value : values)
            for (int form : {hxNumberInt, hxNumberFloat, hxNumberFixed5}) {
                const int whole = int(std::clamp(double(value), -2e9, 2e9)); // an int for the int form
                // The text matches the form of the number: whole digits, six significant digits or
                // five decimals. With five decimals 0.015625 becomes 0.01562 and 0.046875 becomes
                // 0.04688, as exact halves round to the even digit.
                const std::string text = form == hxNumberInt     ? IntToString(whole)
                                         : form == hxNumberFloat ? FloatToString(value)
                                                                 : FormatFloatProperty(value, true);
                SCOPED_TRACE(std::string(property) + " = " + text);
                Seen().clear();
                byText->SetPropertyByName(property, text.c_str(), 0);
                byNumber->SetNumberByName(property, form == hxNumberInt ? double(whole) : double(value), form, 0);
                EXPECT_EQ(state(byNumber, property), state(byText, property));
                EXPECT_EQ(notices("byNumber"), notices("byText"));
            }
}

TEST_F(PropertyText, UnknownPropertyChangesAndPostsNothing) {
    TestWidget* w = Make("w");
    Seen().clear();
    // Even the flag that forces a notice has no effect when the name is unknown.
    w->SetPropertyByName("Nope", "5", hxSetNotifyAlways);
    // The marker shows that a failed read leaves the caller's string alone rather than emptying
    // it.
    std::string text = "kept";
    w->GetPropertyTextByName("Nope", text);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(Seen().empty());
}

TEST_F(PropertyText, LongTextsHaveNoLengthLimit) {
    TestWidget* w = Make("w");
    std::string longText(20000, 'x');
    longText += "end";
    g_pHxManager->SetEditorMode(true);
    w->SetPropertyByName("Text", longText.c_str(), 0);
    std::string text;
    w->GetPropertyTextByName("Text", text);
    EXPECT_EQ(text, longText);
    // The widget answers this event with one hxEvProperty for each of its properties.
    hxEvent list{hxEvListProperties};
    Seen().clear();
    g_pHxManager->SendEvent(&list, hxDeliverTarget, "w");
    ASSERT_EQ(SeenWithCode(hxEvProperty).size(), size_t(w->PropertyCount()));
    // Text is the fourth entry the widget lists; a property inserted before it would shift this
    // index.
    EXPECT_EQ(SeenWithCode(hxEvProperty)[3].b, longText);
}

TEST_F(PropertyText, NumbersStayInTheCLocale) {
    // Taking over the user's locale must leave the number category alone. Under a locale with a
    // decimal comma, 2.75 would otherwise be read as 2.
    ApplyUserLocale();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    TestWidget* w = Make("w");
    w->SetPropertyByName("Left", "2.75", 0);
    EXPECT_FLOAT_EQ(w->GetLeft(), 2.75f);
    EXPECT_EQ(FloatToString(0.5f), "0.5");
}

TEST(PropertyNumberText, NumbersReadAsADefaultStreamWritesThem) {
    auto streamed = [](auto value) {
        std::ostringstream stream;
        // Fixes the stream to the classic locale, so the expected text does not depend on the
        // global one.
        stream.imbue(std::locale::classic());
        stream << value;
        return stream.str();
    };
    // The smallest int is written as a subtraction because 2147483648 itself does not fit an int.
    for (int value : {0, 7, -1, 135, 2147483647, -2147483647 - 1})
        EXPECT_EQ(IntToString(value), streamed(value));
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (float value : {0.0f, -0.0f, 0.5f, 0.85f, 0.1f, 1e-5f, 123456.5f, 1234567.0f, -3.4e38f, 1.17549e-38f, inf,
                        -inf, nan})
        EXPECT_EQ(FloatToString(value), streamed(value)) << streamed(value);
    // "%f" of a large float runs past any short buffer.
    EXPECT_EQ(FormatFloatProperty(3.0e38f, false).size(), 46u);
    // The 46 characters are 39 digits before the point, the point and 6 digits after it.
    EXPECT_EQ(FormatFloatProperty(3.0e38f, false).substr(0, 4), "3000");
    EXPECT_EQ(FormatFloatProperty(-1.25f, true), "-1.25000");
}

TEST_F(PropertyText, FloatTextIsPrintfsToTheLastDigit) {
    const auto printed = [](float value, const char* format) {
        // The longest text here is a sign, 39 digits, a point and 6 decimals, 47 characters, so
        // nothing is cut off.
        char text[64];
        std::snprintf(text, sizeof text, format, double(value));
        return std::string(text);
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> values = {0.0f, -0.0f, -1e-9f, 0.85f, 1.0f / 3, 2.0f / 3, -1234.5678f, 8388607.5f,
                                 3.4e38f, -3.4e38f, 1.17549e-38f, inf, -inf, nan, -nan};
    // Halves of the last printed digit exactly (round to even) and just beside them.
    for (int i = -300; i <= 300; ++i)
        for (float step : {1.0f / 128, 1.0f / 1024, 1.0f / 4096, 1e-7f, 0.1f})
            values.push_back(float(i) * step);
    // With five decimals, 2/128 is 0.015625, an exact half that rounds down to 0.01562, while
    // 6/128 is 0.046875 and rounds up to 0.04688. The failure message prints the value in hex
    // form, which shows it exactly.
    for (float value : values) {
        EXPECT_EQ(FormatFloatProperty(value, false), printed(value, "%f")) << printed(value, "%a");
        EXPECT_EQ(FormatFloatProperty(value, true), printed(value, "%1.5f")) << printed(value, "%a");
        EXPECT_EQ(FloatToString(value), printed(value, "%.6g")) << printed(value, "%a");
    }
    for (int value : {0, 7, -1, 135, 2147483647, -2147483647 - 1})
        EXPECT_EQ(FormatIntProperty(value), std::to_string(value));
}

// A number read back is the number of the property's text, whatever its type.
TEST_F(PropertyText, NumbersReadBackAsTheirTextReads) {
    TestWidget* w = Make("w");
    ASSERT_TRUE(w);
    const struct {
        const char* property;
        const char* written;
        int asInt;
        float asFloat;
    } cases[] = {
        {"Count", "0x10", 16, 16.0f},      {"Count", "-7", -7, -7.0f},
        {"Count", "2147483647", 2147483647, 16777216.0f}, // floats cut at 2^24
        {"Left", "2.9999999", 3, 3.0f},    // "3.000000"
        {"Left", "-1.75", -1, -1.75f},     {"Alpha", "0.123456", 0, 0.12346f},
        // The same number through texts of other forms, again and again.
        {"Left", "0.123456", 0, 0.123456f}, {"Alpha", "0.123456", 0, 0.12346f},
        {"Left", "0.123456", 0, 0.123456f}, {"Count", "3", 3, 3.0f}, {"Left", "3", 3, 3.0f},
    };
    // Reading as an int cuts the fraction off, so -1.75 gives -1. 2.9999999 still gives 3, because
    // the nearest float is already 3. Left and Alpha take the same digits in turn and must keep
    // their own precision: 0.123456 against 0.12346.
    for (const auto& c : cases) {
        w->SetPropertyByName(c.property, c.written, 0);
        EXPECT_EQ(w->GetIntByName(c.property), c.asInt) << c.property << " " << c.written;
        EXPECT_EQ(w->GetFloatByName(c.property), c.asFloat) << c.property << " " << c.written;
    }
}

// A write to a shown widget repaints exactly when the property's text changes.
TEST_F(PropertyText, OnlyAWriteThatChangesTheTextRepaints) {
    TestWidget* w = Make("w");
    ASSERT_TRUE(w);
    Zestra::WidgetManager* manager = app->GetWidgetManager();
    // The text decides, not the value: 0 and -0 are equal as floats but print differently and
    // repaint, while 0.5 and 0.500001 differ as floats but print alike and do not.
    const struct {
        const char* property;
        const char* first;
        const char* second;
        bool repaints;
    } cases[] = {
        {"Left", "10", "10.0000001", false}, // the same "%f" text
        {"Left", "10", "10.5", true},         {"Left", "0", "-0", true}, // "-0.000000"
        {"Alpha", "0.5", "0.500001", false}, // Fixed5: "0.50000" both
        {"Alpha", "0.5", "0.50001", true},    {"Count", "3", "0x3", false},
        {"Count", "3", "4", true},            {"Text", "a", "a", false},
        {"Text", "a", "b", true},
    };
    for (const auto& c : cases) {
        w->SetPropertyByName(c.property, c.first, 0);
        // Painting clears the request left by the first write, so a pending repaint afterwards can
        // come from the second write alone.
        manager->PaintDirtyWidgets();
        ASSERT_FALSE(manager->RepaintPending());
        w->SetPropertyByName(c.property, c.second, 0);
        EXPECT_EQ(manager->RepaintPending(), c.repaints) << c.property << " " << c.first << " -> " << c.second;
    }
}

// The two texts are compared only when a notice is expected, so rows without one leave them empty.
struct NotifyCase {
    bool editor;
    const char* property;
    const char* first;
    const char* second;
    int flags;
    int posts; // events 15 for the second write
    const char* oldText;
    const char* newText;
};

TEST_F(PropertyText, ChangeNoticesFollowTheTypeAndTheEditor) {
    const NotifyCase cases[] = {
        {false, "Count", "1", "2", 0, 1, "1", "2"},
        {false, "Count", "3", "3", 0, 0, "", ""},
        {false, "Count", "3", "3", hxSetNotifyAlways, 1, "3", "3"},
        {false, "Left", "1", "2", 0, 0, "", ""},
        {false, "Text", "a", "b", 0, 0, "", ""},
        {false, "Color", "1", "2", 0, 0, "", ""},
        {true, "Left", "1", "2.5", 0, 1, "1.00000", "2.50000"},
        {true, "Left", "2", "2", 0, 0, "", ""},
        {true, "Text", "a", "b", 0, 1, "a", "b"},
        {true, "Text", "b", "b", hxSetNotifyAlways, 1, "b", "b"},
        {true, "Color", "0x01020304", "0xff000000", 0, 1, "0x01020304", "0xff000000"},
    };
    // Count posts its changes outside the editor too, whereas Left, Text and Color post them in
    // editor mode only. Writing an equal value posts nothing unless hxSetNotifyAlways is given.
    // The notice shows Left with five decimals, 2.50000, although reading the property gives six.
    for (const auto& c : cases) {
        g_pHxManager->SetEditorMode(c.editor);
        TestWidget* w = Make("n");
        w->SetPropertyByName(c.property, c.first, 0);
        // Drops what the first write posted, so the count covers the second write alone.
        Seen().clear();
        w->SetPropertyByName(c.property, c.second, c.flags);
        auto posts = SeenWithCode(hxEvPropertyChanged);
        ASSERT_EQ(int(posts.size()), c.posts) << c.property << " " << c.first << " -> " << c.second;
        if (c.posts) {
            EXPECT_EQ(posts[0].a, std::string("n.") + c.property);
            EXPECT_EQ(posts[0].b, c.oldText);
            EXPECT_EQ(posts[0].c, c.newText);
            // The notice carries the flags of the write unchanged as long as the widget is not
            // selected.
            EXPECT_EQ(posts[0].number, c.flags);
        }
        // The next row makes a widget with the same name, so this one has to go first.
        g_pHxManager->DeleteWidget("n");
        EndUpdate();
    }
}

TEST_F(PropertyText, NoticeOfASelectedWidgetCarriesBit2) {
    TestWidget* w = Make("w");
    w->SetEditorSelected(1);
    Seen().clear();
    // Count is used because its changes are posted without editor mode. The selection bit is added
    // to the flags passed in and does not replace them.
    w->SetPropertyByName("Count", "9", hxSetDependents);
    auto posts = SeenWithCode(hxEvPropertyChanged);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].number, hxSetDependents | hxSetSelected);
    EXPECT_EQ(posts[0].d, "1");
}

// A class made of its table alone: a read-only entry, a quiet one, a getter and setter
// through slots, a published type other than the text's, and a hook that sees the notice
// already posted.
class TableWidget : public hxWidgetEx<Zestra::Widget> {
public:
    // The order of the entries is the order in which the properties are listed, and an empty entry
    // ends the table.
    static const hxPropertyDesc kTable[];
    explicit TableWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kTable, info) {}
    int Fixed() const { return 7; }
    int Slot(int i) const { return slots[i]; }
    // Storing ten times the value shows that the setter ran: writing 4 must read back as 40.
    void SetSlot(int i, int value) { slots[i] = value * 10; }
    // Runs as the hook of Size and notes how many notices had been posted by then.
    void Grown() { noticesAtHook = int(Notices().size()); }
    // The list is static because the editor hook that fills it is a lambda without captures and
    // has no widget at hand.
    static std::vector<std::string>& Notices() {
        static std::vector<std::string> notices;
        return notices;
    }
    // The -1 means the hook has not run, which differs from a run that saw no notice.
    int size = 0, noticesAtHook = -1;
    int slots[2] = {};
    float drift = 0;
};

const hxPropertyDesc TableWidget::kTable[] = {
    hxProp::Access<&TableWidget::Fixed, nullptr>("Fixed"),
    hxProp::Field<&TableWidget::drift>("Drift").Quiet(),
    hxProp::Access<&TableWidget::Slot, &TableWidget::SetSlot>("Slot1").At(1),
    hxProp::Field<&TableWidget::size, &TableWidget::Grown>("Size").Published(hxPropFloat),
    {},
};

TEST_F(PropertyText, TableEntriesReadWriteAndNotifyAsDeclared) {
    hxRegisterWidgetClass("Table", &hxMakeWidget<TableWidget>);
    extraClasses.push_back("Table");
    g_pHxManager->SetEditorMode(true);
    // Takes the place of the fixture's recorder for a while. The cast is valid only for the event
    // code tested before it, as other events pass through here too.
    g_pHxManager->SetEditorHook([](hxEvent* event, int, const char*) {
        if (event->code == hxEvPropertyChanged)
            TableWidget::Notices().push_back(static_cast<hxPropertyChangedEvent*>(event)->property);
        return 0;
    });
    auto* w = dynamic_cast<TableWidget*>(g_pHxManager->CreateWidget("Table", "t", nullptr, ""));
    ASSERT_TRUE(w);
    const struct {
        const char* property;
        const char* written;
        const char* readBack;
        int notices;
    } cases[] = {
        {"Fixed", "3", "7", 0},
        {"Drift", "2.5", "2.500000", 0},
        {"Slot1", "4", "40", 1},
        {"Size", "0x10", "16", 1},
    };
    // Every write asks for a notice, and editor mode is on. Fixed still posts none, having no
    // setter, and neither does Drift, being quiet. The others post one each.
    for (const auto& c : cases) {
        TableWidget::Notices().clear();
        w->SetPropertyByName(c.property, c.written, hxSetNotifyAlways);
        std::string text;
        w->GetPropertyTextByName(c.property, text);
        EXPECT_EQ(text, c.readBack) << c.property;
        EXPECT_EQ(int(TableWidget::Notices().size()), c.notices) << c.property;
    }
    // The list was emptied before Size was written, so the 1 is its own notice, posted before the
    // hook ran.
    EXPECT_EQ(w->noticesAtHook, 1);

    Seen().clear();
    // The recorder has to be back before the listing, or Seen would stay empty.
    g_pHxManager->SetEditorHook(&Record);
    hxEvent list{hxEvListProperties};
    g_pHxManager->SendEvent(&list, hxDeliverTarget, "t");
    auto listed = SeenWithCode(hxEvProperty);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].number, hxPropInt);
    EXPECT_EQ(listed[1].number, hxPropFloat);
    // Size reads as the integer text 16 but is listed as a float: the published type changes the
    // listing and not the text.
    EXPECT_EQ(listed[3].number, hxPropFloat);
}

class Position : public EngineUi {};

TEST_F(Position, LayoutCoordinatesAreCentredInAWideScreen) {
    app->mConfig.width = 1360;
    app->mConfig.designWidth = 1024;
    TestWidget* w = Make("w");
    w->SetPropertyByName("Left", "0", 0);
    // The screen is 336 wider than the design, and half of that, 168, is added on the left.
    EXPECT_EQ(w->x, 168.0f);
    w->SetPropertyByName("Left", "10", 0);
    w->SetPropertyByName("Top", "20", 0);
    EXPECT_EQ(w->x, 178.0f);
    EXPECT_EQ(w->y, 20.0f);
    // GetRight stays in layout coordinates and counts from 10, not from the centred 178.
    EXPECT_EQ(w->GetRight(), 10.0f + float(w->GetWidth()));
}

TEST_F(Position, AWidgetInsideAnotherMovesWithItInAWideScreen) {
    app->mConfig.width = 1360;
    app->mConfig.designWidth = 1024;
    TestWidget* parent = Make("parent");
    TestWidget* child = Make("child", parent);
    parent->SetPropertyByName("Left", "100", 0);
    child->SetPropertyByName("Left", "10", 0);
    child->SetPropertyByName("Top", "5", 0);
    // Centred once, with its parent: 168 + 100 + 10 on the screen.
    EXPECT_EQ(child->x, 10.0f);
    EXPECT_EQ(child->y, 5.0f);
    // The child keeps x relative to its parent. Adding the 168 to both would put it at 446.
    EXPECT_EQ(child->ScreenPosition().x, 278);
    // Clipped to the layer in its own coordinates, as its parent is.
    Zestra::Graphics g;
    // A clip far larger than the layer leaves the layer's own rectangle to decide the result.
    g.clip = Zestra::IntRect(-5000, -5000, 10000, 10000);
    child->PaintClipped(&g);
    // The layer starts at -168 in layout coordinates and the child at 100 + 10 = 110, so the
    // layer's edge lies at -278 as seen from the child.
    EXPECT_EQ(g.clip.x, -168 - 110);
    EXPECT_EQ(g.clip.y, -5);
}

TEST_F(Position, OnlyLayerZeroFollowsTheZoom) {
    app->zoomX = 512;
    app->zoomY = 384;
    app->zoom = 2;
    TestWidget* w = Make("w");
    w->SetBoundsXYWH(100, 100, 100, 50);
    float x, y, s;
    w->GetScreenTransform(&x, &y, &s);
    // The widget's centre, not its corner, is moved away from the zoom point: (150 - 512) * 2 +
    // 512 = -212. Half the unscaled width is then taken off, which gives -262; the scale is
    // returned separately.
    EXPECT_EQ(x, (150 - 512) * 2 + 512 - 50.0f);
    EXPECT_EQ(y, (125 - 384) * 2 + 384 - 25.0f);
    EXPECT_EQ(s, 2.0f);
    w->SetPropertyByName("Layer", "3", 0);
    w->SetBoundsXYWH(100, 100, 100, 50);
    w->GetScreenTransform(&x, &y, &s);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 100.0f);
    EXPECT_EQ(s, 1.0f);
}

TEST_F(Position, PaintingIsClippedToTheLayer) {
    app->mConfig.width = 1360;
    app->mConfig.designWidth = 1024;
    TestWidget* w = Make("w");
    w->SetPropertyByName("Layer", "2", 0);
    w->SetPropertyByName("Left", "100", 0); // framework x 268
    w->SetPropertyByName("Top", "50", 0);
    Zestra::Graphics g;
    g.clip = Zestra::IntRect(-5000, -5000, 10000, 10000);
    w->PaintClipped(&g);
    // The default layer rectangle {-168, 0, 1360, 768} in widget coordinates.
    EXPECT_EQ(g.clip.x, -168 - 100);
    EXPECT_EQ(g.clip.y, -50);
    EXPECT_EQ(g.clip.width, 1360);
    EXPECT_EQ(g.clip.height, 768);

    g_pHxManager->SetLayerClip(2, Zestra::IntRect(0, 0, 200, 100));
    // The first painting narrowed the clip, so it is widened again before the second.
    g.clip = Zestra::IntRect(-5000, -5000, 10000, 10000);
    w->PaintClipped(&g);
    // The new rectangle starts at layout x 0, which is 100 to the left of the widget.
    EXPECT_EQ(g.clip.x, -100);
    EXPECT_EQ(g.clip.width, 200);
    g_pHxManager->ResetLayerClip(13); // no such layer: nothing changes
    // The reset of layer 13 must not have touched the rectangle set for layer 2.
    EXPECT_EQ(g_pHxManager->LayerClip(2).width, 200);
    g_pHxManager->ResetLayerClip(2);
    EXPECT_EQ(g_pHxManager->LayerClip(2).width, 1360);
}

class LayerScroll : public EngineUi {};

TEST_F(LayerScroll, WideLayersScrollInParallax) {
    TestWidget* screen = dynamic_cast<TestWidget*>(g_pHxManager->CreateWidget("Screen", "Screen", nullptr, ""));
    screen->SetPropertyByName("Layer0Width", "2048", 0);
    screen->SetPropertyByName("Layer1Width", "1536", 0);
    TestWidget* back = Make("back");
    back->SetPropertyByName("Layer", "1", 0);
    EXPECT_EQ(g_pHxManager->GetWidestLayer(), 0);
    // The furthest scroll is the widest layer less the visible width: 2048 - 1024 = 1024.
    EXPECT_EQ(g_pHxManager->GetMaxLayerScroll(), 1024);
    const struct {
        float x, layer0, layer1;
    } cases[] = {{1024, -1024, -512}, {5000, -1024, -512}, {-3, 0, 0}, {512, -512, -256}};
    // A layer moves by its share of the scroll. Layer 1 has 1536 - 1024 = 512 to spare against
    // 1024 for layer 0, so a scroll of 512 moves them by 256 and 512. Values outside 0 to 1024 are
    // clamped, and layer 2, which was given no extra width, stays put.
    for (const auto& c : cases) {
        g_pHxManager->SetLayerScroll(c.x);
        EXPECT_EQ(g_pHxManager->LayerOffsetX(0), c.layer0) << c.x;
        EXPECT_EQ(g_pHxManager->LayerOffsetX(1), c.layer1) << c.x;
        EXPECT_EQ(g_pHxManager->LayerOffsetX(2), 0.0f);
        EXPECT_EQ(back->x, c.layer1) << "widgets follow their layer";
    }
}

TEST_F(LayerScroll, EdgeCasesOfTheWidestLayer) {
    EXPECT_EQ(g_pHxManager->GetMaxLayerScroll(), 0); // no "Screen"
    // With no room to scroll, the request is clamped to 0 and the layer stays where it is.
    g_pHxManager->SetLayerScroll(100);
    EXPECT_EQ(g_pHxManager->LayerOffsetX(0), 0.0f);

    TestWidget* screen = dynamic_cast<TestWidget*>(g_pHxManager->CreateWidget("Screen", "Screen", nullptr, ""));
    screen->SetPropertyByName("Layer1Width", "1424", 0);
    screen->SetPropertyByName("Layer2Width", "1424", 0);
    screen->SetPropertyByName("Layer0Width", "-5", 0);
    // A negative width is stored as 0.
    EXPECT_EQ(g_pHxManager->GetLayerWidth(0), 0);
    EXPECT_EQ(g_pHxManager->GetWidestLayer(), 1); // equal widths: the lower layer
    // The event carries a fraction of the furthest scroll, not pixels: half of 1424 - 1024 = 400
    // moves the layer by 200.
    hxFloatEvent half;
    half.code = hxEvScrollLayers;
    half.value = 0.5f;
    g_pHxManager->SendEvent(&half, hxDeliverEverything, nullptr);
    EXPECT_EQ(g_pHxManager->LayerOffsetX(1), -200.0f);
}

} // namespace
