#include "tests/support/GameDriver.h"

#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/app/WinMain.h"
#include "platform/Clock.h"
#include "platform/DisplayService.h"
#include "platform/GraphicsCard.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/SoundDevice.h"
#include "platform/WindowService.h"
#include "tests/support/InjectingWindow.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <tinyxml.h>

namespace testing_support {

namespace {

// The game as the program makes it; the test process keeps its working folder.
class DrivenGame : public GameApp {
public:
    // Two games of one test may run at once.
    explicit DrivenGame(bool editorMode) : GameApp(editorMode) { mConfig.enforceSingleInstance = false; }
    bool ChangeFolderHook(const std::string&) override { return true; }

    // The frames the loop draws while no test looks are painted into a picture that keeps
    // no pixels: the widgets still do their paint-time work (particles drawn from the
    // random source, ropes stepped, pictures fetched into the cache), so the game goes on
    // as it would, and the loop keeps its timing. Only Present draws pixels, of the
    // whole screen, since the screen image is stale after these.
    bool Draw() override {
        Zestra::WidgetManager* manager = GetWidgetManager();
        Zestra::Image* screen = manager ? manager->screenImage : nullptr;
        if (seen || paintEveryFrame || !screen)
            return GameApp::Draw();
        Zestra::Image sink;
        sink.width = screen->width;
        sink.height = screen->height;
        manager->screenImage = &sink;
        // The presents count, but the headless window keeps the last frame a test saw.
        platform::HeadlessPresenter* presenter = headless ? headless->GetPresenter(MainWindow()) : nullptr;
        if (presenter)
            presenter->keepPictures = false;
        const bool presented = GameApp::Draw();
        if (presenter)
            presenter->keepPictures = true;
        // A display made again meanwhile has handed over a screen image of its own.
        if (manager->screenImage == &sink)
            manager->screenImage = screen;
        return presented;
    }

    // Set while a test asks for the frame.
    bool seen = false;
    bool paintEveryFrame = false;
    // The window the game plays in when it is the headless one.
    platform::HeadlessWindowService* headless = nullptr;
};

// An environment variable set for a scope, then put back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Links to the entries of the folder data, but for the paths left out (from the program
// folder, '/' between names), whose folders are made anew around them.
void LinkTree(const std::filesystem::path& data, const std::filesystem::path& at, const std::string& prefix,
              const std::set<std::string>& leftOut) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        const std::string path = prefix + entry.path().filename().string();
        if (leftOut.count(path))
            continue;
        const bool holdsOne = std::any_of(leftOut.begin(), leftOut.end(), [&path](const std::string& out) {
            return out.compare(0, path.size() + 1, path + "/") == 0;
        });
        if (holdsOne && entry.is_directory()) {
            fs::create_directories(at / entry.path().filename());
            LinkTree(entry.path(), at / entry.path().filename(), path + "/", leftOut);
        } else {
            fs::create_symlink(entry.path(), at / entry.path().filename());
        }
    }
}

// A program folder of its own: the files given, and links to everything else of the data
// folder but the files missing. Made anew at every start.
std::string OverlayFolder(const std::string& data, const std::map<std::string, std::string>& files,
                          const std::vector<std::string>& missing, const std::string& at) {
    namespace fs = std::filesystem;
    fs::remove_all(at);
    fs::create_directories(at);
    std::set<std::string> leftOut(missing.begin(), missing.end());
    for (const auto& file : files)
        leftOut.insert(file.first);
    LinkTree(data, at, std::string(), leftOut);
    for (const auto& file : files) {
        std::ofstream out(at + file.first, std::ios::binary);
        out << file.second;
        EXPECT_TRUE(out.good()) << file.first;
    }
    return at;
}

std::string Print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.CStr();
}

} // namespace

struct GameProfile::Parts {
    TempDir dir;
};

GameProfile::GameProfile() : parts_(std::make_unique<Parts>()) {}
GameProfile::~GameProfile() = default;
const std::string& GameProfile::Folder() const { return parts_->dir.Path(); }

