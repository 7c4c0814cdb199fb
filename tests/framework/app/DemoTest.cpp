#include "framework/Utilities.h"
#include "framework/graphics/display/D3DTester.h"
#include "framework/graphics/display/DDInterface.h"
#include "platform/GraphicsCard.h"
#include "platform/MessageBox.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/graphics/fonts/Font.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/ScreenCheck.h"
#include "tests/framework/app/TestApp.h"
#include "tests/support/XCapture.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <random>
#include <thread>

// Its own namespace: the folder's test files compile as one unit.
namespace demo_test {

using namespace platform;
using Zestra::StrFormat;

namespace {

// A widget that writes every call it gets into the log of its application.
class LogWidget : public Zestra::Widget {
public:
    explicit LogWidget(std::function<void(const std::string&)> note) : note_(std::move(note)) {
        SetBoundsXYWH(100, 100, 200, 200);
        acceptsFocus = true;
    }
    void OnKeyPressed(int key) override { note_(StrFormat("widget key %d", key)); }
    void OnKeyReleased(int key) override { note_(StrFormat("widget key up %d", key)); }
    void OnChar(char c) override { note_(StrFormat("widget char %d", int(uint8_t(c)))); }
    void OnWheel(int steps) override { note_(StrFormat("widget wheel %d", steps)); }
    void OnFocusGained() override { note_("widget focus"); }
    void OnFocusLost() override { note_("widget focus lost"); }
    void OnPointerEnter() override { note_("widget enter"); }
    void OnPointerLeave() override { note_("widget leave"); }
    void OnPointerMove(int x, int y) override { note_(StrFormat("widget move %d,%d", x, y)); }
    void OnPointerDrag(int x, int y) override { note_(StrFormat("widget drag %d,%d", x, y)); }
    void OnPointerDown(int x, int y, int code) override { note_(StrFormat("widget down %d,%d %d", x, y, code)); }
    void OnPointerUp(int x, int y, int code) override { note_(StrFormat("widget up %d,%d %d", x, y, code)); }

private:
    std::function<void(const std::string&)> note_;
};

// An application that logs, with the update number, what the game and the widgets see.
class DemoApp : public TestApp {
public:
    explicit DemoApp(const std::string& commandLine) : widget([this](const std::string& s) { Note(s); }) {
        SetCommandLineText(commandLine);
        mConfig.windowed = true;
        mConfig.productVersion = "1.0";
        GetWidgetManager()->AttachChild(&widget);
    }
    ~DemoApp() override { GetWidgetManager()->DetachChild(&widget); }

    void Note(const std::string& s) { log.push_back(StrFormat("%d ", UpdateCount()) + s); }
    void MouseMoveHook(int x, int y) override { Note(StrFormat("move %d,%d", x, y)); }
    bool MouseDownHook(int x, int y, int button, int clicks) override {
        Note(StrFormat("down %d,%d %d %d", x, y, button, clicks));
        return false;
    }
    bool MouseUpHook(int x, int y, int button, int clicks) override {
        Note(StrFormat("up %d,%d %d %d", x, y, button, clicks));
        return false;
    }
    bool KeyDown(int key, bool ctrl, bool alt) override {
        Note(StrFormat("key hook %d %d %d", key, ctrl, alt));
        return key == eatKey;
    }
    void WindowMessageHook(uint32_t message) override {
        if (message != WM_MOUSEMOVE) // a replay reports only the button messages
            Note(StrFormat("message %u", message));
    }
    void ActivationChanged(bool active) override { Note(StrFormat("activation %d", active)); }
    void OnAppActivated() override { Note("activated"); }
    void OnAppDeactivated() override { Note("deactivated"); }
    void LoadingCompleted() override { Note("loading completed"); }
    bool LoopStep(bool* updated) override {
        if (++steps > 200000) // a playback that never ends fails the test instead of hanging it
            Shutdown();
        return TestApp::LoopStep(updated);
    }

