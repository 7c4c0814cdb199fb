#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/LinkLauncher.h"
#include "platform/MessageBox.h"
#include "tests/framework/app/TestApp.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs a test in a working folder of its own and puts the old one back.
struct InFolder {
    InFolder() : old(platform::CurrentFolder()) { platform::ChangeCurrentFolder(dir.Path()); }
    ~InFolder() { platform::ChangeCurrentFolder(old); }
    testing_support::TempDir dir;
    std::string old;
};

struct Boxes {
    Boxes() { platform::SetMessageBoxService(&boxes); }
    ~Boxes() { platform::SetMessageBoxService(nullptr); }
    platform::HeadlessMessageBoxes boxes;
};

} // namespace

TEST(StringTable, BuiltInTextsAndDefaults) {
    TestApp app;
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", "x"), "OK");
    EXPECT_EQ(app.GetString("NEW_VERSION_BODY", ""),
              "There is an update available for this product.  Would you like to visit the web site to download it?");
    EXPECT_EQ(app.StringCount(), 8u);
    EXPECT_EQ(app.GetString("FATAL_ERROR", "FATAL ERROR"), "FATAL ERROR"); // absent: the default unchanged
    app.SetString(u"Schwerer Fehler \u00E9", "FATAL_ERROR");
    app.SetString(u"Fehler", "FATAL_ERROR");
    EXPECT_EQ(app.GetString("FATAL_ERROR", "FATAL ERROR"), "Fehler");
}

TEST(Popups, MessageBoxesAndFatalPopupsAreShownAndLogged) {
    Boxes log;
    TestApp app;
    app.SetString(u"Fehler", "FATAL_ERROR");
    EXPECT_EQ(app.ShowMessageBox("Save?", "Question", platform::MB_YESNO | platform::MB_DEFBUTTON2), platform::IDNO);
    EXPECT_EQ(app.ShowMessageBoxWide(u"Caf\u00E9 \u0416", u"Title", platform::MB_OK), platform::IDOK);
    app.ShowFatalPopup("Broken");
    ASSERT_EQ(log.boxes.shown.size(), 3u);
    EXPECT_EQ(log.boxes.shown[0].caption, "Question");
    EXPECT_EQ(log.boxes.shown[1].text, "Caf\xE9 ?"); // a character without a narrow form shows as '?'
    EXPECT_EQ(log.boxes.shown[2].caption, "Fehler");
    EXPECT_EQ(log.boxes.shown[2].text, "Broken");
    EXPECT_EQ(log.boxes.shown[2].flags, unsigned(platform::MB_ICONERROR));
    app.Shutdown(); // no fatal box while shutting down
    app.ShowFatalPopup("Late");
    EXPECT_EQ(log.boxes.shown.size(), 3u);
}

TEST(Popups, LeavingAPopupForgetsKeysAndReleasesHeldButtons) {
    TestApp app;
    Zestra::WidgetManager* wm = app.GetWidgetManager();
    ProbeWidget widget;
    widget.SetBoundsXYWH(0, 0, 100, 100);
    wm->AttachChild(&widget);
    wm->OnKeyPressed('A');
    wm->OnPointerDown(10, 10, 1);
    ASSERT_EQ(wm->pressed, &widget);
    app.MainWindowProc(platform::WindowMessage{0, platform::WM_KEYDOWN, platform::VK_CONTROL, 0});
    ASSERT_TRUE(app.Life().ctrlHeld);
    app.ShowMessageBox("text", "caption", platform::MB_OK);
    EXPECT_FALSE(wm->keyTable['A']);
    EXPECT_FALSE(app.Life().ctrlHeld);
    EXPECT_EQ(wm->pressed, nullptr);
    EXPECT_EQ(wm->heldButtons, 0);
    wm->DetachChild(&widget);
}

TEST(Popups, ScreenSaverModeWritesScrErrorTxt) {
    Boxes log;
    InFolder folder;
    TestApp app;
    platform::SetCommandLineText("\"g\" -screensaver");
    app.ParseCommandLine();
    EXPECT_EQ(app.ShowMessageBox("first", "caption", platform::MB_YESNO | platform::MB_DEFBUTTON2), platform::IDOK);
    app.ShowFatalPopup("second");
    EXPECT_TRUE(log.boxes.shown.empty());
    std::string text = folder.dir.Read("ScrError.txt");
    // "%s %s %u\n": the text, hh:mm:ss and the tick count.
    size_t nl = text.find('\n');
    ASSERT_NE(nl, std::string::npos);
    std::string first = text.substr(0, nl);
    EXPECT_EQ(first.rfind("first ", 0), 0u) << first;
    EXPECT_EQ(first[8], ':');
    EXPECT_EQ(first[11], ':');
    EXPECT_EQ(first[14], ' ');
    EXPECT_EQ(text.substr(nl + 1).rfind("second ", 0), 0u);
}