struct GameDriver::Parts {
    std::shared_ptr<GameProfile> profile;
    GameDriver::Options options; // as given, for a restart
    platform::ManualClock clock;
    platform::ScopedClock clockScope{&clock};
    // The next step's time has moved already (for a frame update caught up before an aim).
    bool stepTimeMoved = false;
    int64_t startMs = 0;
    std::unique_ptr<ScopedEnv> dataHome, configHome;
    platform::HeadlessWindowService window;
    // A real window the test's input is added to; null for the headless one.
    std::unique_ptr<InjectingWindowService> real;
    platform::HeadlessGraphicsCard card;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<platform::ScopedServices> services;
    std::unique_ptr<GameApp> app;
    // The latest device the engine made; shared with the factory, which outlives the run.
    std::shared_ptr<std::atomic<platform::HeadlessSoundDevice*>> sound =
        std::make_shared<std::atomic<platform::HeadlessSoundDevice*>>(nullptr);
};

GameDriver::GameDriver(Options options) : GameDriver(nullptr, std::move(options)) {}

GameDriver::GameDriver() : GameDriver(nullptr, Options()) {}

GameDriver::GameDriver(std::shared_ptr<GameProfile> profile, Options options) : parts_(std::make_unique<Parts>()) {
    Start(profile ? std::move(profile) : std::make_shared<GameProfile>(), std::move(options));
}

GameDriver::~GameDriver() {
    if (Running())
        Quit();
}

void GameDriver::Restart(Options options) {
    std::shared_ptr<GameProfile> profile = Profile();
    if (Running())
        Quit();
    parts_.reset(); // the old game's parts go before the new one's are made
    parts_ = std::make_unique<Parts>();
    Start(std::move(profile), std::move(options));
}

void GameDriver::Start(std::shared_ptr<GameProfile> profile, Options options) {
    Parts& p = *parts_;
    p.profile = std::move(profile);
    p.options = options;
    p.startMs = p.clock.Nanoseconds() / 1000000;
    p.dataHome = std::make_unique<ScopedEnv>("XDG_DATA_HOME", p.profile->DataFolder());
    p.configHome = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", p.profile->ConfigFolder());
    p.window.screenWidth = options.desktopWidth;
    p.window.screenHeight = options.desktopHeight;
    p.window.workArea = {0, 0, options.desktopWidth, options.desktopHeight};
    if (!options.player.empty()) {
        // The last player, and the player's own choice of a window.
        const std::string folder = p.profile->DataFolder() + "Corvath/Vesperin3/";
        platform::CreateFolderTree(folder);
        platform::WritePrivateProfileString("Game", "PlayerName", options.player.c_str(), folder + "game.ini");
        platform::WritePrivateProfileString("Game", "Windowed", options.windowed ? "1" : "0",
                                            folder + options.player + ".ini");
    }
    p.store = std::make_unique<platform::SettingsStore>(p.profile->ConfigFolder());
    // A machine without a 3D device: the game draws on the 2D road.
    p.card.makeDevice = [](int, int, std::string* error) -> std::unique_ptr<platform::Device3D> {
        if (error)
            *error = "no 3D device";
        return nullptr;
    };
    platform::Services services;
    if (options.window)
        p.real = std::make_unique<InjectingWindowService>(*options.window);
    services.window = p.real ? static_cast<platform::WindowService*>(p.real.get()) : &p.window;
    services.graphicsCard = &p.card;
    services.settings = p.store.get();
    p.services = std::make_unique<platform::ScopedServices>(services);
    platform::InstallSoundDevices([sound = p.sound] {
        auto device = std::make_unique<platform::HeadlessSoundDevice>();
        *sound = device.get();
        return device;
    });

    // The generated data stays as it is for the whole test program: scanned once.
    Zestra::SetUnchangingDataFolder(options.keepReadData ? VESPERIN_SAMPLE_DATA_DIR : "");
    if (options.dataFolder.empty())
        options.dataFolder = VESPERIN_SAMPLE_DATA_DIR;
    if (!options.programFiles.empty() || !options.missingFiles.empty())
        options.dataFolder = OverlayFolder(options.dataFolder, options.programFiles, options.missingFiles,
                                           p.profile->Folder() + "program/");
    const std::string commandLine = "\"vesperin3\" \"-changedir=" + options.dataFolder + "\" " + options.arguments;
    platform::SetCommandLineText(commandLine);
    GameStart start = PrepareGame(commandLine);
    ASSERT_FALSE(start.ended) << "the game did not start on " << options.dataFolder;
    auto game = std::make_unique<DrivenGame>(start.editorMode);
    game->headless = p.real ? nullptr : &p.window;
    game->paintEveryFrame = options.paintEveryFrame;
    p.app = std::move(game);
    StartGame(*p.app, start);
    platform::Srand(options.seed);
    // The loop's start as Run makes it: the loading thread, then the window shown. The
    // loading is waited for, so the first update completes it.
    p.app->LaunchLoadingThread();
    p.app->JoinLoadingThread();
    p.app->Window().Show(p.app->MainWindow(), platform::SW_SHOW);
    // Drawn on the 2D road, as where the 3D device cannot start.
    p.app->Set3DMode(false, true);
    RunFrames(1);
}