    LogWidget widget;
    std::vector<std::string> log;
    int steps = 0;
};

struct Scripted {
    int update;
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
};

// The session: moves of 31 and 32 pixels, clicks, a double click, a click outside the
// window, wheel, keys with Ctrl, a key the game's hook eats, characters, activation and
// minimising, the pointer leaving and coming back, a long pause, then close.
const Scripted kSession[] = {
    {5, WM_MOUSEMOVE, 0, MakeLParam(150, 150)},
    {6, WM_MOUSEMOVE, 0, MakeLParam(181, 150)},   // 31 pixels: relative
    {7, WM_MOUSEMOVE, 0, MakeLParam(213, 150)},   // 32 pixels: absolute
    {8, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(213, 150)},
    {9, WM_LBUTTONUP, 0, MakeLParam(213, 150)},
    {10, WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(220, 160)},
    {11, WM_LBUTTONUP, 0, MakeLParam(220, 160)},
    {12, WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(-5, 300)},
    {13, WM_RBUTTONUP, 0, MakeLParam(-5, 300)},
    {14, WM_MOUSEMOVE, 0, MakeLParam(150, 150)},
    {15, WM_MOUSEWHEEL, WPARAM(uint16_t(int16_t(-240))) << 16, 0},
    {16, WM_KEYDOWN, VK_CONTROL, 0},
    {17, WM_KEYDOWN, 'C', 0},
    {18, WM_KEYUP, 'C', 0},
    {19, WM_KEYUP, VK_CONTROL, 0},
    {20, WM_KEYDOWN, 'Q', 0},
    {21, WM_CHAR, 'x', 0},
    {22, WM_CHAR, 0xE9, 0},
    {35, WM_ACTIVATEAPP, 0, 0},
    {40, WM_ACTIVATEAPP, 1, 0},
    {55, WM_SIZE, SIZE_MINIMIZED, 0},
    {57, WM_SIZE, SIZE_RESTORED, 0},
    {95, WM_KEYDOWN, 'Z', 0},
    {120, WM_CLOSE, 0, 0},
};

// Registry and clipboard values the game asks for at update 30, in every run.
void AskOutsideValues(DemoApp& app) {
    int32_t score = 77;
    bool wrote = app.RegistryWrite("Score", REG_DWORD, &score, 4);
    uint32_t type = 0, size = 4;
    int32_t read = 0;
    bool found = app.RegistryRead("Score", &type, &read, &size);
    uint32_t missingSize = 4;
    bool missing = app.RegistryRead("Missing", &type, &read, &missingSize);
    app.Note(StrFormat("registry %d %d %d %d clipboard %s", wrote, found, read, missing,
                       app.TakeClipboardText().c_str()));
}

const char kKey[] = "SOFTWARE\\Brightfold\\Tests";

std::string Dword(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

struct DemoSession : testing::Test {
    ManualClock clock;
    ScopedClock scope{&clock};
    testing_support::TempDir dir;
    std::string file = dir.Path() + "session.dmo";

    std::vector<std::string> Record() {
        DemoApp app("\"test\" -record -demofile=" + file);
        app.eatKey = 'Q';
        app.Headless().clipboard = "pasted";
        app.Init();
        app.onFrame = [&app] {
            int u = app.Loop().updateCount;
            for (const Scripted& s : kSession)
                if (s.update == u)
                    app.Headless().Inject(s.message, s.wParam, s.lParam);
            if (u == 30)
                AskOutsideValues(app);
            if (u == 45)
                app.Headless().pointerInside = false;
            if (u == 50)
                app.Headless().pointerInside = true;
        };
        app.Run();
        return app.log;
    }

    // Plays the session back; live input and the hot keys typed before the start. A game
    // that does not ask skips the outside values.
    std::vector<std::string> Play(const std::vector<std::pair<uint32_t, WPARAM>>& live, bool* storeUntouched,
                                  bool ask = true) {
        DemoApp app("\"test\" -play -demofile=" + file);
        app.eatKey = 'Q';
        app.Headless().clipboard = "something else";
        app.Store().CreateKey(kKey);
        app.Store().SetValue(kKey, "Score", REG_DWORD, Dword(5));
        app.Store().SetValue(kKey, "InProgress", REG_DWORD, Dword(0));
        app.Init();
        for (const auto& m : live)
            app.Headless().Inject(m.first, m.second, MakeLParam(10, 10));
        app.onFrame = [&app, ask] {
            if (ask && app.Loop().updateCount == 30)
                AskOutsideValues(app);
        };
        app.Run();
        uint32_t type;
        std::string data, inProgress;
        // The playback left the store as it found it; the next normal start is no crash recovery.
        *storeUntouched = app.Store().QueryValue(kKey, "Score", type, data) && data == Dword(5) &&
                          app.Store().QueryValue(kKey, "InProgress", type, inProgress) && inProgress == Dword(0);
        EXPECT_FALSE(app.Demo().Aborted());
        return app.log;
    }
};

} // namespace

TEST_F(DemoSession, PlaybackRepeatsTheRecordedSession) {
    std::vector<std::string> recorded = Record();
    ASSERT_TRUE(dir.Exists("session.dmo"));
    // The session reached the widgets and the game's hooks as it was scripted.
    auto has = [&recorded](const std::string& entry) {
        return std::find(recorded.begin(), recorded.end(), entry) != recorded.end();
    };
    EXPECT_TRUE(has("17 key hook 67 1 0"));
    EXPECT_TRUE(has("17 widget key 67"));
    EXPECT_TRUE(has("20 key hook 81 0 0"));
    EXPECT_FALSE(has("20 widget key 81")); // eaten by the hook
    EXPECT_TRUE(has("12 down -5,300 1 1"));
    EXPECT_TRUE(has("15 widget wheel -2"));
    EXPECT_TRUE(has("22 widget char 233"));
    EXPECT_TRUE(has("30 registry 1 1 77 0 clipboard pasted"));
    EXPECT_TRUE(has("35 activation 0"));
    EXPECT_TRUE(has("95 widget key 90"));

    bool untouched = false;
    // Live keys, clicks and activation changes are ignored while the demo plays.
    std::vector<std::string> played =
        Play({{WM_KEYDOWN, 'K'}, {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_ACTIVATEAPP, 0}, {WM_CHAR, 'k'}}, &untouched);
    EXPECT_EQ(played, recorded);
    EXPECT_TRUE(untouched); // the recorded registry values came from the demo

    // Fast-forward ("m" typed at the start) replays the same calls at the same updates.
    std::vector<std::string> fast = Play({{WM_CHAR, 'm'}}, &untouched);
    EXPECT_EQ(fast, recorded);
}

TEST_F(DemoSession, RecordedValuesNobodyAsksForAreSkipped) {
    std::vector<std::string> recorded = Record();
    recorded.erase(std::remove_if(recorded.begin(), recorded.end(),
                                  [](const std::string& s) { return s.find("registry") != std::string::npos; }),
                   recorded.end());
    bool untouched = false;
    // Without the registry and clipboard questions the playback still runs to the close.
    EXPECT_EQ(Play({}, &untouched, false), recorded);
    EXPECT_TRUE(untouched);
}

TEST_F(DemoSession, LiveShiftF10ResumesAHeldPlayback) {
    std::vector<std::string> recorded = Record();
    DemoApp app("\"test\" -play -demofile=" + file);
    app.eatKey = 'Q';
    app.onFrame = [&app] {
        if (app.Loop().updateCount == 30)
            AskOutsideValues(app);
    };
    app.Init();
    app.LaunchLoadingThread();
    // F10: one more update, then the playback holds.
    app.Headless().Inject(WM_KEYDOWN, VK_F10);
    for (int i = 0; i < 500; ++i)
        app.LoopStep(nullptr);
    int held = app.Loop().updateCount;
    EXPECT_LE(held, 2);
    for (int i = 0; i < 500; ++i)
        app.LoopStep(nullptr);
    EXPECT_EQ(app.Loop().updateCount, held);
    // Shift held on the live keyboard (the recording knows no Shift) lets it run to the end.
    app.Headless().Inject(WM_KEYDOWN, VK_SHIFT);
    app.Headless().Inject(WM_KEYDOWN, VK_F10);
    app.Headless().Inject(WM_KEYUP, VK_SHIFT);
    for (int i = 0; i < 200000 && !app.Life().shuttingDown; ++i)
        app.LoopStep(nullptr);
    EXPECT_TRUE(app.Life().shuttingDown);
    EXPECT_EQ(app.log, recorded);
}

TEST(DemoFile, GoldenBytesOfAShortRecording) {
    testing_support::TempDir dir;
    {
        TestApp app;
        app.Demo().SetRecording(true);
        app.Demo().SetFileName(dir.Path() + "golden.dmo");
        app.Demo().SetSeed(0x12345678);
        app.mConfig.productVersion = "1.0";
        app.Demo().SetMarkers({{"Boss", 30}});
        app.RunUpdates(40); // 40 idle updates: fillers of 15 and 15, then a delta of 10
        app.MainWindowProc(WindowMessage{0, WM_KEYDOWN, 'A', 0});
        app.DispatchQueuedMessage();
    }
    const unsigned char expected[] = {
        0x78, 0xEF, 0xBE, 0x42, 0x02, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12, // magic, version, seed
        0x03, 0x00, '1', '.', '0',                                             // product version
        0x0E, 0x00, 0x00, 0x00,                                                // marker block size
        0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 'B', 'o', 's', 's', 0x1E, 0x00, 0x00, 0x00,
        0x28, 0x00, 0x00, 0x00,       // recorded length
        0xEF, 0xBF, 0xAF, 0x46, 0x10, // filler, filler, key down "A" after 10 more updates
    };
    EXPECT_EQ(dir.Read("golden.dmo"), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

namespace {

// A valid demo file of the golden recording's form, with a product version and markers.
std::string DemoFileBytes(uint32_t version, const std::string& product, const std::string& markerBlock,
                          const std::string& stream) {
    std::string out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char(uint8_t(v >> (8 * i)));
    };
    u32(0x42BEEF78);
    u32(version);
    u32(99);
    out += char(product.size());
    out += char(0);
    out += product;
    if (version >= 2) {
        u32(uint32_t(markerBlock.size()));
        out += markerBlock;
    }
    u32(40);
    return out + stream;
}

const std::string kOneMarker("\x01\x00\x00\x00\x04\x00" "Boss" "\x1E\x00\x00\x00", 14);
const std::string kStream("\xEF\xBF\xAF\x46\x10", 5);

struct Reading {
    bool ok;
    std::string error;
};

Reading ReadDemo(const std::string& bytes, TestApp& app, testing_support::TempDir& dir) {
    app.Demo().SetFileName(dir.Write("in.dmo", bytes));
    app.mConfig.productVersion = "1.0";
    Reading r;
    r.ok = app.ReadDemoFile(r.error);
    return r;
}

} // namespace

TEST(DemoFile, ReadingAcceptsValidFilesAndRefusesBadOnes) {
    testing_support::TempDir dir;
    const std::string valid = DemoFileBytes(2, "1.0", kOneMarker, kStream);
    {
        TestApp app;
        Reading r = ReadDemo(valid, app, dir);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(app.Demo().Length(), 40);
        EXPECT_EQ(app.Demo().Seed(), 99u);
        EXPECT_EQ(app.Demo().Markers(), (Zestra::DemoMarkers{{"Boss", 30}}));
        EXPECT_EQ(app.Demo().BitCount(), 40);
    }
    {
        TestApp app; // version 1 has no marker block
        Reading r = ReadDemo(DemoFileBytes(1, "1.0", "", kStream), app, dir);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(app.Demo().Markers().empty());
        EXPECT_EQ(app.Demo().BitCount(), 40);
    }

    std::string wrongMagic = valid;
    wrongMagic[0] = 0x79;
    std::string negativeBlock = valid;
    negativeBlock[17] = negativeBlock[18] = negativeBlock[19] = negativeBlock[20] = char(0xFF);
    std::string tooManyMarkers = DemoFileBytes(2, "1.0", std::string("\x02\x00\x00\x00\x00\x00\x05\x00\x00\x00", 10),
                                               kStream);
    const std::string invalid = "Invalid demo file.";
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"empty", "", invalid},
        {"wrong magic", wrongMagic, invalid},
        {"other product version", DemoFileBytes(2, "0.9", kOneMarker, kStream),
         "This demo file appears to be for '0.9'"},
        {"no stream after the length", DemoFileBytes(2, "1.0", kOneMarker, ""), invalid},
        {"negative marker block size", negativeBlock, invalid},
        {"fewer markers than counted", tooManyMarkers, invalid},
    };
    for (const Case& c : cases) {
        TestApp app;
        Reading r = ReadDemo(c.bytes, app, dir);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
    // Every cut of the file before its stream is refused; a cut stream is still a demo.
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        TestApp app;
        Reading r = ReadDemo(valid.substr(0, cut), app, dir);
        EXPECT_EQ(r.ok, cut > valid.size() - kStream.size()) << cut;
    }
    TestApp app;
    app.Demo().SetFileName(dir.Path() + "absent.dmo");
    std::string error;
    EXPECT_FALSE(app.ReadDemoFile(error));
    EXPECT_EQ(error, "Demo file not found: " + dir.Path() + "absent.dmo");
}

TEST(DemoFile, MutatedDemosReplayWithoutFaults) {
    testing_support::TempDir dir;
    std::string base;
    {
        // Every kind of message, then the file the recording leaves.
        TestApp app;
        app.Demo().SetRecording(true);
        app.mConfig.productVersion = "1.0";
        app.Demo().SetFileName(dir.Path() + "base.dmo");
        app.Demo().SetMarkers({{"Start", 1}, {"Later", 70}});
        app.CreateMainWindow(); // the display's record comes first
        const WindowMessage input[] = {
            {0, WM_MOUSEMOVE, 0, MakeLParam(500, 400)}, {0, WM_LBUTTONDBLCLK, 1, MakeLParam(510, 390)},
            {0, WM_RBUTTONUP, 0, MakeLParam(-700, 20)}, {0, WM_MOUSEWHEEL, WPARAM(360) << 16, 0},
            {0, WM_KEYDOWN, 'A', 0},  {0, WM_KEYUP, 'A', 0}, {0, WM_CHAR, 'a', 0},
            {0, WM_ACTIVATEAPP, 0, 0}, {0, WM_SIZE, SIZE_MINIMIZED, 0}, {0, WM_CLOSE, 0, 0},
        };
        for (const WindowMessage& m : input) {
            app.RunUpdates(7);
            WindowMessage msg = m;
            msg.hwnd = app.MainWindow();
            app.RecordQueuedMessage(msg);
            int32_t v = app.UpdateCount();
            app.RegistryWrite("Value", REG_DWORD, &v, 4);
            uint32_t type, size = 4;
            app.RegistryRead("Value", &type, &v, &size);
            std::string text = "clip";
            app.ReplaySyncString(text);
        }
        app.Demo().RecordMessage(Zestra::DemoMessage::LoadingDone);
        app.WriteDemoFile();
        app.Demo().SetRecording(false);
        base = dir.Read("base.dmo");
    }
    ASSERT_GT(base.size(), 60u);

    std::mt19937 random(20240611);
    int accepted = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = base;
        int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = char(random());
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        TestApp app;
        app.Demo().SetFileName(dir.Write("mutated.dmo", bytes));
        app.mConfig.productVersion = "1.0";
        app.Demo().SetPlayingBack(true);
        std::string error;
        if (!app.ReadDemoFile(error))
            continue;
        ++accepted;
        app.ReadDemoDisplayRecord();
        app.LaunchLoadingThread();
        app.JoinLoadingThread();
        for (int step = 0; step < 400 && !app.Life().shuttingDown; ++step) {
            app.PlayDemoStep();
            if (step % 5 == 0) {
                char small[2];
                uint32_t type, size = sizeof small;
                app.RegistryRead("Value", &type, small, &size);
                std::string text;
                app.ReplaySyncString(text);
            }
            app.UpdateFixed();
        }
        app.UpcomingDemoMarkers();
    }
    EXPECT_GT(accepted, 100); // most mutations keep a readable file and go through the replay
}

