/*
 * Drives the main window through a headless window service and checks what the application does
 * with its messages. MainWindowProc deals with some messages at once and puts others in the
 * application's own queue; DispatchQueuedMessage or LoopStep later takes them out and acts on
 * them, passing input on to the widgets. Tests either call MainWindowProc directly or inject
 * messages for the loop to fetch. The MainWindow tests instead set the work area, title, language
 * or icon first, then create the window and read back the spec the service was given.
 */
#include "framework/TextLanguage.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/MessageBox.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The member order matters: the clock is in place before the application is built and stays until
// after it is destroyed.
struct WindowFixture : testing::Test {
    ManualClock clock;
    ScopedClock scope{&clock};
    TestApp app;
    void SetUp() override {
        app.mConfig.windowed = true;
        app.Init();
    }
    WindowMessage Msg(uint32_t id, WPARAM w = 0, LPARAM l = 0) { return WindowMessage{app.MainWindow(), id, w, l}; }
    // Lists just the message ids, oldest first. It is static so that tests can also look into an
    // application other than the fixture's.
    static std::vector<uint32_t> Queued(const TestApp& a) {
        std::vector<uint32_t> ids;
        for (const WindowMessage& m : a.QueuedMessages())
            ids.push_back(m.message);
        return ids;
    }
    std::vector<uint32_t> Queued() { return Queued(app); }
};

} // namespace

TEST_F(WindowFixture, QueueingRules) {
    // What is sent and what may remain in the queue. A second timer is dropped while one is
    // waiting, and a display change is dropped behind a colour change even with a mouse move
    // between them. After a close nothing more gets in, not even another close.
    struct Case {
        const char* what;
        std::vector<uint32_t> sent, queued;
    } cases[] = {
        {"timer after timer", {WM_TIMER, WM_TIMER}, {WM_TIMER}},
        {"timer after a move", {WM_MOUSEMOVE, WM_TIMER}, {WM_MOUSEMOVE, WM_TIMER}},
        {"nothing after close", {WM_CLOSE, WM_KEYDOWN, WM_TIMER, WM_CLOSE}, {WM_CLOSE}},
        {"one colour or display change", {WM_SYSCOLORCHANGE, WM_MOUSEMOVE, WM_DISPLAYCHANGE},
         {WM_SYSCOLORCHANGE, WM_MOUSEMOVE}},
        {"input and window state", {WM_MOVE, WM_SIZE, WM_ACTIVATEAPP, WM_CHAR, WM_KEYUP, WM_SYSKEYUP, WM_MOUSEWHEEL,
                                    WM_LBUTTONDBLCLK, WM_MBUTTONUP},
         {WM_MOVE, WM_SIZE, WM_ACTIVATEAPP, WM_CHAR, WM_KEYUP, WM_SYSKEYUP, WM_MOUSEWHEEL, WM_LBUTTONDBLCLK,
          WM_MBUTTONUP}},
        {"handled at once", {WM_PAINT, WM_SETCURSOR, WM_MBUTTONDBLCLK, WM_SYSCHAR}, {}},
    };
    for (const Case& c : cases) {
        // A new application for each row, so that a close or a waiting timer from one row cannot
        // affect the next.
        TestApp fresh;
        for (uint32_t id : c.sent)
            fresh.MainWindowProc(WindowMessage{0, id, id == WM_ACTIVATEAPP ? 1u : 0u, 0});
        EXPECT_EQ(Queued(fresh), c.queued) << c.what;
    }
}

