#pragma once
// The game's application object: the framework's application with the game's identity,
// every game-wide component, the per-update game logic in its fixed order, the game
// states and the framework's hooks, and what the components ask of the game (GameHost).
// One exists while the program runs (gGameApp).
#include "engine/ui/hxRegisterCallback.h"
#include "framework/app/ZestraAppBase.h"
#include "game/GameHost.h"
#include "game/media/Cursor.h"
#include "game/menu/DlgYN.h"
#include "game/media/EffectsManager.h"
#include "game/GameStates.h"
#include "game/menu/Help.h"
#include "game/panels/HintWindow.h"
#include "game/panels/HOFoundWindow.h"
#include "game/panels/InGameMenu.h"
#include "game/media/SoundBank.h"
#include "game/app/TesterProfiles.h"
#include "game/panels/TutorialWindow.h"
#include "game/gameplay/HiddenObjectsList.h"
#include "game/gameplay/HiddenObjectsListDummy.h"
#include "game/gameplay/HiddenObjectsListPic.h"
#include "game/gameplay/HintManager.h"
#include "game/gameplay/Inventory.h"

#include <array>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <vector>

class TMenu;
class TTrailer;
class TGameScreen;
class THiddenObjectGame;
class TZoomScreenFrame;
class hxWidget;

class GameApp : public Zestra::ZestraAppBase, public GameHost {
public:
    explicit GameApp(bool editorMode);
    ~GameApp() override;

    // The game's start-up, once, before the engine starts: the screen mode, the
    // framework's Init, the named callbacks, sounds, music and the screens' Init.
    virtual void InitGame(bool editorMode, int startNumber);

    // ---- framework hooks ----
    void LoadingCompleted() override;
    void UpdateFrame() override;
    void Redraw(const Zestra::IntRect* rect) override;
    void PreShutdown() override;
    void MainLoopDone() override;
    bool KeyDown(int key, bool ctrl, bool alt) override;
    void CloseRequested() override;
    void SetCursorById(int) override {} // the game draws its own cursor
    int GetAppIcon() override { return 106; }
    bool MouseDownHook(int x, int y, int button, int clicks) override;
    void MouseMoveHook(int x, int y) override;
    bool MouseUpHook(int x, int y, int button, int clicks) override;
    void WindowMessageHook(uint32_t message) override;
    void ActivationChanged(bool active) override;
    void ToggleFullScreen() override;
    void GetScreenTransform(float* x, float* y, float* scale) override;

    // ---- the states ----
    // The only way to change the state: leaves the current screen, sets the new state up
    // and enters its screen, saving before and after a change between saved scene states.
    void SetState(int state, bool noSave = false) override;
    int GetState() const override { return mState; }
    TGameScreen* GetCurrentScreen() const override { return mCurrentScreen; }
    // Saves the logged-in player's game when the state is one the game saves itself in.
    void AutoSave();
    // "INTRO_SKIP_1".
    void SkipIntro(void* sender);
    void OnIntroAnimationEnd(void* sender);

    // ---- the scenes ----
    // Deletes all 45 scene objects, then makes them anew in state order.
    void RecreateScenes() override;
    // The scene object of a state 7 to 51; null for any other.
    THiddenObjectGame* GetScene(int state) const override;
    TGameScreen* GetSceneScreen(int state) const;
    // Puts a scene object of one's own (the tests' template scenes) in the place of a
    // state's; the one there goes. Its screen is the same object seen as TGameScreen.
    void InstallScene(int state, std::unique_ptr<THiddenObjectGame> scene, TGameScreen* screen);

    // ---- the save document ----
    void ResetSaveDocument() override;
    // Writes the document with the game-wide sections to the file; false on failure.
    bool SaveGame(const std::string& path) override;
    // True when a game of this version was loaded and its state entered. A file the game
    // cannot use is moved aside and a new game starts.
    bool LoadGame(const std::string& path) override;
    // True when the file holds a game LoadGame would load; a file the game cannot use is
    // moved aside (a missing or new player's empty file is left as it is).
    bool CheckSaveFile(const std::string& path) override;
    TiXmlElement* SaveRoot();
    // The root's child of that name, or null.
    TiXmlElement* FindSaveSection(const char* name) override;
    // Removes the root's child of that name and appends an empty one at the end.
    TiXmlElement* ReplaceSaveSection(const char* name) override;

    // ---- the story's tasks ----
    // Only the placeholder "task_empty".
    void ResetTasks();
    bool HasTask(const std::string& name) const;
    // A task not in the list yet; a real one takes the placeholder's place and flashes the
    // journal.
    void AddTask(std::string name);
    std::vector<std::string> GetTasks() const override { return mTasks; }
    // Holding all crystal shards adds the ritual task.
    void ApplyCrystalShardRule();

    // ---- music and ambience by track number; a track whose file was missing is silent ----
    void PlayMusic(int track) override;
    void PlayAmbience(int track) override;
    int MusicTrackCount() const;
    int AmbienceTrackCount() const;