namespace {

// A recording of the given length: the display and loading done at the start, a key at
// its last update.
void WriteRecording(const std::string& path, int length, const Zestra::DemoMarkers& markers = {}) {
    TestApp recorder;
    recorder.Demo().SetRecording(true);
    recorder.Demo().SetFileName(path);
    recorder.Demo().SetMarkers(markers);
    recorder.mConfig.productVersion = "1.0";
    recorder.NoteDisplayRate();
    recorder.Demo().RecordMessage(Zestra::DemoMessage::LoadingDone);
    recorder.RunUpdates(length - 1);
    recorder.RecordQueuedMessage(WindowMessage{0, WM_KEYDOWN, 'E', 0});
    recorder.RunUpdates(1);
}

// Reads a recording for playing back.
void LoadRecording(TestApp& player, const std::string& path) {
    player.mConfig.productVersion = "1.0";
    player.Demo().SetFileName(path);
    player.Demo().SetPlayingBack(true);
    std::string error;
    EXPECT_TRUE(player.ReadDemoFile(error)) << error;
}

struct PlaybackKeys : testing::Test {
    ManualClock clock;
    ScopedClock scope{&clock};
    HeadlessMessageBoxes boxes;
    testing_support::TempDir dir;
    TestApp app;
    PlaybackKeys() {
        SetMessageBoxService(&boxes);
        WriteRecording(dir.Path() + "keys.dmo", 3000);
        app.mConfig.windowed = true;
        SetCommandLineText("\"test\" -play -demofile=" + dir.Path() + "keys.dmo");
        app.mConfig.productVersion = "1.0";
        app.Init();
        app.LaunchLoadingThread();
        app.JoinLoadingThread();
        while (app.UpdateCount() < 100) // well before the recording's end
            app.LoopStep(nullptr);
    }
    ~PlaybackKeys() override { SetMessageBoxService(nullptr); }
    static void Type(TestApp& target, const std::string& keys) {
        for (char c : keys)
            target.MainWindowProc(WindowMessage{0, WM_CHAR, WPARAM(uint8_t(c)), 0});
    }
    void Type(const std::string& keys) { Type(app, keys); }
    // A developer key typed on the live keyboard with modifiers held, taken by one input phase.
    void Press(uint32_t key, std::initializer_list<uint32_t> held = {}) {
        for (uint32_t h : held)
            app.MainWindowProc(WindowMessage{app.MainWindow(), WM_KEYDOWN, h, 0});
        app.MainWindowProc(WindowMessage{app.MainWindow(), WM_KEYDOWN, key, 0});
        for (uint32_t h : held)
            app.MainWindowProc(WindowMessage{app.MainWindow(), WM_KEYUP, h, 0});
    }
};

} // namespace