GameApp& GameDriver::App() { return *parts_->app; }
std::shared_ptr<GameProfile> GameDriver::Profile() const { return parts_->profile; }
bool GameDriver::Running() const { return parts_->app != nullptr; }
int GameDriver::State() const { return parts_->app ? parts_->app->GetState() : -1; }
int64_t GameDriver::ElapsedMs() const { return parts_->clock.Nanoseconds() / 1000000 - parts_->startMs; }

void GameDriver::Step() {
    // The clock moves one update's time first, so an update is always due: the loop draws
    // every tenth update, as on a machine busy with its updates, instead of drawing and
    // sleeping before each one.
    if (!parts_->stepTimeMoved)
        parts_->clock.Advance(10);
    parts_->stepTimeMoved = false;
    parts_->app->RunUntilUpdate();
    // The test's own calls between steps (a state set) run at the loop's top level, where
    // the program's loop returns between its steps: what they queued for deletion goes now.
    parts_->app->ProcessDeferredDeletes();
}

void GameDriver::RunFrames(int n) {
    for (int i = 0; i < n && Running() && !App().IsShuttingDown(); ++i)
        Step();
}

void GameDriver::AdvanceMs(int64_t ms) {
    const int64_t until = ElapsedMs() + ms;
    while (Running() && !App().IsShuttingDown() && ElapsedMs() < until)
        Step();
}

void GameDriver::RunAsProgramMs(int64_t ms) {
    const int64_t until = ElapsedMs() + ms;
    while (Running() && !App().IsShuttingDown() && ElapsedMs() < until) {
        parts_->app->LoopStep(nullptr);
        parts_->app->ProcessDeferredDeletes();
    }
}

int GameDriver::FramesPresented() const { return parts_->app ? parts_->app->Loop().framesDrawn.load() : 0; }

void GameDriver::JumpMs(int64_t ms) {
    if (ms > 10)
        parts_->clock.Advance(ms - 10);
    // The game's frame update follows the loop's fixed one, at times only in the loop's
    // next step: the steps run until the scenes have seen the new time, so that what
    // moved meanwhile stands where it is drawn before the next press is aimed.
    const int frames = App().UpdateCounter();
    for (int i = 0; i < 4 && Running() && !App().IsShuttingDown() && (i == 0 || App().UpdateCounter() == frames); ++i)
        Step();
}

void GameDriver::RunGameSeconds(float since, float seconds) {
    const float left = seconds - (hxGetGameTime() - since);
    if (left > 1)
        JumpMs(int64_t((left - 0.5f) * 1000));
    // Bounded: a game clock that stands still (a paused game) ends the wait, not the run.
    for (int i = 0; i < 100000 && hxGetGameTime() - since < seconds && Running() && !App().IsShuttingDown(); ++i)
        Step();
}

bool GameDriver::RunUntilState(int state, int maxFrames) {
    for (int i = 0; i < maxFrames && State() != state; ++i) {
        if (!Running() || App().IsShuttingDown())
            return false;
        Step();
    }
    return State() == state;
}

hxWidget* GameDriver::FindWidget(const std::string& name) const {
    return g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
}

std::string GameDriver::Property(const std::string& widget, const std::string& property) const {
    std::string text;
    if (hxWidget* found = FindWidget(widget))
        found->GetPropertyTextByName(property.c_str(), text);
    return text;
}