TEST_F(WindowFixture, ThreeQueuedInputMessagesTakeThreeInputPhases) {
    ProbeWidget widget;
    Zestra::WidgetManager* wm = app.GetWidgetManager();
    wm->AttachChild(&widget);
    wm->focus = &widget;
    // Keeps timer messages out of the queue, where they would take input phases meant for the
    // three keys.
    app.Headless().timerEnabled = false;
    for (int key : {'A', 'B', 'C'})
        app.Headless().Inject(WM_KEYDOWN, WPARAM(key));
    // A step handles one key, so after step 1 the widget has 'A' and the loop is still in its
    // input phase; after step 3 the queue is empty and the loop moves on to the update.
    for (int step = 1; step <= 3; ++step) {
        app.LoopStep(nullptr);
        EXPECT_EQ(int(widget.keys.size()), step);
        EXPECT_EQ(app.Loop().phase, step < 3 ? Zestra::kLoopInput : Zestra::kLoopUpdateDue) << step; // the timed phase waits for an empty queue
    }
    EXPECT_EQ(widget.keys, (std::vector<int>{'A', 'B', 'C'}));
    EXPECT_EQ(app.keyDowns.size(), 3u); // the game's key hook saw each key first
    // The widget is a local and dies before the fixture's application, so the manager must let go
    // of its pointer first.
    wm->DetachChild(&widget);
}

TEST_F(WindowFixture, KeyHookCanEatAKeyAndModifiersAreTracked) {
    // The hook runs inside MainWindowProc, before queueing. 'Q' is therefore logged in keyDowns
    // but missing from the queue, which leaves Ctrl down, Ctrl up and 'W'.
    app.eatKey = 'Q';
    app.MainWindowProc(Msg(WM_KEYDOWN, VK_CONTROL));
    app.MainWindowProc(Msg(WM_KEYDOWN, 'Q'));
    app.MainWindowProc(Msg(WM_KEYUP, VK_CONTROL));
    app.MainWindowProc(Msg(WM_KEYDOWN, 'W'));
    EXPECT_EQ(Queued(), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN}));
    ASSERT_EQ(app.keyDowns.size(), 3u);
    // Ctrl is followed through the messages themselves: held when 'Q' arrives, released before
    // 'W'.
    EXPECT_TRUE(app.keyDowns[1].ctrl);
    EXPECT_FALSE(app.keyDowns[2].ctrl);
}

TEST_F(WindowFixture, AltF4ClosesAndAltEnterTogglesTheScreenMode) {
    // Initialising may already have passed messages to default processing; the counts below need
    // an empty list.
    app.Headless().defaultProcessed.clear();
    app.MainWindowProc(Msg(WM_SYSKEYDOWN, VK_F4));
    ASSERT_EQ(app.Headless().defaultProcessed.size(), 1u);
    EXPECT_EQ(app.Headless().defaultProcessed[0].wParam, uint64_t(VK_F4));
    WindowMessage next;
    // Default processing answers Alt+F4 with a WM_CLOSE in the system's queue. It is read here
    // directly and never reaches MainWindowProc, so the dispatch below does not close the
    // application.
    ASSERT_TRUE(app.Headless().PeekMessage(next));
    EXPECT_EQ(next.message, uint32_t(WM_CLOSE));

    app.Headless().defaultProcessed.clear();
    EXPECT_EQ(app.MainWindowProc(Msg(WM_SYSKEYDOWN, VK_RETURN)), 0);
    EXPECT_EQ(app.MainWindowProc(Msg(WM_SYSCHAR, '\r')), 0);
    EXPECT_TRUE(app.Headless().defaultProcessed.empty()); // no menu, no beep
    // Alt+Enter is only queued when it arrives. The switch happens during dispatch, so the count
    // is taken before it.
    size_t windows = app.Headless().created.size();
    while (app.DispatchQueuedMessage()) { // Alt+F4, then Alt+Enter
    }
    EXPECT_FALSE(app.mConfig.windowed);
    // The mode is changed by making a new window and destroying the old one, not by altering it in
    // place.
    EXPECT_EQ(app.Headless().created.size(), windows + 1);
    EXPECT_TRUE(app.Headless().created.back().spec.fullScreen);
    EXPECT_EQ(app.Headless().destroyed.size(), 1u);
}

TEST_F(WindowFixture, AltEnterBringsTheSoundDeviceBackWithoutFocusEvents) {
    auto deviceReady = [] { return (Zestra::GetSoundEngineFlags() & Zestra::SOUND_ENGINE_DEVICE_READY) != 0; };
    ASSERT_TRUE(deviceReady());
    app.Headless().Inject(WM_SYSKEYDOWN, VK_RETURN);
    // No activation message is sent, so the sound device has to come back through the mode change
    // itself.
    for (int i = 0; i < 5; ++i)
        app.LoopStep(nullptr);
    ASSERT_EQ(app.Headless().created.size(), 2u); // the window was made anew
    EXPECT_TRUE(deviceReady());
}