TEST_F(PlaybackKeys, HotKeysTable) {
    struct Case {
        const char* keys;
        double speed;
        int jumpTarget;
        bool fastForward, singleStep;
        int paused;
    } cases[] = {
        {"+", 1.5, 0, false, false, 0},
        {"-", 0.6666666666666666, 0, false, false, 0},
        {"+-=", 1.0, 0, false, false, 0},
        {"0", 1.0, 3000, false, false, 0},
        {"4", 1.0, 3000 - 12000, false, false, 0},
        {"8", 1.0, 2000, false, false, 0},
        {"9", 1.0, 2500, false, false, 0},
        {"m", 1.0, 0, true, false, 0},
        {"M", 1.0, 0, true, false, 0},
        {"n", 1.0, 1, false, true, 0},
        {"p", 1.0, 0, false, false, 1},
        {"pP", 1.0, 0, false, false, 0},
        {"jJlL", 1.0, 0, false, false, 1}, // the jump box opens, holds and takes the rest
    };
    for (const Case& c : cases) {
        TestApp fresh; // the recording read, at its first update
        LoadRecording(fresh, dir.Path() + "keys.dmo");
        Type(fresh, c.keys);
        EXPECT_EQ(fresh.Loop().speed, c.speed) << c.keys;
        EXPECT_EQ(fresh.DemoTools().jumpTarget, c.jumpTarget) << c.keys;
        EXPECT_EQ(fresh.DemoTools().fastForward, c.fastForward) << c.keys;
        EXPECT_EQ(fresh.DemoTools().singleStepRequested, c.singleStep) << c.keys;
        EXPECT_EQ(fresh.Loop().paused, c.paused) << c.keys;
    }
    Type("=---+++");
    EXPECT_NEAR(app.Loop().speed, 1.0, 1e-12);

    Type("s"); // mute: both levels saved and set to 0
    EXPECT_EQ(app.Audio().music, 0.0);
    EXPECT_EQ(app.Audio().effects, 0.0);
    Type("S");
    EXPECT_EQ(app.Audio().music, 0.85);
    EXPECT_EQ(app.Audio().effects, 0.85);
    EXPECT_TRUE(app.QueuedMessages().size() > 0); // the characters were still queued (and dropped)
}