TEST(Dialogs, InsertFindAndRemove) {
    TestApp app;
    Zestra::WidgetManager* wm = app.GetWidgetManager();
    Zestra::Dialog* d = app.ShowDialogById(5, true, "Header", "Body", "", 1);
    EXPECT_EQ(app.FindDialog(5), d);
    EXPECT_EQ(app.DialogCount(), 1);
    // Sized to half the width, placed at a fifth of the height.
    EXPECT_EQ(d->width, 512);
    EXPECT_EQ(d->x, 256);
    EXPECT_EQ(d->y, 153);
    EXPECT_EQ(d->height, d->GetPreferredHeight(512));
    EXPECT_EQ(wm->Children().size(), 3u); // the dialog and its two buttons
    EXPECT_EQ(wm->modal, d);

    Zestra::Dialog* replacement = app.NewDialog(5, false, "Again", "", "", 3);
    app.InsertDialogWithId(5, replacement); // the old dialog is removed and queued for deletion
    EXPECT_EQ(d->result, 0);
    EXPECT_EQ(app.FindDialog(5), replacement);
    EXPECT_EQ(wm->modal, nullptr);
    ASSERT_EQ(app.DeferredDeletes().size(), 1u);
    EXPECT_EQ(app.DeferredDeletes().front().second.get(), d);

    // Dialog buttons reach the button listener as 2000 + id and 3000 + id.
    struct Listener : TestApp {
        std::vector<int> pressed, released;
        void OnButtonPressedSimple(int id) override { pressed.push_back(id); }
        void OnButtonReleased(int id) override { released.push_back(id); }
    } listener;
    Zestra::Dialog* asked = listener.NewDialog(7, true, "", "", "", 2);
    asked->OnButtonPressedSimple(Zestra::Dialog::kButtonYes);
    asked->OnButtonReleased(Zestra::Dialog::kButtonNo);
    asked->OnButtonReleased(42);
    EXPECT_EQ(listener.pressed, std::vector<int>{2007});
    EXPECT_EQ(listener.released, std::vector<int>{3007});
    EXPECT_EQ(asked->result, Zestra::Dialog::kButtonNo);
    delete asked;

    EXPECT_TRUE(app.RemoveDialogById(5));
    EXPECT_FALSE(app.RemoveDialogById(5));
    EXPECT_EQ(app.DialogCount(), 0);
    EXPECT_TRUE(wm->Children().empty());
    app.ProcessDeferredDeletes();
    EXPECT_TRUE(app.DeferredDeletes().empty());
}

TEST(Links, OnlyWebLinksAreOpenedOnceWhilePending) {
    platform::RecordingLinkLauncher launcher;
    platform::SetLinkLauncher(&launcher);
    struct App : TestApp {
        std::vector<std::string> failed;
        void OnLinkOpenFailed(const std::string& a) override {
            failed.push_back(a);
            TestApp::OnLinkOpenFailed(a);
        }
    } app;
    EXPECT_FALSE(app.OpenLink("file:///etc/passwd", false));
    EXPECT_FALSE(app.OpenLink("; rm -rf ~", false));
    EXPECT_EQ(app.failed.size(), 2u);
    EXPECT_FALSE(app.Links().pending);
    EXPECT_TRUE(app.OpenLink("https://example.com/", true));
    EXPECT_TRUE(app.OpenLink("https://example.com/", true)); // pending: not opened again
    EXPECT_EQ(launcher.launched, std::vector<std::string>{"https://example.com/"});
    EXPECT_TRUE(app.Links().pending);
    app.OnLinkOpened("https://example.com/"); // quit after the link
    EXPECT_FALSE(app.Links().pending);
    EXPECT_TRUE(app.Life().shuttingDown);
    platform::SetLinkLauncher(nullptr);
}