TEST_F(WindowFixture, CloseGoesThroughCloseRequestedToShutdown) {
    app.Headless().Inject(WM_CLOSE);
    app.Headless().Inject(WM_KEYDOWN, 'A'); // not queued after the close
    // Returns once the queued close has been handled. The events show the order: the close is
    // requested first, shutdown is prepared next, and the main loop reports its end last.
    app.Run();
    EXPECT_EQ(app.events, (std::vector<std::string>{"CloseRequested", "PreShutdown", "MainLoopDone"}));
    EXPECT_TRUE(app.Life().shuttingDown);
    EXPECT_FALSE(app.Life().cursorThreadRunning);
    EXPECT_TRUE(app.Life().loadingThreadFinished);
    EXPECT_EQ(app.Headless().shows.back().second, SW_HIDE);
}

TEST_F(WindowFixture, MouseInputReachesTheWidgetsInApplicationCoordinates) {
    ProbeWidget widget;
    Zestra::WidgetManager* wm = app.GetWidgetManager();
    wm->AttachChild(&widget);
    wm->focus = &widget;
    // The window is half the logical size: positions scale up.
    wm->SetCoordTransform(Zestra::IntRect{0, 0, 1024, 768}, Zestra::IntRect{0, 0, 512, 384});
    // The transform doubles positions, 1024 over 512: (100, 50) arrives as (200, 100). The last
    // two numbers in the expected entry are the button, 0 for left, and the click count, 2 for a
    // double click.
    app.MainWindowProc(Msg(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(100, 50)));
    // Positions are signed 16-bit halves. A captured mouse can be left of the window, and -3 must
    // become -6 rather than a number near 131000.
    app.MainWindowProc(Msg(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(-3, 10)));
    // The wheel distance is the signed upper half of wParam, 120 to a notch, so -240 is two
    // notches towards the user.
    app.MainWindowProc(Msg(WM_MOUSEWHEEL, WPARAM(uint16_t(int16_t(-240))) << 16, 0));
    while (app.DispatchQueuedMessage()) {
    }
    ASSERT_EQ(app.mouseDowns.size(), 2u);
    EXPECT_EQ(app.mouseDowns[0], (std::vector<int>{200, 100, 0, 2}));
    EXPECT_EQ(app.mouseDowns[1], (std::vector<int>{-6, 20, 1, 1}));
    EXPECT_EQ(widget.wheel, std::vector<int>{-2});
    // One capture for each of the two button presses; the wheel takes none.
    EXPECT_EQ(app.Headless().captures, 2);
    EXPECT_TRUE(app.Life().mouseInWindow);
    wm->DetachChild(&widget);
}

TEST_F(WindowFixture, MinimisingMutesAndLosingTheFocusReleasesInput) {
    ProbeWidget widget;
    // The bounds make the press at (5, 5) land on the widget, so there is a pressed widget to
    // release later.
    widget.SetBoundsXYWH(0, 0, 50, 50);
    Zestra::WidgetManager* wm = app.GetWidgetManager();
    wm->AttachChild(&widget);
    wm->OnPointerDown(5, 5, 1);
    wm->OnKeyPressed('K');
    // Only the size message is sent. Minimising has to drop the focus by itself, and with it the
    // held key and the pressed widget, for which no release will arrive.
    app.MainWindowProc(Msg(WM_SIZE, SIZE_MINIMIZED));
    app.DispatchQueuedMessage();
    EXPECT_TRUE(app.Life().minimized);
    EXPECT_FALSE(app.Life().hasFocus);
    EXPECT_EQ(app.Audio().autoMuteCount, 2); // once for minimising, once for the focus it took
    EXPECT_FALSE(wm->keyTable['K']);
    EXPECT_EQ(wm->pressed, nullptr);
    app.MainWindowProc(Msg(WM_SIZE, SIZE_RESTORED));
    app.DispatchQueuedMessage();
    EXPECT_TRUE(app.Life().hasFocus);
    // Restoring undoes both mutes. Were one left over, the application would stay silent after
    // coming back.
    EXPECT_EQ(app.Audio().autoMuteCount, 0);
    EXPECT_EQ(app.Audio().muteCount, 0);
    wm->DetachChild(&widget);
}