TEST_F(PlaybackKeys, DeveloperKeys) {
    Press(VK_F3, {VK_SHIFT});
    EXPECT_EQ(app.DemoTools().overlayKind, 1); // mouse position
    EXPECT_TRUE(app.DemoTools().fpsReset);
    Press(VK_F3, {VK_SHIFT});
    EXPECT_EQ(app.DemoTools().overlayKind, 0); // frame rate again
    Press(VK_F3);
    EXPECT_FALSE(app.DemoTools().overlayOn);

    Press(VK_F10, {VK_CONTROL});
    EXPECT_EQ(app.Loop().speed, 0.25);
    Press(VK_F10, {VK_CONTROL});
    EXPECT_EQ(app.Loop().speed, 1.0);

    // Shift+F8 switches between the 3D road (SDL's renderer) and the 2D road.
    Press(VK_F8, {VK_SHIFT});
    EXPECT_TRUE(app.Screen().display3D);
    EXPECT_TRUE(app.GetDisplay()->d3d != nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "3D-Mode: ON");
    EXPECT_EQ(boxes.shown[0].caption, "Mode Switch");
    Press(VK_F8, {VK_SHIFT});
    EXPECT_FALSE(app.Screen().display3D);
    EXPECT_TRUE(app.GetDisplay()->d3d == nullptr);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "3D-Mode: OFF");
    boxes.shown.clear();

    // F10: one update, then the loop holds; again: one more; Shift+F10 lets it run.
    for (int press = 0; press < 2; ++press) {
        Press(VK_F10);
        int before = app.Loop().updateCount;
        for (int i = 0; i < 50; ++i)
            app.LoopStep(nullptr);
        EXPECT_EQ(app.Loop().updateCount, before + 1);
        EXPECT_EQ(app.Loop().singleStep, Zestra::kSingleStepHold);
    }
    Press(VK_F10, {VK_SHIFT});
    EXPECT_EQ(app.Loop().singleStep, Zestra::kSingleStepOff);
    int before = app.Loop().updateCount;
    for (int i = 0; i < 50; ++i)
        app.LoopStep(nullptr);
    EXPECT_GT(app.Loop().updateCount, before);
}

TEST_F(PlaybackKeys, JumpsFastForwardThenPlayAtNormalSpeed) {
    // A 3000-update recording whose only input comes at update 2999.
    WriteRecording(dir.Path() + "long.dmo", 3000);
    TestApp player;
    player.mConfig.enforceSingleInstance = false; // the fixture's application runs alongside
    SetCommandLineText("\"test\" -play -demofile=" + dir.Path() + "long.dmo");
    player.mConfig.productVersion = "1.0";
    player.Init();
    EXPECT_EQ(player.Demo().Length(), 3000);
    player.LaunchLoadingThread();
    player.JoinLoadingThread();
    player.PlaybackHotKey('9');
    EXPECT_EQ(player.DemoTools().jumpTarget, 2500);
    uint32_t start = timeGetTime();
    for (int i = 0; i < 100000 && player.Loop().updateCount < 2500; ++i) {
        player.LoopStep(nullptr);
        if (player.Loop().updateCount == 1000) {
            EXPECT_TRUE(player.Audio().mutedForFastForward);
            EXPECT_TRUE(player.IsAudioMuted());
        }
    }
    EXPECT_EQ(player.Loop().updateCount, 2500);
    EXPECT_LT(timeGetTime() - start, 1000u); // far less than the 25 s the updates stand for
    // From the target on, one update per 10 ms again, with the sound back.
    uint32_t t = timeGetTime();
    while (timeGetTime() - t < 1000)
        player.LoopStep(nullptr);
    EXPECT_FALSE(player.Audio().mutedForFastForward);
    EXPECT_FALSE(player.IsAudioMuted());
    EXPECT_NEAR(player.Loop().updateCount, 2600, 2);

    // "n" while paused: exactly one update, drawn at once.
    player.PlaybackHotKey('p');
    int at = player.Loop().updateCount;
    for (int i = 0; i < 20; ++i)
        player.LoopStep(nullptr);
    EXPECT_EQ(player.Loop().updateCount, at);
    player.PlaybackHotKey('n');
    for (int i = 0; i < 20; ++i)
        player.LoopStep(nullptr);
    EXPECT_EQ(player.Loop().updateCount, at + 1);
    EXPECT_FALSE(player.DemoTools().singleStepRequested);
}

TEST_F(PlaybackKeys, APausedPlaybackStillTakesInput) {
    app.Headless().Inject(WM_CHAR, 'p');
    for (int i = 0; i < 20; ++i)
        app.LoopStep(nullptr);
    ASSERT_EQ(app.Loop().paused, 1);
    app.Headless().Inject(WM_CHAR, 'p');
    for (int i = 0; i < 20; ++i)
        app.LoopStep(nullptr);
    EXPECT_EQ(app.Loop().paused, 0);
}

