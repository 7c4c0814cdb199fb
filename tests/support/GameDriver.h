#pragma once
// The real game, headless, on a data folder: started as the program starts it (the
// entry's steps, GameApp, the engine), its loop stepped by the test on a hand-moved clock,
// and played through real presses, releases and keys put into the window service's queue
// and handed on by the loop to the widget manager. The player's files live in a profile
// that outlives one run, so a test can quit, start again and find them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameApp;
class hxWidget;
namespace platform {
class HeadlessSoundDevice;
class WindowService;
}

namespace testing_support {

// The user's folders of one player: settings, the game's saves and the application data.
// While a driver runs on it, the XDG folders point into it.
class GameProfile {
public:
    GameProfile();
    ~GameProfile();
    GameProfile(const GameProfile&) = delete;
    GameProfile& operator=(const GameProfile&) = delete;

    // Ends with '/'.
    const std::string& Folder() const;
    std::string DataFolder() const { return Folder() + "data/"; }
    std::string ConfigFolder() const { return Folder() + "config/"; }

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

class GameDriver {
public:
    struct Options {
        // The program folder: the generated sample data unless a test gives its own.
        std::string dataFolder;
        // Files of the program folder put in place of the data folder's own (name -> text,
        // names directly in the folder: "game.ini"); the game then runs on a folder that
        // links to everything else of the data folder.
        std::map<std::string, std::string> programFiles;
        // Files of the data folder the game does not find ("screen/Screen_06_p1/door_open.xml").
        std::vector<std::string> missingFiles;
        // Further command-line words: "-screen105", "-editor".
        std::string arguments;
        // The game's random source starts from it, so runs repeat.
        unsigned seed = 1;
        // The last player of an earlier session, logged in at the start; nobody when empty.
        std::string player;
        // That player's choice of a window (else full screen). In a window the loop draws
        // every tenth update, in full screen at the display's rate.
        bool windowed = true;
        // The headless desktop: a 1024 x 768 window fits on it.
        int desktopWidth = 1280, desktopHeight = 1024;
        // A real window service (SDL under xvfb-run) in place of the headless one; the
        // input methods add their messages to what it delivers.
        platform::WindowService* window = nullptr;
        // The loop's own frames painted with their pixels, as the program paints them (for
        // timing what the game does while a player looks), not only the ones a test asks for.
        bool paintEveryFrame = false;
        // The sample data declared unchanging, so the test program reads, parses and
        // decodes its files once; off to time what the program itself does on each visit.
        bool keepReadData = true;
    };

    // A fresh profile unless one is given (a later run on the same player's files).
    explicit GameDriver(Options options);
    GameDriver(std::shared_ptr<GameProfile> profile, Options options);
    GameDriver();
    // Quits when the game still runs.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    GameApp& App();
    std::shared_ptr<GameProfile> Profile() const;
    // The game state; -1 once the game has ended.
    int State() const;
    bool Running() const;

    // ---- time: the loop's own steps, the clock moved by the loop's sleeps ----
    // n updates (fewer when the game ends meanwhile).
    void RunFrames(int n);
    // Until the clock has moved ms milliseconds.
    void AdvanceMs(int64_t ms);
    // The clock moves ms at once, then the loop steps until the game's frame update has
    // run once at the new time, as after the machine stalled: for waits of many seconds on
    // timers that read the clock.
    void JumpMs(int64_t ms);
    // Updates until the game clock (paused while the game is) is seconds past since; a
    // wait of more than a second jumps most of the way.
    void RunGameSeconds(float since, float seconds);
    // Updates until the state is reached; false after maxFrames without it.
    bool RunUntilState(int state, int maxFrames = 3000);
    // Milliseconds on the game's clock since the driver started.
    int64_t ElapsedMs() const;
    // The loop's own steps as the program runs them, until the clock has moved ms
    // milliseconds: an update when one is due, a draw after it, and a sleep until the next
    // one (moving the clock), so frames come at the program's pace.
    void RunAsProgramMs(int64_t ms);
    // Frames the loop has presented since the start (every present, the test's own too).
    int FramesPresented() const;