bool GameDriver::WidgetCentre(const std::string& name, int& x, int& y) const {
    hxWidget* widget = FindWidget(name);
    Zestra::Widget* frame = widget ? widget->GetFrameworkWidget() : nullptr;
    if (!frame || !frame->visible)
        return false;
    // Its box as it is drawn and hit: with its offsets (a panel placed through "OffsetLeft"
    // and "OffsetTop", as the tutorial's window is) and insets, inside its parents.
    const Zestra::IntRect box = frame->InnerBounds();
    float ax = 0, ay = 0;
    for (Zestra::WidgetContainer* at = frame->parent; at && at != at->manager; at = at->parent) {
        ax += at->x;
        ay += at->y;
    }
    const int appX = int(ax) + box.x + box.width / 2, appY = int(ay) + box.y + box.height / 2;
    // Back through the widget manager's mapping of window to application coordinates;
    // the first window point that maps onto the application point.
    const Zestra::WidgetManager& wm = *parts_->app->GetWidgetManager();
    const Zestra::IntRect& app = wm.appRect;
    const Zestra::IntRect& window = wm.windowRect;
    x = app.width ? (appX - app.x) * window.width / app.width + window.x : appX;
    y = app.height ? (appY - app.y) * window.height / app.height + window.y : appY;
    for (int step = 0; step < 4; ++step) {
        int bx = x, by = y;
        wm.WindowToAppCoords(bx, by);
        x += bx < appX ? 1 : 0;
        y += by < appY ? 1 : 0;
    }
    return true;
}

void GameDriver::CatchUpFrame() {
    if (parts_->app->Loop().phase != Zestra::kLoopCatchUp)
        return;
    // At the time the next step would run it: the game goes on as without the aim.
    if (!parts_->stepTimeMoved)
        parts_->clock.Advance(10);
    parts_->stepTimeMoved = true;
    parts_->app->LoopStep(nullptr);
}

void GameDriver::PointAt(const std::string& widget, int& x, int& y) {
    CatchUpFrame();
    x = y = 0;
    if (!WidgetCentre(widget, x, y))
        ADD_FAILURE() << "no visible widget \"" << widget << "\" to point at (state " << State() << ")";
}

void GameDriver::PressAt(int x, int y, uint32_t down, uint32_t up, bool settle) {
    platform::LPARAM at = platform::MakeLParam(x, y);
    Inject(platform::WM_MOUSEMOVE, 0, at);
    Inject(down, down == platform::WM_RBUTTONDOWN ? platform::MK_RBUTTON : platform::MK_LBUTTON, at);
    RunFrames(1);
    if (up) {
        Inject(up, 0, at);
        if (settle)
            SettleRelease();
    }
}

void GameDriver::SettleRelease() {
    RunFrames(1);
    // In full screen the loop may run a due update before it takes the release; what
    // waits for the button (a new screen mode's window) comes with the release.
    for (int i = 0; i < 4 && parts_->app->GetWidgetManager()->rawButtons; ++i)
        RunFrames(1);
}

void GameDriver::Click(const std::string& widget) {
    int x, y;
    PointAt(widget, x, y);
    PressAt(x, y, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP, true);
}

void GameDriver::RightClick(const std::string& widget) {
    int x, y;
    PointAt(widget, x, y);
    PressAt(x, y, platform::WM_RBUTTONDOWN, platform::WM_RBUTTONUP, true);
}

void GameDriver::DoubleClick(const std::string& widget) {
    int x, y;
    PointAt(widget, x, y);
    PressAt(x, y, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP, true);
    PressAt(x, y, platform::WM_LBUTTONDBLCLK, platform::WM_LBUTTONUP, true);
}

void GameDriver::Drag(const std::string& from, const std::string& to) {
    int fx, fy, tx, ty;
    PointAt(from, fx, fy);
    PointAt(to, tx, ty);
    DragBetween(fx, fy, tx, ty);
}

void GameDriver::DragToAt(const std::string& from, int x, int y) {
    int fx, fy, tx, ty;
    PointAt(from, fx, fy);
    WindowPoint(x, y, tx, ty);
    DragBetween(fx, fy, tx, ty);
}

void GameDriver::DragBy(const std::string& widget, int dx, int dy) {
    int fx, fy;
    PointAt(widget, fx, fy);
    const Zestra::WidgetManager& wm = *parts_->app->GetWidgetManager();
    const int wx = wm.appRect.width ? dx * wm.windowRect.width / wm.appRect.width : dx;
    const int wy = wm.appRect.height ? dy * wm.windowRect.height / wm.appRect.height : dy;
    DragBetween(fx, fy, fx + wx, fy + wy);
}