TEST_F(PlaybackKeys, MarkersAheadAndJumpToRemainingTime) {
    WriteRecording(dir.Path() + "markers.dmo", 400000, {{"Passed", 0}, {"Bridge", 10000}, {"End", 399950}});
    TestApp player;
    LoadRecording(player, dir.Path() + "markers.dmo");
    EXPECT_EQ(player.UpcomingDemoMarkers(),
              (std::vector<std::pair<std::string, int>>{{"Bridge (01:05:00)", 10000}, {"End (00:00:00)", 399950}}));
    struct Case {
        const char* text;
        int target;
    } cases[] = {
        {"0:30", 400000 - 3100},
        {"45", 400000 - 4600},
        {"1:00:00", 400000 - 360100},
        {"99999999999:99", INT32_MIN}, // far beyond the start: the smallest target
    };
    for (const Case& c : cases) {
        player.JumpToRemainingTime(c.text);
        EXPECT_EQ(player.DemoTools().jumpTarget, c.target) << c.text;
    }
}

namespace {

// Starts the playback of a demo file as "-play -demofile=" does and runs it to the update.
void StartPlayback(TestApp& app, const std::string& file, int update) {
    app.mConfig.enforceSingleInstance = false; // another application of the test runs alongside
    SetCommandLineText("\"test\" -play -demofile=" + file);
    app.mConfig.productVersion = "1.0";
    app.Init();
    app.LaunchLoadingThread();
    app.JoinLoadingThread();
    while (app.UpdateCount() < update)
        app.LoopStep(nullptr);
}

// A playback of a 3000-update recording with markers, at update 100.
struct DemoDialogs : PlaybackKeys {
    TestApp player;
    DemoDialogs() {
        WriteRecording(dir.Path() + "marked.dmo", 3000, {{"Passed", 50}, {"Bridge", 1500}, {"End", 2900}});
        StartPlayback(player, dir.Path() + "marked.dmo", 100);
    }
    LRESULT Send(uint32_t message, WPARAM w = 0, LPARAM l = 0) {
        return player.MainWindowProc(WindowMessage{player.MainWindow(), message, w, l});
    }
    void TypeText(const std::string& text) {
        for (char c : text)
            Send(WM_CHAR, WPARAM(uint8_t(c)));
    }
    static LPARAM At(int x, int y) { return LPARAM((uint32_t(y) << 16) | uint32_t(x & 0xFFFF)); }
    // The widget of the given kind shown inside the open dialog, with a point on it.
    template <class W> W* Inside(int& px, int& py) {
        px = py = 0;
        Zestra::Dialog* d = player.DemoDialog();
        for (py = int(d->y); py < int(d->y) + d->height; py += 2)
            for (px = int(d->x); px < int(d->x) + d->width; px += 2) {
                int lx, ly;
                if (auto* w = dynamic_cast<W*>(player.GetWidgetManager()->HitTest(px, py, &lx, &ly)))
                    return w;
            }
        return nullptr;
    }
    // The playback is held: the loop draws but does not update.
    bool Held() {
        int at = player.UpdateCount();
        for (int i = 0; i < 30; ++i)
            player.LoopStep(nullptr);
        return player.UpdateCount() == at;
    }
    void ClickOn(const Zestra::Widget& w) {
        LPARAM at = At(int(w.x) + w.width / 2, int(w.y) + w.height / 2);
        Send(WM_MOUSEMOVE, 0, at);
        Send(WM_LBUTTONDOWN, 0, at);
        Send(WM_LBUTTONUP, 0, at);
    }
    void PlayUntil(int update) {
        for (int i = 0; i < 100000 && player.UpdateCount() < update; ++i)
            player.LoopStep(nullptr);
    }
};

} // namespace

TEST_F(DemoDialogs, MarkerListJumpsToTheDoubleClickedMarker) {
    TypeText("l");
    ASSERT_NE(player.DemoDialog(), nullptr);
    EXPECT_EQ(player.DemoDialog()->header, "Marker List");
    EXPECT_TRUE(Held());
    int x, y;
    auto* list = Inside<Zestra::ListWidget>(x, y);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lines, (std::vector<std::string>{"Bridge (00:00:15)", "End (00:00:01)"}));

    // A single click only selects; typed hot keys go to the dialog, not to the playback.
    int top = int(list->y), row = list->font->GetHeight();
    int lineY = top + row + row / 2 + 2; // the second line, "End"
    Send(WM_MOUSEMOVE, 0, At(x, lineY));
    Send(WM_LBUTTONDOWN, 0, At(x, lineY));
    Send(WM_LBUTTONUP, 0, At(x, lineY));
    TypeText("0");
    EXPECT_EQ(list->selectedLine, 1);
    EXPECT_EQ(player.DemoTools().jumpTarget, 0);

    lineY = top + row / 2 + 2; // "Bridge"
    Send(WM_MOUSEMOVE, 0, At(x, lineY));
    Send(WM_LBUTTONDBLCLK, 0, At(x, lineY));
    Send(WM_LBUTTONUP, 0, At(x, lineY));
    EXPECT_EQ(player.DemoDialog(), nullptr);
    EXPECT_EQ(player.DemoTools().jumpTarget, 1500);
    EXPECT_EQ(player.Loop().paused, 0);
    PlayUntil(1500);
    EXPECT_EQ(player.UpdateCount(), 1500);
    EXPECT_FALSE(Held()); // and on from there

    // Its Close button and Escape choose nothing.
    TypeText("l");
    ASSERT_NE(player.DemoDialog(), nullptr);
    ClickOn(*player.DemoDialog()->yesButton);
    EXPECT_EQ(player.DemoDialog(), nullptr);
    TypeText("l");
    Send(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(player.DemoDialog(), nullptr);
    EXPECT_EQ(player.DemoTools().jumpTarget, 1500);
    EXPECT_FALSE(player.IsShuttingDown());
}