TEST(Links, TheTimerDecidesWhetherTheBrowserOpened) {
    platform::RecordingLinkLauncher launcher;
    platform::SetLinkLauncher(&launcher);
    platform::ManualClock clock;
    platform::ScopedClock scope(&clock);
    struct App : TestApp {
        int failed = 0;
        void OnLinkOpenFailed(const std::string& a) override {
            ++failed;
            TestApp::OnLinkOpenFailed(a);
        }
    } app;
    app.mConfig.windowed = true;
    app.Init();
    app.Headless().timerEnabled = false; // the test sends the timer's messages
    // The timer acts while the loop runs: the test runs inside the first update.
    bool ran = false;
    app.onFrame = [&] {
        if (ran)
            return;
        ran = true;
        ASSERT_TRUE(app.OpenLink("https://example.com/", false));
        auto timer = [&](int ms) {
            clock.Advance(ms);
            app.MainWindowProc(platform::WindowMessage{app.MainWindow(), platform::WM_TIMER, 100, 0});
            while (app.DispatchQueuedMessage()) {
            }
        };
        for (int t = 0; t < 11900; t += 100)
            timer(100);
        EXPECT_EQ(app.failed, 0);
        timer(200); // more than 12 s after opening, still active, the timer ran 5 s without a gap
        EXPECT_EQ(app.failed, 1);
        EXPECT_FALSE(app.Links().pending);

        ASSERT_TRUE(app.OpenLink("https://example.org/", false));
        app.MainWindowProc(platform::WindowMessage{app.MainWindow(), platform::WM_ACTIVATEAPP, 0, 0});
        app.DispatchQueuedMessage(); // losing the focus counts as the browser having opened
        EXPECT_FALSE(app.Links().pending);
        EXPECT_EQ(app.failed, 1);
        app.Headless().Inject(platform::WM_CLOSE);
    };
    app.Run();
    EXPECT_TRUE(ran);
    platform::SetLinkLauncher(nullptr);
}

TEST(SingleInstanceDeathTest, SecondInstanceNotifiesTheFirstAndEnds) {
    // Warnings reach standard error here, also in the death test's child, which runs the
    // test afresh: its "first" is already the second instance.
    struct WarningsToStandardError {
        platform::DebugSink previous = platform::SetDebugSink([](platform::DebugChannel channel, const std::string& text) {
            if (channel == platform::DebugChannel::Warning)
                std::fputs(text.c_str(), stderr);
        });
        ~WarningsToStandardError() { platform::SetDebugSink(previous); }
    } terminal;
    TestApp first;
    first.mConfig.windowed = true;
    first.Init();
    // The second says on the terminal which copy runs and that it came to the front.
    const std::string said = "ZestraApp is already running for this user \\(process " + std::to_string(getpid()) +
                             ", data folder /[^)]*\\)\\. It was brought to the front; this start ends";
    EXPECT_EXIT(
        {
            TestApp second;
            second.mConfig.windowed = true;
            second.Init();
        },
        testing::ExitedWithCode(0), said);
    EXPECT_EQ(first.Life().notifyMessage, platform::RegisterWindowMessage("TestProductNotify"));
    // The notice reaches the first instance as its notify message, which restores its window.
    first.Headless().minimized = true;
    first.LoopStep(nullptr);
    ASSERT_FALSE(first.Headless().shows.empty());
    EXPECT_EQ(first.Headless().shows.back().second, platform::SW_RESTORE);
}

TEST(SingleInstance, ScreenSaverModeRunsAlongside) {
    TestApp first;
    first.mConfig.windowed = true;
    first.Init();
    TestApp second;
    second.mConfig.windowed = true;
    platform::SetCommandLineText("\"g\" -screensaver");
    second.Init(); // would end the process if it enforced a single instance
    EXPECT_TRUE(second.Life().initialized);
    EXPECT_FALSE(second.mConfig.enforceSingleInstance);
}

TEST(AppDiagnostics, TextNamesProductVersionAndThread) {
    platform::ManualClock clock(5000);
    platform::ScopedClock scope(&clock);
    TestApp app;
    app.mConfig.productVersion = "1.0";
    app.mConfig.windowed = true;
    clock.Advance(3723000);
    std::string text = app.GetDiagnosticText();
    EXPECT_EQ(text.rfind("Product: TestProduct\r\nVersion: 1.0\r\nTime Loaded: 01:02:03\r\nFullscreen: No\r\n"
                         "Primary ThreadId: ",
                         0),
              0u)
        << text;
}