void GameDriver::DragBetween(int fx, int fy, int tx, int ty) {
    PressAt(fx, fy, platform::WM_LBUTTONDOWN, 0, false);
    // The pointer travels in a few steps with the button held.
    for (int i = 1; i <= 4; ++i) {
        Inject(platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
                              platform::MakeLParam(fx + (tx - fx) * i / 4, fy + (ty - fy) * i / 4));
        RunFrames(1);
    }
    Inject(platform::WM_LBUTTONUP, 0, platform::MakeLParam(tx, ty));
    RunFrames(1);
}

void GameDriver::MoveTo(const std::string& widget) {
    int x, y;
    PointAt(widget, x, y);
    Inject(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x, y));
    RunFrames(1);
}

void GameDriver::Press(const std::string& widget) {
    int x, y;
    PointAt(widget, x, y);
    PressAt(x, y, platform::WM_LBUTTONDOWN, 0, false);
}

void GameDriver::Release() {
    platform::WindowService& window = parts_->real ? static_cast<platform::WindowService&>(*parts_->real)
                                                   : static_cast<platform::WindowService&>(parts_->window);
    Inject(platform::WM_LBUTTONUP, 0, platform::MakeLParam(window.PointerX(), window.PointerY()));
    SettleRelease();
}

void GameDriver::ReleaseAt(int x, int y) {
    int wx, wy;
    WindowPoint(x, y, wx, wy);
    Inject(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, platform::MakeLParam(wx, wy));
    Inject(platform::WM_LBUTTONUP, 0, platform::MakeLParam(wx, wy));
    RunFrames(1);
}

void GameDriver::Inject(uint32_t message, uint64_t wParam, int64_t lParam) {
    if (parts_->real)
        parts_->real->Inject(message, platform::WPARAM(wParam), platform::LPARAM(lParam));
    else
        parts_->window.Inject(message, platform::WPARAM(wParam), platform::LPARAM(lParam));
}

void GameDriver::WindowPoint(int x, int y, int& wx, int& wy) const {
    // Layout coordinates are those of the play area, centred in a wider window.
    const Zestra::WidgetManager& wm = *parts_->app->GetWidgetManager();
    const int appX = x + (parts_->app->mConfig.width - 1024) / 2;
    wx = wm.appRect.width ? (appX - wm.appRect.x) * wm.windowRect.width / wm.appRect.width + wm.windowRect.x : appX;
    wy = wm.appRect.height ? (y - wm.appRect.y) * wm.windowRect.height / wm.appRect.height + wm.windowRect.y : y;
}

void GameDriver::ClickAt(int x, int y) {
    int wx, wy;
    WindowPoint(x, y, wx, wy);
    PressAt(wx, wy, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP, true);
}

void GameDriver::MouseMessageAt(uint32_t message, int x, int y) {
    int wx, wy;
    WindowPoint(x, y, wx, wy);
    Inject(message, 0, platform::MakeLParam(wx, wy));
    RunFrames(1);
}

void GameDriver::QueueMouse(uint32_t message, int wx, int wy, bool leftHeld) {
    const bool down = message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK;
    Inject(message, leftHeld || down ? uint64_t(platform::MK_LBUTTON) : 0, platform::MakeLParam(wx, wy));
}

void GameDriver::SetActive(bool active) {
    Inject(platform::WM_ACTIVATEAPP, active ? 1 : 0);
    RunFrames(1);
}

void GameDriver::MoveToAt(int x, int y) {
    int wx, wy;
    WindowPoint(x, y, wx, wy);
    Inject(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(wx, wy));
    RunFrames(1);
}

void GameDriver::PressKey(int virtualKey) {
    Inject(platform::WM_KEYDOWN, platform::WPARAM(virtualKey));
    RunFrames(1);
    Inject(platform::WM_KEYUP, platform::WPARAM(virtualKey));
    RunFrames(1);
}

namespace {

// A step ends at its first update, which may be one the step before owed, run ahead of
// the window's input: how the loop paces its updates depends on whether it drew. What
// was typed is taken by the steps run here.
void RunFramesTakingInput(GameDriver& game) {
    game.RunFrames(1);
    for (int i = 0; i < 4 && game.App().Loop().phase == Zestra::kLoopStepDone; ++i)
        game.RunFrames(1);
}

} // namespace