    // ---- input through the window service's queue ----
    // At the centre of the widget (a failed test when it is missing or hidden); each
    // press and release is followed by one update.
    void Click(const std::string& widget);
    void RightClick(const std::string& widget);
    void DoubleClick(const std::string& widget);
    void Drag(const std::string& from, const std::string& to);
    // The same, let go at a point of the play area.
    void DragToAt(const std::string& from, int x, int y);
    // Pressed at the widget's centre, moved with the button held and let go (dx, dy)
    // play-area pixels away.
    void DragBy(const std::string& widget, int dx, int dy);
    void MoveTo(const std::string& widget);
    // The left button pressed at the widget's centre and held; Release lets it go where
    // the pointer is.
    void Press(const std::string& widget);
    void Release();
    // The held button let go at a point of the play area, the pointer's travel there
    // arriving with the release, before any update.
    void ReleaseAt(int x, int y);
    // At a point of the 1024 x 768 play area (layout coordinates of the centred game).
    void ClickAt(int x, int y);
    void MoveToAt(int x, int y);
    // One mouse message alone (a press, a release or a double click) at a point of the
    // play area, then one update.
    void MouseMessageAt(uint32_t message, int x, int y);
    // A mouse message put into the queue at a window point with no update after it: what
    // several of them queue reaches the game together in the next update, as input piles
    // up while a machine is busy. A move carries the held left button when leftHeld.
    void QueueMouse(uint32_t message, int wx, int wy, bool leftHeld = false);
    // A play-area point in window coordinates.
    void WindowPoint(int x, int y, int& wx, int& wy) const;
    // The window gains or loses the focus, then one update.
    void SetActive(bool active);
    // Virtual-key code: a key-down and its key-up, each followed by one update.
    void PressKey(int virtualKey);
    // A key with a modifier held (VK_CONTROL, VK_SHIFT, or VK_MENU for Alt, whose keys
    // come as system keys): modifier down, key down and up, modifier up.
    void PressKeyWith(int modifier, int virtualKey);
    // Characters (Windows-1252) typed into the focused widget, one character message each,
    // then one update.
    void TypeText(const std::string& text);
    // The text put on the clipboard and pasted with Ctrl+V, then one update.
    void PasteText(const std::string& text);
    // A click on a line (from 0) of a list widget, as the list lays its lines out.
    void ClickListLine(const std::string& list, int line);
    // The inventory's items: taken into the hand with a click on the item in its slot,
    // used on a widget with a click there (the inventory issue may refine both).
    void PickUpItem(const std::string& item);
    void DropItemOn(const std::string& target);

    // ---- reading ----
    hxWidget* FindWidget(const std::string& name) const;
    bool HasWidget(const std::string& name) const { return FindWidget(name) != nullptr; }
    // A property of an engine widget as text; empty when the widget is missing.
    std::string Property(const std::string& widget, const std::string& property) const;
    // The widget's centre in window coordinates.
    bool WidgetCentre(const std::string& widget, int& x, int& y) const;
    // The system cursor the window shows (0: none).
    int SystemCursor() const;
    // One frame drawn and presented now. The frames the loop draws by itself put no
    // pixels anywhere (their paint-time work still runs): the screen is seen through this
    // and SaveFrame.
    void Present();
    // One frame drawn and presented now, and the headless window's picture of it written
    // into a PNG file, for people to look at; false in a real window or when not written.
    bool SaveFrame(const std::string& file);
    // The picture the headless window shows now (0xFFRRGGBB, row by row), as the loop or
    // a test last presented it; empty in a real window or before a present.
    std::vector<uint32_t> ShownFrame() const;
    // The pixel of that shown picture at a point of the play area; 0 off the picture.
    uint32_t ShownPixelAt(int x, int y) const;
    // The device the game plays into: it mixes only when a test asks (Render).
    platform::HeadlessSoundDevice& SoundDevice() const;
    // The save document in memory, printed.
    std::string SaveDocumentText() const;
    // The root's child of that name, printed; empty when missing.
    std::string SaveSection(const std::string& name) const;

    // ---- the game ----
    // The state, entered as Play in the main menu enters a "-screen" start's state (no
    // saved game is read); the logos are skipped first by presses.
    void EnterState(int state);
    // Presses through the logos to the main menu.
    void SkipLogos();
    // The main menu once its fade-in is over (the logos skipped first when they show).
    void OpenMainMenu();
    // The player that the name entry would log in.
    void LogIn(const std::string& name);
    // The player's game into its file, as the game saves it.
    bool Save();
    // The player's file back into the game, as the main menu's Play loads it.
    bool Reload();
    void SetSeed(unsigned seed);
    // The main menu's quit (state 52): the loop ends, then the program's end.
    void Quit();
    // Quit, then the program started again on the same player's files and options.
    void Restart();
    // The window closed by the user: the framework's shutdown, then the program's end.
    void Close();
    // The game quit as at the driver's end, then started again on the same profile, as a
    // new driver on it starts.
    void Restart(Options options);

private:
    struct Parts;
    void Start(std::shared_ptr<GameProfile> profile, Options options);
    void Finish();
    void Step();
    void PressAt(int x, int y, uint32_t down, uint32_t up, bool settle);
    // One update after a release, and more until the game has taken it.
    void SettleRelease();
    // Where a press on the widget lands: where the game's frame update puts it, once the
    // one the loop still owes has run, as a player aims at what the screen shows.
    void PointAt(const std::string& widget, int& x, int& y);
    // The game's frame update that follows the loop's last fixed one, at times only in the
    // loop's next step, run now, at the time of that step (which then moves the clock no
    // further).
    void CatchUpFrame();
    // Into the queue of the window the game plays in, for its handle.
    void Inject(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
    // Pressed at one window point, moved with the button held, let go at the other.
    void DragBetween(int fx, int fy, int tx, int ty);
    std::unique_ptr<Parts> parts_;
};

// Everything the game looked up and did not find (framework/MissingData.h), a line each.
std::string MissingDataReport();

} // namespace testing_support