    // What the game does, for tests: each step of UpdateFrame by name before it runs,
    // "enter" with the state whose screen is entered, "save" with the state a save
    // records. Null for none.
    using TraceObserver = void (*)(const char* event, int value, void* context);
    void SetTraceObserver(TraceObserver observer, void* context) {
        mTraceObserver = observer;
        mTraceContext = context;
    }

    // The current player's options file (empty while nobody is logged in).
    std::string PlayerSettingsFile() const override;
    // The game draws its own cursor (the player's "CustomCursor" option): the system's
    // cursor is hidden while it does, else it is the arrow.
    void SetCustomCursor(bool on) override;

    // ---- what the components ask of the game ----
    Zestra::ZestraAppBase& App() override { return *this; }
    int Difficulty() const override;
    int UpdateCounter() const override { return mUpdateCounter; }
    int StartNumber() const override { return mStartNumber; }
    TSoundBank& SoundBank() override { return mSoundBank; }
    TGameCursor& Cursor() override { return mCursor; }
    TInventory& Inventory() override { return mInventory; }
    THintManager& HintManager() override { return mHintManager; }
    THiddenObjectsList& ObjectList() override { return mObjectList; }
    THiddenObjectsListPic& PictureList() override { return mPictureList; }
    TEffectsManager& Effects() override { return mEffects; }
    TInGameMenu& InGameMenu() override { return mInGameMenu; }
    THintWindow& HintWindow() override { return mHintWindow; }
    THOFoundWindow& FoundWindow() override { return mFoundWindow; }
    TDlgYN& DlgYN() override { return mDlgYN; }
    TMenu* MainMenu() override { return mMenu.get(); }
    bool ZoomFrameAnimating() const override;
    bool EditorMode() const override { return mEditorMode; }
    bool CustomCursor() const override { return mCustomCursor; }

    // ---- members, in the order they are made ----
    std::unique_ptr<TMenu> mMenu;
    std::unique_ptr<TTrailer> mTrailer;
    int mStartNumber = 0;
    TDlgYN mDlgYN;
    THelp mHelp;
    bool mIntroSkipped = false;
    bool mEditorMode = false;
    TiXmlDocument mSaveDocument;
    bool mSaveFailureTold = false; // a save that could not be written has been told
    std::vector<std::string> mTasks;
    int mUpdateCounter = 0;
    bool mDebugOverlay = false;
    // The game draws its own cursor (the player's option), else system cursors show.
    bool mCustomCursor = true;
    int mState = STATE_NONE;
    TGameScreen* mCurrentScreen = nullptr;
    TSoundBank mSoundBank;

private:
    struct SceneSlot {
        std::unique_ptr<THiddenObjectGame> scene;
        TGameScreen* screen = nullptr;
    };
    std::array<SceneSlot, kSceneCount> mScenes;

public:
    THiddenObjectsList mObjectList;
    THiddenObjectsListPic mPictureList;
    THiddenObjectsListDummy mDummyList;
    TInventory mInventory;
    TGameCursor mCursor{this};
    THintManager mHintManager;
    TEffectsManager mEffects;
    TInGameMenu mInGameMenu;
    THintWindow mHintWindow;
    THOFoundWindow mFoundWindow;
    TTutorialWindow mTutorialWindow;
    std::unique_ptr<TZoomScreenFrame> mZoomFrame, mSmallZoomFrame, mSmallZoomFrame2;
    // Read from the settings store at the game's start-up.
    TTesterProfiles mTesters;

private:
    // Sets a state's screen up and enters it; SetState without the depth guard.
    void ChangeState(int state, bool noSave);
    // The start's last moment for VESPERIN3_VERBOSE: the main menu taking input.
    void NoteMenuReady();
    int mLogosFirstUpdate = -1;
    bool mMenuReadyNoted = false;
    void StartLogo(const char* layout, const char* animation, int startFrame, int endFrame, bool totalRange,
                   void (GameApp::*onEnd)(void*));
    void OnPublisherLogoEnd(void* sender);
    void OnLarkspireLogoEnd(void* sender);
    void OnCorvathLogoEnd(void* sender);
    void OnMainMenuPlayClick(void* sender);
    void OnIntroSkipClick(void* sender);
    void OnIntroFadeOutDone(void* sender);
    void AddMusicTracks();
    // Ends the logo of the state at a press.
    void SkipLogo(const char* animation, int nextState);
    // The tester keys: Tab, Space, H and S.
    void TesterKey(int key);
    void Trace(const char* event, int value = 0) {
        if (mTraceObserver)
            mTraceObserver(event, value, mTraceContext);
    }

    int mStateDepth = 0;
    TraceObserver mTraceObserver = nullptr;
    void* mTraceContext = nullptr;
    hxCallbackNames mCallbacks; // last: its names reach everything above
};

// The one game application object, while it exists.
extern GameApp* gGameApp;

// The game-wide rule for combining two inventory items: the cross with the retort of
// water, either way round; the cross or the retort with anything else says so.
bool CanCombineInventoryItems(const std::string& first, const std::string& second);