void GameDriver::TypeText(const std::string& text) {
    for (char c : text)
        Inject(platform::WM_CHAR, platform::WPARAM(static_cast<unsigned char>(c)));
    RunFramesTakingInput(*this);
}

void GameDriver::PasteText(const std::string& text) {
    if (parts_->real)
        parts_->real->PutClipboardText(text);
    else
        parts_->window.clipboard = text;
    Inject(platform::WM_KEYDOWN, platform::VK_CONTROL);
    Inject(platform::WM_KEYDOWN, 'V');
    Inject(platform::WM_CHAR, 22); // what Ctrl+V types
    Inject(platform::WM_KEYUP, 'V');
    Inject(platform::WM_KEYUP, platform::VK_CONTROL);
    RunFramesTakingInput(*this);
}

void GameDriver::ClickListLine(const std::string& list, int line) {
    hxWidget* widget = FindWidget(list);
    auto* lines = widget ? dynamic_cast<Zestra::ListWidget*>(widget->GetFrameworkWidget()) : nullptr;
    int x, y;
    if (!lines || !WidgetCentre(list, x, y)) {
        ADD_FAILURE() << "no visible list \"" << list << "\"";
        return;
    }
    // From the centre to the line's middle, in window pixels of the widget's scale.
    const Zestra::WidgetManager& wm = *parts_->app->GetWidgetManager();
    const int row = lines->lineHeight > 0 ? lines->lineHeight : 20;
    const int appOffset = int((line - lines->scrollPosition) * row + row / 2) - lines->height / 2;
    y += wm.appRect.height ? appOffset * wm.windowRect.height / wm.appRect.height : appOffset;
    PressAt(x, y, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP, true);
}

void GameDriver::PressKeyWith(int modifier, int virtualKey) {
    const bool alt = modifier == platform::VK_MENU;
    const uint32_t down = alt ? platform::WM_SYSKEYDOWN : platform::WM_KEYDOWN;
    const uint32_t up = alt ? platform::WM_SYSKEYUP : platform::WM_KEYUP;
    for (const auto& [message, key] : {std::make_pair(down, modifier), std::make_pair(down, virtualKey),
                                       std::make_pair(up, virtualKey), std::make_pair(up, modifier)}) {
        Inject(message, platform::WPARAM(key));
        RunFrames(1);
    }
}

void GameDriver::PickUpItem(const std::string& item) {
    TInventory& inventory = App().mInventory;
    // The panel rises under the mouse; once it stands, the arrows bring the item's slot into view.
    MoveToAt(512, 750);
    for (int i = 0; i < 100 && (!inventory.IsHudUp() || inventory.IsFlying()); ++i)
        RunFrames(1);
    const int index = inventory.DisplayIndexOf(item);
    for (int i = 0; i < 100 && index >= 0 && index < inventory.FirstVisible(); ++i)
        Click("GAMEMENU_LArrow");
    for (int i = 0; i < 100 && index >= inventory.FirstVisible() + TInventory::kSlots; ++i)
        Click("GAMEMENU_RArrow");
    Click(item);
}
void GameDriver::DropItemOn(const std::string& target) { Click(target); }

std::string GameDriver::SaveDocumentText() const { return Print(parts_->app->mSaveDocument); }

std::string GameDriver::SaveSection(const std::string& name) const {
    TiXmlElement* section = parts_->app->FindSaveSection(name.c_str());
    return section ? Print(*section) : std::string();
}

void GameDriver::SkipLogos() {
    // The first logo cannot be skipped; the others end at a press.
    RunUntilState(STATE_LARKSPIRE_LOGO, 1000);
    for (int logo : {STATE_LARKSPIRE_LOGO, STATE_CORVATH_LOGO})
        if (State() == logo)
            ClickAt(512, 384);
}

void GameDriver::OpenMainMenu() {
    if (State() >= STATE_NONE && State() < STATE_MAIN_MENU)
        SkipLogos();
    EXPECT_TRUE(RunUntilState(STATE_MAIN_MENU, 200)) << "no main menu";
    for (int i = 0; i < 100 && App().mMenu->IsBusy(); ++i)
        RunFrames(1);
    EXPECT_FALSE(App().mMenu->IsBusy()) << "the main menu's fade-in did not end";
}