TEST(MainWindow, SizedToTheWorkAreaAndPlaced) {
    // The frame set below adds 6 to the width and 29 to the height. Centred, x is (1920 - 1030) /
    // 2 = 445. In a work area 700 high, the client gets 700 - 29 = 671 and, at 4 to 3, a width of
    // 894. The clamped case keeps 4 pixels from the edges, so y is 30 + 4 = 34.
    struct Case {
        const char* what;
        ScreenRect work;
        int preferredX, preferredY;
        int clientW, clientH, x, y;
    } cases[] = {
        {"fits, centred", {0, 0, 1920, 1050}, -1, -1, 1024, 768, 445, 96},
        {"shrunk to the same aspect", {0, 0, 1024, 700}, -1, -1, 894, 671, 62, 0},
        {"preferred position", {0, 0, 1920, 1050}, 200, 100, 1024, 768, 200, 100},
        {"preferred, clamped", {0, 30, 1920, 1050}, 1500, 0, 1024, 768, 1920 - 1030 - 4, 34},
    };
    for (const Case& c : cases) {
        TestApp app;
        app.Headless().workArea = c.work;
        app.Headless().frame = ScreenRect{3, 26, 3, 3};
        app.mConfig.windowed = true;
        // Goes through the store, as a position saved by an earlier run would; -1 stands for no
        // preference. The values must be there before the load, and the load must come before the
        // window is created.
        for (auto value : {std::make_pair("PreferredX", c.preferredX), std::make_pair("PreferredY", c.preferredY)}) {
            int32_t v = value.second;
            app.RegistryWrite(value.first, REG_DWORD, &v, 4);
        }
        app.LoadRegistrySettings(); // where the user left the window last time
        app.mConfig.title = "Vesperin \x80";
        app.CreateMainWindow();
        ASSERT_EQ(app.Headless().created.size(), 1u) << c.what;
        const WindowSpec& spec = app.Headless().created[0].spec;
        EXPECT_FALSE(spec.fullScreen);
        EXPECT_EQ(spec.clientWidth, c.clientW) << c.what;
        EXPECT_EQ(spec.clientHeight, c.clientH) << c.what;
        EXPECT_EQ(spec.x, c.x) << c.what;
        EXPECT_EQ(spec.y, c.y) << c.what;
        // The title was given in Windows-1252, where 0x80 is the euro sign; the window service
        // receives it as UTF-8.
        EXPECT_EQ(spec.titleUtf8, "Vesperin \xE2\x82\xAC");
        EXPECT_TRUE(app.Screen().actualWindowed);
    }
}

