#pragma once
// What a component of the game (saved games and player files, the cursor and sounds, the
// panels, the main menu and its dialogs, the inventory and the hint manager) asks of the
// game, so that none needs the whole application: the state and its change, the screens,
// the difficulty and the story's tasks, the game-wide components, the saved game, music and
// ambience, and the player's options. GameApp implements it; gGameHost is the running one.
#include <string>
#include <vector>

class TDlgYN;
class TEffectsManager;
class TGameCursor;
class TGameScreen;
class THiddenObjectGame;
class THiddenObjectsList;
class THiddenObjectsListPic;
class THintManager;
class THintWindow;
class THOFoundWindow;
class TInGameMenu;
class TInventory;
class TMenu;
class TSoundBank;
class TiXmlElement;
namespace Zestra {
class ZestraAppBase;
}

class GameHost {
public:
    // The framework's side of the game: its configuration, window mode, widget manager and
    // system cursors.
    virtual Zestra::ZestraAppBase& App() = 0;

    // ---- the state and the screens ----
    virtual int GetState() const = 0;
    // The only way to change the state: leaves the current screen and enters the new one's.
    virtual void SetState(int state, bool noSave = false) = 0;
    virtual TGameScreen* GetCurrentScreen() const = 0;
    // The scene object of a state 7 to 51; null for any other.
    virtual THiddenObjectGame* GetScene(int state) const = 0;
    // The player's difficulty level; 1 while there is no main menu.
    virtual int Difficulty() const = 0;
    // The story's tasks in the order they came.
    virtual std::vector<std::string> GetTasks() const = 0;
    // The game's updates so far.
    virtual int UpdateCounter() const = 0;
    // The command line's start number (0: the main menu's Play starts or loads the game).
    virtual int StartNumber() const = 0;

    // ---- the game-wide components ----
    virtual TSoundBank& SoundBank() = 0;
    virtual TGameCursor& Cursor() = 0;
    virtual TInventory& Inventory() = 0;
    virtual THintManager& HintManager() = 0;
    virtual THiddenObjectsList& ObjectList() = 0;
    virtual THiddenObjectsListPic& PictureList() = 0;
    virtual TEffectsManager& Effects() = 0;
    virtual TInGameMenu& InGameMenu() = 0;
    virtual THintWindow& HintWindow() = 0;
    virtual THOFoundWindow& FoundWindow() = 0;
    virtual TDlgYN& DlgYN() = 0;
    // Null while the application is still making it.
    virtual TMenu* MainMenu() = 0;
    // The large or the small close-up frame is opening or closing.
    virtual bool ZoomFrameAnimating() const = 0;

    // ---- the saved game ----
    // The root's child of that name, or null.
    virtual TiXmlElement* FindSaveSection(const char* name) = 0;
    // Removes the root's child of that name and appends an empty one at the end.
    virtual TiXmlElement* ReplaceSaveSection(const char* name) = 0;
    // Writes the document with the game-wide sections to the file; false on failure.
    virtual bool SaveGame(const std::string& path) = 0;
    // True when a game of this version was loaded and its state entered.
    virtual bool LoadGame(const std::string& path) = 0;
    // True when the file holds a game LoadGame would load.
    virtual bool CheckSaveFile(const std::string& path) = 0;
    virtual void ResetSaveDocument() = 0;
    // Deletes all scene objects, then makes them anew.
    virtual void RecreateScenes() = 0;

    // ---- music, ambience and the player's options ----
    virtual void PlayMusic(int track) = 0;
    virtual void PlayAmbience(int track) = 0;
    // Started by the layout editor: no screen mode changes, no options file.
    virtual bool EditorMode() const = 0;
    // The game draws its own cursor (the player's option), else system cursors show.
    virtual bool CustomCursor() const = 0;
    virtual void SetCustomCursor(bool on) = 0;
    // The current player's options file (empty while nobody is logged in).
    virtual std::string PlayerSettingsFile() const = 0;

protected:
    // The application is deleted through its own class, never through this interface.
    ~GameHost() = default;
};

// The running game, while there is one.
extern GameHost* gGameHost;

// The player's difficulty level; 1 while there is no game or main menu.
int CurrentDifficulty();