TEST_F(DemoDialogs, JumpBoxTakesARemainingTimeAndRemembersIt) {
    TypeText("j");
    ASSERT_NE(player.DemoDialog(), nullptr);
    EXPECT_EQ(player.DemoDialog()->header, "Jump To Time");
    EXPECT_TRUE(Held());
    auto* edit = dynamic_cast<Zestra::EditWidget*>(player.GetWidgetManager()->focus);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text, "");
    TypeText("0:05");
    Send(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(player.DemoDialog(), nullptr);
    EXPECT_EQ(player.DemoTools().jumpTarget, 3000 - 600); // (5 + 1) x 1000 / 10 ms before the end
    PlayUntil(2400);
    EXPECT_EQ(player.UpdateCount(), 2400);

    // Opened again: the last time, all selected; Escape and Cancel leave the target alone.
    TypeText("j");
    edit = dynamic_cast<Zestra::EditWidget*>(player.GetWidgetManager()->focus);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text, "0:05");
    TypeText("7");
    EXPECT_EQ(edit->text, "7");
    Send(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(player.DemoDialog(), nullptr);
    EXPECT_EQ(player.DemoTools().jumpTarget, 2400);

    TypeText("j");
    ClickOn(*player.DemoDialog()->noButton);
    EXPECT_EQ(player.DemoDialog(), nullptr);
    EXPECT_EQ(player.DemoTools().jumpTarget, 2400);

    // Ok clicked: the typed time taken.
    TypeText("j10");
    ClickOn(*player.DemoDialog()->yesButton);
    EXPECT_EQ(player.DemoTools().jumpTarget, 3000 - 1100);
}

