/*
 * Checks the platform layer's clock, message boxes, debug output, text conversion and set of
 * installed services. Several of these are reached through free functions that use whatever is
 * installed at the time, so a test installs its own object and has to take it back before that
 * object dies. The scoped helpers do this by themselves at the end of their block.
 */
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncoding.h"
#include "platform/WindowService.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(Clock, ManualClockDrivesEveryReader) {
    platform::ManualClock clock(5000);
    platform::ScopedClock scope(&clock);
    EXPECT_EQ(platform::timeGetTime(), 5000u);
    // On the manual clock a sleep moves the time forward by exactly 15 ms, and the performance
    // counter gives that same moment in nanoseconds.
    platform::Sleep(15);
    EXPECT_EQ(platform::GetTickCount(), 5015u);
    EXPECT_EQ(platform::QueryPerformanceCounter(), 5015LL * 1000000);
    clock.SetMs((int64_t(1) << 32) + 7); // the millisecond clocks wrap like the Windows ones
    EXPECT_EQ(platform::timeGetTime(), 7u);
}

TEST(Clock, SystemClockMovesForward) {
    uint32_t a = platform::timeGetTime();
    platform::Sleep(2);
    // Unsigned subtraction gives the right difference even if the counter wraps between the two
    // readings. The bound lies below the 2 ms slept because the clock counts whole milliseconds.
    EXPECT_GE(platform::timeGetTime() - a, 1u);
}

TEST(MessageBox, HeadlessAnswersWithTheDefaultButton) {
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxService(&boxes);
    struct Case {
        unsigned flags;
        int answer;
    } cases[] = {
        {platform::MB_OK, platform::IDOK},
        {platform::MB_YESNO, platform::IDYES},
        {platform::MB_YESNO | platform::MB_DEFBUTTON2, platform::IDNO},
        {platform::MB_YESNOCANCEL | platform::MB_DEFBUTTON3, platform::IDCANCEL},
        {platform::MB_OKCANCEL | platform::MB_DEFBUTTON3, platform::IDOK}, // no third button
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MessageBox("Caption", "Text", c.flags), c.answer) << c.flags;
    ASSERT_EQ(boxes.shown.size(), 5u);
    EXPECT_EQ(boxes.shown[0].caption, "Caption");
    // boxes ends with this test, so it must not stay installed.
    platform::SetMessageBoxService(nullptr);
}

TEST(DebugOutput, CaptureSeesLines) {
    platform::ScopedDebugCapture capture;
    platform::OutputDebugString("hello\n");
    EXPECT_EQ(capture.Text(), "hello\n");
}

TEST(TextEncoding, Windows1252AndUtf8) {
    EXPECT_EQ(platform::Cp1252ToUtf8("\x80 caf\xE9"), "\xE2\x82\xAC caf\xC3\xA9");
    // A character outside Windows-1252 becomes a question mark here, whereas Utf16ToCp1252 below
    // fails and leaves its result empty.
    EXPECT_EQ(platform::Utf8ToCp1252("\xE2\x82\xAC caf\xC3\xA9 \xE4\xB8\xAD"), "\x80 caf\xE9 ?");
    std::string narrow;
    EXPECT_TRUE(platform::Utf16ToCp1252(u"\u20ACa", narrow));
    EXPECT_EQ(narrow, "\x80" "a");
    EXPECT_FALSE(platform::Utf16ToCp1252(u"\u4E2D", narrow));
    EXPECT_EQ(narrow, "");
}

TEST(TextEncoding, Utf8AndUtf16) {
    std::u16string wide;
    ASSERT_TRUE(platform::Utf8ToUtf16("a\xF0\x9F\x98\x80", wide)); // U+1F600 needs a surrogate pair
    EXPECT_EQ(wide, u"a\U0001F600");
    EXPECT_EQ(platform::Utf16ToUtf8(wide), "a\xF0\x9F\x98\x80");
    // In order: two sequences cut short, a zero in overlong form, a lone surrogate, and a byte
    // that UTF-8 never uses.
    for (const char* bad : {"\xC3", "\xE2\x82", "\xC0\x80", "\xED\xA0\x80", "\xFF"})
        EXPECT_FALSE(platform::Utf8ToUtf16(bad, wide)) << bad;
}

TEST(Services, OneSetInstalledAndTakenBack) {
    testing_support::TempDir dir;
    platform::HeadlessWindowService window;
    platform::SettingsStore store(dir.Path());
    platform::HeadlessMessageBoxes boxes;
    platform::Services set;
    set.window = &window;
    set.settings = &store;
    set.messageBoxes = &boxes;
    {
        platform::ScopedServices installed(set);
        EXPECT_EQ(platform::InstalledWindowService(), &window);
        EXPECT_EQ(&platform::CurrentSettingsStore(), &store);
        platform::MessageBox("Caption", "Text", platform::MB_OK);
        EXPECT_EQ(boxes.shown.size(), 1u);
        // A set with only a window leaves the store and the boxes as they are.
        platform::HeadlessWindowService other;
        platform::Services windowOnly;
        windowOnly.window = &other;
        platform::ScopedServices second(windowOnly);
        EXPECT_EQ(platform::InstalledWindowService(), &other);
        EXPECT_EQ(&platform::CurrentSettingsStore(), &store);
    }
    // second was declared last and is destroyed first; undoing the two sets in that order ends
    // with no window service.
    EXPECT_EQ(platform::InstalledWindowService(), nullptr);
    EXPECT_NE(&platform::CurrentSettingsStore(), &store);
    platform::MessageBox("Caption", "Text", platform::MB_OK);
    EXPECT_EQ(boxes.shown.size(), 1u); // the default service answers now
}