TEST(MainWindow, KoreanTitleAndWideBoxesReachTheSystemWhole) {
    const std::string korean = "\xEB\xB2\xA0\xEC\x8A\xA4\xED\x8E\x98\xEB\xA6\xB0 3"; // UTF-8
    HeadlessMessageBoxes boxes;
    SetMessageBoxService(&boxes);
    struct Case {
        unsigned char language;
        std::string title, shown;
    } cases[] = {
        {5, korean, korean},
        {6, korean, korean},
        {6, "Broken \xE9", ""},                  // not UTF-8: no title rather than garbage
        {0, "Caf\xE9", "Caf\xC3\xA9"},           // Windows-1252 in the other languages
    };
    for (const Case& c : cases) {
        // The language decides how the title's bytes are read: UTF-8 for 5 and 6, Windows-1252 for
        // 0. It has to be set before the window is created.
        Zestra::SetTextLanguage(c.language);
        TestApp app;
        app.mConfig.title = c.title;
        app.CreateMainWindow();
        ASSERT_EQ(app.Headless().created.size(), 1u);
        EXPECT_EQ(app.Headless().created[0].spec.titleUtf8, c.shown) << int(c.language);
    }
    // The language is global and would otherwise carry over into later tests.
    Zestra::SetTextLanguage(0);
    {
        TestApp app;
        // The last character lies outside the 16-bit range and takes two UTF-16 units, which must
        // be joined into the four bytes F0 9F 98 80 instead of being converted one by one.
        std::u16string text = u"\uBCA0\uC2A4\uD398\uB9B0 \U0001F600";
        EXPECT_EQ(app.ShowMessageBoxWide(text, u"\uC624\uB958", MB_OK), IDOK);
        app.ShowFatalPopupWide(u"\uC624\uB958");
    }
    SetMessageBoxService(nullptr);
    ASSERT_EQ(boxes.shown.size(), 2u);
    // Dropping the final 3 leaves the word and its space, the same start as the wide text.
    EXPECT_EQ(boxes.shown[0].textUtf8, korean.substr(0, korean.size() - 1) + "\xF0\x9F\x98\x80");
    EXPECT_EQ(boxes.shown[0].captionUtf8, "\xEC\x98\xA4\xEB\xA5\x98");
    EXPECT_EQ(boxes.shown[1].textUtf8, "\xEC\x98\xA4\xEB\xA5\x98");
    EXPECT_EQ(boxes.shown[1].captionUtf8, "FATAL ERROR");
    EXPECT_EQ(boxes.shown[1].flags, unsigned(MB_ICONERROR));
}

TEST(MainWindow, ADesktopSmallerThanTheFrameDoesNotHang) {
    TestApp app;
    app.Headless().workArea = ScreenRect{0, 0, 20, 20};
    app.mConfig.windowed = true;
    app.CreateMainWindow();
    ASSERT_EQ(app.Headless().created.size(), 1u);
    // There is no room left for a client area, so shrinking has to stop at a height of 1 instead
    // of going on to zero or below.
    EXPECT_EQ(app.Headless().created[0].spec.clientHeight, 1);
}

namespace {

// An application whose icon is resource 106, as the game's.
struct IconApp : TestApp {
    int GetAppIcon() override { return 106; }
};

} // namespace

TEST(MainWindow, CarriesTheIconOfGetAppIcon) {
    testing_support::TempDir data;
    ImageLib::Image picture;
    picture.Allocate(16, 8);
    // Opaque pixels numbered by position, so that a swapped row or column would show: column 3 of
    // row 1 is 16 + 3 = 19, or 0xFF000013.
    for (int i = 0; i < 16 * 8; ++i)
        picture.pixels[size_t(i)] = 0xFF000000u | uint32_t(i);
    // The file name carries the number GetAppIcon returns, which is how the picture is found.
    ASSERT_TRUE(ImageLib::SavePngImage(data.Path() + "icon106.png", picture));
    Zestra::InitGroupFileSystem(data.Path());

    IconApp app;
    app.mConfig.windowed = true;
    app.CreateMainWindow();
    ASSERT_EQ(app.Headless().icons.size(), 1u);
    const HeadlessWindowService::Icon& icon = app.Headless().icons[0];
    EXPECT_EQ(icon.hwnd, app.MainWindow());
    EXPECT_EQ(icon.width, 16);
    EXPECT_EQ(icon.height, 8);
    EXPECT_EQ(icon.pixels, std::vector<uint32_t>(picture.pixels.get(), picture.pixels.get() + 16 * 8));
    // A window made again (Alt+Enter) gets it again.
    app.ChangeScreenModeWindowed(false);
    EXPECT_EQ(app.Headless().icons.size(), 2u);

    // No icon resource, or no picture for it: no icon.
    TestApp plain;
    // The picture for 106 can still be found here, so the icon is absent because this application
    // names none. The next case is the reverse: a number without a picture.
    plain.CreateMainWindow();
    EXPECT_TRUE(plain.Headless().icons.empty());
    testing_support::TempDir empty;
    Zestra::InitGroupFileSystem(empty.Path());
    IconApp missing;
    missing.CreateMainWindow();
    EXPECT_TRUE(missing.Headless().icons.empty());
    // The file system is global and points at a temporary folder that disappears with this test.
    Zestra::ReleaseGroupFileSystem();
}