// Every way a playback holds: no update runs, the loop sleeps between messages instead of
// spinning, and the screen shows what changes (the dialog, and its going).
TEST_F(DemoDialogs, AHeldPlaybackSleepsAndShowsItsDialogs) {
    Backdrop backdrop(1024, 768);
    player.GetWidgetManager()->AttachChild(&backdrop);
    auto screen = [&] {
        for (int i = 0; i < 10; ++i)
            player.LoopStep(nullptr);
        return player.Headless().GetPresenter(player.MainWindow())->frame;
    };
    auto pressShifted = [&](uint32_t key) {
        Send(WM_KEYDOWN, VK_SHIFT);
        Send(WM_KEYDOWN, key);
        Send(WM_KEYUP, VK_SHIFT);
    };
    struct Case {
        const char* name;
        std::function<void()> hold, release;
        bool dialog;
    } cases[] = {
        {"marker list", [&] { TypeText("l"); }, [&] { Send(WM_KEYDOWN, VK_ESCAPE); }, true},
        {"jump box", [&] { TypeText("j"); }, [&] { Send(WM_KEYDOWN, VK_ESCAPE); }, true},
        {"pause", [&] { TypeText("p"); }, [&] { TypeText("p"); }, false},
        {"speed 0", [&] { player.SetSpeed(0); }, [&] { player.SetSpeed(1); }, false},
        {"F10 hold", [&] { Send(WM_KEYDOWN, VK_F10); }, [&] { pressShifted(VK_F10); }, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(CountOffBackdrop(screen(), 1024, 768, 0, 0, 0, 0).Gone()) << c.name;
        c.hold();
        for (int i = 0; i < 5; ++i) // F10 runs its one update first
            player.LoopStep(nullptr);
        int at = player.UpdateCount();
        uint32_t start = timeGetTime();
        for (int i = 0; i < 100; ++i)
            player.LoopStep(nullptr);
        EXPECT_EQ(player.UpdateCount(), at) << c.name;
        // A timer message wakes every other step: about 10 ms slept per two steps.
        EXPECT_GE(timeGetTime() - start, 400u) << c.name;
        if (c.dialog) {
            Zestra::Dialog* d = player.DemoDialog();
            ASSERT_NE(d, nullptr) << c.name;
            EXPECT_TRUE(CountOffBackdrop(screen(), 1024, 768, int(d->x), int(d->y), d->width, d->height).Shown())
                << c.name;
        }
        c.release();
        EXPECT_EQ(player.DemoDialog(), nullptr) << c.name;
        EXPECT_TRUE(CountOffBackdrop(screen(), 1024, 768, 0, 0, 0, 0).Gone()) << c.name;
        EXPECT_GT(player.UpdateCount(), at) << c.name;
    }
    player.GetWidgetManager()->DetachChild(&backdrop);
}

// A close (what Alt+F4 and a quit signal become) ends the program at once in every state
// of the loop, not at the end of the demo.
TEST_F(DemoDialogs, AQuitEndsThePlaybackPromptlyInEveryLoopState) {
    struct Case {
        const char* name;
        std::function<void(TestApp&)> enter;
    } states[] = {
        {"playing", [](TestApp&) {}},
        {"marker list", [](TestApp& a) { a.PlaybackHotKey('l'); }},
        {"jump box", [](TestApp& a) { a.PlaybackHotKey('j'); }},
        {"pause", [](TestApp& a) { a.PlaybackHotKey('p'); }},
        {"speed 0", [](TestApp& a) { a.SetSpeed(0); }},
        {"F10 hold", [](TestApp& a) { a.DeveloperKeyDown(VK_F10); }},
        {"fast-forward", [](TestApp& a) { a.PlaybackHotKey('m'); }},
    };
    for (const Case& state : states) {
        for (bool altF4 : {false, true}) {
            TestApp quitter;
            StartPlayback(quitter, dir.Path() + "marked.dmo", 100);
            ASSERT_TRUE(quitter.Demo().PlayingBack());
            state.enter(quitter);
            if (altF4) {
                quitter.Headless().Inject(WM_SYSKEYDOWN, VK_MENU, LPARAM(1) << 29);
                quitter.Headless().Inject(WM_SYSKEYDOWN, VK_F4, LPARAM(1) << 29);
            } else {
                quitter.Headless().Inject(WM_CLOSE);
            }
            // The main loop's steps, bounded: the demo's end lies 2900 updates ahead.
            for (int i = 0; i < 2000 && !quitter.IsShuttingDown(); ++i)
                quitter.LoopStep(nullptr);
            EXPECT_TRUE(quitter.IsShuttingDown()) << state.name;
            EXPECT_LT(quitter.UpdateCount(), 200) << state.name << (altF4 ? " Alt+F4" : " close");
        }
    }
}

// The dialogs on the screen the player sees: a real window under an X server, on the 2D
// road and the 3D road, taken with xwd (the demo_dialogs_xvfb test).
TEST(PlaybackOnScreen, DialogsShowOnBothRoadsAndEscapeTakesThemAway) {
    if (!std::getenv("VESPERIN_X_CAPTURE"))
        GTEST_SKIP() << "runs under xvfb-run (the demo_dialogs_xvfb test)";
    testing_support::TempDir dir;
    WriteRecording(dir.Path() + "shown.dmo", 3000, {{"Bridge", 1500}});
    for (bool threeD : {false, true}) {
        std::unique_ptr<WindowService> sdl = CreateSdlWindowService();
        ASSERT_TRUE(sdl->Available());
        TestApp player;
        player.SetWindowService(sdl.get());
        player.mConfig.title = threeD ? "Dialogs 3D" : "Dialogs 2D";
        player.mConfig.width = 480;
        player.mConfig.height = 360;
        StartPlayback(player, dir.Path() + "shown.dmo", 0);
        sdl->Show(player.MainWindow(), SW_SHOW); // as Run shows it
        if (threeD)
            player.Set3DMode(true, true);
        ASSERT_EQ(player.Screen().display3D, threeD);
        Backdrop backdrop(480, 360);
        player.GetWidgetManager()->AttachChild(&backdrop);
        // Let the X server map the window while the loop runs, then look (a busy server
        // may take a few seconds before the window can be read).
        auto shot = [&] {
            // A loaded machine's server may take long to map or read a window: try for up
            // to a minute of real time (the loop's own clock may run ahead of it).
            testing_support::Capture picture;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (picture.pixels.empty() && std::chrono::steady_clock::now() < deadline) {
                uint32_t start = timeGetTime();
                while (timeGetTime() - start < 300)
                    player.LoopStep(nullptr);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                testing_support::CaptureWindow(player.mConfig.title, picture);
            }
            EXPECT_EQ(picture.width, 480);
            EXPECT_EQ(picture.height, 360);
            return picture;
        };
        for (char key : {'l', 'j'}) {
            player.MainWindowProc(WindowMessage{player.MainWindow(), WM_CHAR, WPARAM(key), 0});
            Zestra::Dialog* d = player.DemoDialog();
            ASSERT_NE(d, nullptr) << key;
            testing_support::Capture open = shot();
            EXPECT_TRUE(CountOffBackdrop(open.pixels, open.width, open.height, int(d->x), int(d->y), d->width,
                                         d->height).Shown())
                << key << (threeD ? " 3D" : " 2D");
            player.MainWindowProc(WindowMessage{player.MainWindow(), WM_KEYDOWN, VK_ESCAPE, 0});
            EXPECT_EQ(player.DemoDialog(), nullptr);
            testing_support::Capture closed = shot();
            EXPECT_TRUE(CountOffBackdrop(closed.pixels, closed.width, closed.height, 0, 0, 0, 0).Gone())
                << key << (threeD ? " 3D" : " 2D");
        }
        player.GetWidgetManager()->DetachChild(&backdrop);
    }
}

namespace {

// An application that wants the 3D capability test and counts the hook a new verdict calls.
class CapabilityApp : public TestApp {
public:
    CapabilityApp() {
        mConfig.test3DOnly = true;
        mConfig.productVersion = "1.0";
        Store().CreateKey(kKey);
        Store().SetValue(kKey, "Is3D", REG_DWORD, Dword(1));
    }
    void ReservedHook87() override { ++newVerdicts; }
    const Zestra::D3DTester& Tester() { return *GetDisplay()->tester; }
    bool HasValue(const std::string& key, const char* name) {
        uint32_t type;
        std::string data;
        return Store().QueryValue(key, name, type, data);
    }
    int newVerdicts = 0;
};

Services CardServices(GraphicsCard& card) {
    Services s;
    s.graphicsCard = &card;
    return s;
}

} // namespace

TEST(DemoFile, PlaybackTakesTheRecordedCapabilityVerdictWithoutTesting) {
    testing_support::TempDir dir;
    const std::string file = dir.Path() + "verdict.dmo";
    const std::string testKey = std::string(kKey) + "\\Test3D";
    {
        // The card's device reads back black: the alpha test fails.
        HeadlessGraphicsCard card;
        card.identity.description = "Acme";
        ScopedServices installed(CardServices(card));
        CapabilityApp app;
        app.Demo().SetRecording(true);
        app.Demo().SetFileName(file);
        app.CreateMainWindow();
        EXPECT_EQ(app.Tester().failureReason, "Alpha blend Not Supported");
        EXPECT_EQ(app.Tester().warning, "Unsupported video card: Acme");
        EXPECT_TRUE(app.Tester().newVerdict);
        EXPECT_EQ(app.newVerdicts, 1);
        EXPECT_EQ(card.devicesMade, 1);
        EXPECT_FALSE(app.HasValue(kKey, "Is3D")); // the stored 3D choice goes with a new verdict
        EXPECT_TRUE(app.HasValue(testKey, "FailureReason"));
        app.Demo().RecordMessage(Zestra::DemoMessage::LoadingDone);
        app.WriteDemoFile();
        app.Demo().SetRecording(false);
    }
    HeadlessGraphicsCard card;
    card.identity.description = "Other";
    ScopedServices installed(CardServices(card));
    CapabilityApp app;
    LoadRecording(app, file);
    app.CreateMainWindow();
    app.ReadDemoDisplayRecord();
    EXPECT_EQ(app.Tester().failureReason, "Alpha blend Not Supported");
    EXPECT_EQ(app.Tester().warning, "Unsupported video card: Acme");
    EXPECT_TRUE(app.Tester().newVerdict);
    EXPECT_EQ(app.newVerdicts, 1);
    EXPECT_FALSE(app.Demo().Aborted());
    // Nothing tested, nothing stored, the settings as they were.
    EXPECT_EQ(card.devicesMade, 0);
    EXPECT_FALSE(app.HasValue(testKey, "FailureReason"));
    EXPECT_TRUE(app.HasValue(kKey, "Is3D"));
}

} // namespace demo_test