std::string MissingDataReport() {
    std::string missing;
    for (const std::string& line : Zestra::MissingDataList())
        missing += line + "\n";
    return missing;
}

void GameDriver::EnterState(int state) {
    // As Play in the main menu enters the state of a "-screen" start number.
    if (State() >= STATE_NONE && State() < STATE_MAIN_MENU)
        SkipLogos();
    App().SetState(state);
    RunFrames(1);
}

void GameDriver::LogIn(const std::string& name) {
    App().mMenu->m_Login.SetPlayerName(name);
    App().mMenu->m_Login.WritePlayerName();
}

bool GameDriver::Save() { return App().mMenu->SavePlayerGame(); }

bool GameDriver::Reload() {
    // As Play in the main menu loads it.
    if (State() >= STATE_NONE && State() < STATE_MAIN_MENU)
        SkipLogos();
    bool loaded = App().LoadGame(App().mMenu->GetSaveFilePath());
    RunFrames(1);
    return loaded;
}

void GameDriver::SetSeed(unsigned seed) { platform::Srand(seed); }

int GameDriver::SystemCursor() const { return parts_->window.cursor; }

platform::HeadlessSoundDevice& GameDriver::SoundDevice() const {
    platform::HeadlessSoundDevice* device = *parts_->sound;
    EXPECT_NE(device, nullptr) << "the game made no sound device";
    return *device;
}

void GameDriver::Present() {
    auto& game = static_cast<DrivenGame&>(App());
    game.GetWidgetManager()->InvalidateAll();
    // Presented whole, not only where it differs from what the window shows.
    if (platform::HeadlessPresenter* presenter = parts_->real ? nullptr : parts_->window.GetPresenter(0))
        presenter->Invalidate();
    game.seen = true;
    game.Draw();
    game.seen = false;
}

std::vector<uint32_t> GameDriver::ShownFrame() const {
    const platform::HeadlessPresenter* presenter = parts_->real ? nullptr : parts_->window.GetPresenter(0);
    return presenter ? presenter->frame : std::vector<uint32_t>();
}

uint32_t GameDriver::ShownPixelAt(int x, int y) const {
    const platform::HeadlessPresenter* presenter = parts_->real ? nullptr : parts_->window.GetPresenter(0);
    int wx, wy;
    WindowPoint(x, y, wx, wy);
    if (!presenter || wx < 0 || wy < 0 || wx >= presenter->width || wy >= presenter->height ||
        presenter->frame.size() < size_t(presenter->width) * size_t(presenter->height))
        return 0;
    return presenter->frame[size_t(wy) * size_t(presenter->width) + size_t(wx)];
}

bool GameDriver::SaveFrame(const std::string& file) {
    Present();
    const platform::HeadlessPresenter* presenter = parts_->real ? nullptr : parts_->window.GetPresenter(0);
    if (!presenter || presenter->frame.empty())
        return false;
    ImageLib::Image image;
    image.Allocate(presenter->width, presenter->height);
    std::copy(presenter->frame.begin(), presenter->frame.end(), image.pixels.get());
    return ImageLib::SavePngImage(file, image);
}

void GameDriver::Quit() {
    if (!Running())
        return;
    if (!App().IsShuttingDown())
        App().SetState(STATE_QUIT);
    Finish();
}

void GameDriver::Restart() {
    std::shared_ptr<GameProfile> profile = parts_->profile;
    Options options = parts_->options;
    Quit();
    parts_.reset(); // its scoped clock and settings go before the new ones come
    parts_ = std::make_unique<Parts>();
    Start(std::move(profile), std::move(options));
}

void GameDriver::Close() {
    if (!Running())
        return;
    Inject(platform::WM_CLOSE);
    for (int i = 0; i < 100 && !App().IsShuttingDown(); ++i)
        App().RunUntilUpdate();
    Finish();
}

void GameDriver::Finish() {
    // What Run does after its loop, then what the entry does after Run.
    GameApp& app = App();
    app.ProcessDeferredDeletes();
    app.JoinLoadingThread();
    app.MainLoopDone();
    app.SaveRegistrySettings();
    EndGame(parts_->app);
    parts_->services.reset();
    parts_->store.reset();
    parts_->configHome.reset();
    parts_->dataHome.reset();
}

} // namespace testing_support
