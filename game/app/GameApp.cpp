/*
 * Builds the application object, starts the game, drives each update and decides whether a closing
 * game is saved. The constructor publishes the object and makes the menu, trailer, scenes and zoom
 * frames; InitGame then brings up the framework, sounds, music and screens, and LoadingCompleted
 * enters the first state once the widget manager exists. From there UpdateFrame moves the
 * components in a fixed order, while Redraw paints the current screen into the screen image before
 * the framework's own redraw. The components share state through gGameApp, so many steps first
 * check that their partner exists.
 */
#include "game/app/GameApp.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "engine/ui/hxWidgetCore.h"
#include "framework/Utilities.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/raster/TriangleRasterizers.h"
#include "framework/sound/MusicPlayer.h"
#include "framework/widgets/WidgetManager.h"
#include "game/media/CursorPictures.h"
#include "game/GameScreen.h"
#include "game/menu/Menu.h"
#include "game/panels/Trailer.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/saves/PlayerProfiles.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "platform/DebugOutput.h"
#include "platform/WindowService.h"

#include <algorithm>

GameApp* gGameApp = nullptr;

namespace {

// Clearing every layout outside the editor stops what still runs on the widgets that go.
void OnLayoutsCleared() {
    if (!gGameApp)
        return;
    gGameApp->mHintManager.StopSkipMode();
    gGameApp->mInventory.ClearFlyAnimations();
    gGameApp->mCursor.ForgetWidgets();
}

// One row of kZoomFrames: the four names in the order of the frame's constructor, then the three
// animation files, then the frame's place.
struct ZoomFrameSpec {
    const char* layout;
    const char* closeField;
    const char* closeButton;
    const char* frame;
    const char* hoverEnter;
    const char* hoverLeave;
    const char* tail;
    int x, y, width, height;
};

// The constructor picks the rows by index, so their order is fixed: 0 is mZoomFrame, 1 is
// mSmallZoomFrame and 2 is mSmallZoomFrame2. The places are in the 1024-wide design: the first
// frame spans x 197 to 197 + 630 = 827, which leaves 197 on either side.
const ZoomFrameSpec kZoomFrames[] = {
    {"screen\\zoomframe\\layout.xml", "global_zoom_frame_close_field", "global_zoom_frame_close_button",
     "global_zoom_frame", "screen\\zoomframe\\animations\\mouse_enter.xml",
     "screen\\zoomframe\\animations\\mouse_leave.xml", "screen\\Particles\\Tail_animations\\800x600.xml", 197, 93, 630,
     510},
    {"screen\\miniZoomFrame\\layout.xml", "global_minizoom_close_field", "global_minizoom_close_button",
     "global_minizoom_frame", "screen\\minizoomframe\\animations\\mouse_enter.xml",
     "screen\\minizoomframe\\animations\\mouse_leave.xml", "screen\\Particles\\Tail_animations\\500x500.xml", 271, 84,
     500, 500},
    {"screen\\miniZoomFrame_2\\layout.xml", "global_minizoom2_close_field", "global_minizoom2_close_button",
     "global_minizoom2_frame", "screen\\minizoomframe_2\\animations\\mouse_enter.xml",
     "screen\\minizoomframe_2\\animations\\mouse_leave.xml", "screen\\Particles\\Tail_animations\\500x500.xml", 271,
     34, 510, 600},
};

std::unique_ptr<TZoomScreenFrame> MakeZoomFrame(const ZoomFrameSpec& spec) {
    auto frame = std::make_unique<TZoomScreenFrame>(spec.layout, spec.closeField, spec.closeButton, spec.frame);
    frame->SetAnimationFiles(spec.hoverEnter, spec.hoverLeave, spec.tail);
    frame->x = spec.x;
    frame->y = spec.y;
    frame->width = spec.width;
    frame->height = spec.height;
    return frame;
}

// Music tracks by number (from 1): file, volume, restart.
const struct {
    const char* file;
    float volume;
    bool restart;
} kMusicTracks[] = {
    {"music\\empty.ogg", 0.5f, false},
    {"music\\intro.ogg", 1.0f, true},
    {"music\\menu.ogg", 1.0f, false},
    {"music\\search_openair.ogg", 1.0f, false},
    {"music\\search_cave.ogg", 1.0f, true},
    {"music\\short_trailer.ogg", 1.0f, true},
    {"music\\01_monster.ogg", 1.0f, true},
    {"music\\03_wood_render2.ogg", 1.0f, true},
    {"music\\07_tent_render2.ogg", 1.0f, true},
    {"music\\08_bridge.ogg", 1.0f, true},
    {"music\\12_train.ogg", 1.0f, true},
    {"music\\15_crystal_monster_fadeout.ogg", 1.0f, true},
    {"music\\15_crystal_monster_loop_v.2.ogg", 1.0f, true},
    {"music\\15_crystal_monster_start.ogg", 1.0f, true},
    {"music\\20_ruins.ogg", 1.0f, true},
};

// Ambience tracks by number (from 1): file, volume.
const struct {
    const char* file;
    float volume;
} kAmbienceTracks[] = {
    {"sounds\\amb\\empty.ogg", 1.0f},
    {"sounds\\amb\\in_wood_barn_ambience.ogg", 1.0f},
    {"sounds\\amb\\house1_ambience.ogg", 1.0f},
    {"sounds\\amb\\house2_ambience.ogg", 1.0f},
    {"sounds\\amb\\town_ambience.ogg", 1.0f},
    {"sounds\\amb\\124_125_128_ambient.ogg", 0.5f},
    {"sounds\\amb\\134_sewer_ambient.ogg", 0.5f},
    {"sounds\\amb\\cave.ogg", 1.0f},
};

// A widget that may rightly be missing: not counted as missing data.
hxWidget* FindOptionalWidget(const char* name) { return g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr; }

} // namespace

// The object publishes itself first, so whatever the later steps construct can already reach the
// game through the two globals. The argument only forces a window here; mEditorMode stays false
// until InitGame sets it.
GameApp::GameApp(bool editorMode) {
    gGameApp = this;
    gGameHost = this;
    mIntroSkipped = false;
    mEditorMode = false;
    if (editorMode)
        mConfig.windowed = true;
    mConfig.productName = "Game";
    // Demos, screenshots and the debug log go beside the players' files.
    mConfig.companyName = "Corvath";
    mConfig.appDataName = "Vesperin3";
    mCurrentScreen = nullptr;
    mStartNumber = 0;
    mMenu = std::make_unique<TMenu>();
    mMenu->m_Options.LoadPlayerSettings();
    mTrailer = std::make_unique<TTrailer>(STATE_SCREEN_01, 1, "screen\\Trailer1", true);
    RecreateScenes();
    mConfig.productVersion = "1.0";
    // The localisation table is loaded before the application is made.
    mConfig.title = Loc.GetC("Vesperin 3");
    mConfig.regKey = "Brightfold\\ZestraAppFramework\\Vesperin3_QV";
    mConfig.width = 1024;
    mConfig.height = 768;
    mConfig.designWidth = 1024;
    mConfig.matchDesktopAspect = true;
    mConfig.wideScreenAdaptation = true;
    mConfig.smoothUpdates = true;
    mUpdateCounter = 0;
    mState = STATE_NONE;
    mDebugOverlay = false;
    InitTriangleRasterizers();
    ResetSaveDocument();
    mZoomFrame = MakeZoomFrame(kZoomFrames[0]);
    mSmallZoomFrame = MakeZoomFrame(kZoomFrames[1]);
    mSmallZoomFrame2 = MakeZoomFrame(kZoomFrames[2]);
    mCallbacks.Add("INTRO_SKIP_1", this, &GameApp::SkipIntro);
    hxSetLayoutsClearedHook(&OnLayoutsCleared);
}

GameApp::~GameApp() {
    // The hook goes before anything is torn down, so clearing layouts can no longer call into
    // components that are being destroyed.
    hxSetLayoutsClearedHook(nullptr);
    // Takes back the two functions that LoadingCompleted handed to the cache. The cache may
    // already be gone by now, as the engine is shut down before the application is deleted.
    if (g_pHxResourceCache)
        g_pHxResourceCache->SetGameClock(nullptr, nullptr);
    mZoomFrame.reset();
    mSmallZoomFrame.reset();
    mSmallZoomFrame2.reset();
    // Each global is cleared only if it still names this object, so another instance that has
    // since taken its place is left alone.
    if (gGameApp == this)
        gGameApp = nullptr;
    if (gGameHost == this)
        gGameHost = nullptr;
}

// Answers 1 while there is no menu, which is the case in the constructor until mMenu is assigned.
int GameApp::Difficulty() const { return mMenu ? mMenu->m_Difficulty.m_iDifficulty : 1; }

bool GameApp::ZoomFrameAnimating() const {
    return (mZoomFrame && mZoomFrame->IsAnimating()) || (mSmallZoomFrame && mSmallZoomFrame->IsAnimating());
}

std::string GameApp::PlayerSettingsFile() const { return mMenu ? mMenu->m_Login.GetIniFilePath() : std::string(); }

// Without a main window only the choice is remembered; outside the editor, InitGame applies it in
// its last step.
void GameApp::SetCustomCursor(bool on) {
    mCustomCursor = on;
    if (MainWindow())
        Window().SetSystemCursor(on ? 0 : platform::IDC_ARROW);
}

// The order matters: the screen mode is settled before Init, and the sounds, menu, trailer and
// scenes are prepared only after it. The mode comes from the player's options file, with a default
// TPlayerSettings for what cannot be read.
void GameApp::InitGame(bool editorMode, int startNumber) {
    mEditorMode = editorMode;
    if (editorMode) {
        mConfig.windowed = true;
    } else {
        // No player or no key: full screen.
        mConfig.windowed = TPlayerSettings::Read(PlayerSettingsFile(), TPlayerSettings()).windowed;
    }
    mStartNumber = startNumber;
    mConfig.want3D = true;
    Init();
    // Writes a kill cut short leave their temporary files; this instance holds the lock now.
    PlayerProfiles::RemoveUnfinishedWrites();
    mTesters.Load(*this);
    mConfig.waitForVSync = true;
    mCallbacks.Add("MainMenuPlayClick", this, &GameApp::OnMainMenuPlayClick);
    mCallbacks.Add("OnIntroSkipClick", this, &GameApp::OnIntroSkipClick);
    mSoundBank.Load();
    // The editor gets no tracks and starts none. In the game, track 3 is menu.ogg and ambience 1
    // is empty.ogg, so the tables must be added before these calls.
    if (!editorMode) {
        AddMusicTracks();
        PlayMusic(3);
        PlayAmbience(1);
    }
    mMenu->Init();
    mTrailer->Init();
    // Both end states are included, and a state without a scene screen is passed over.
    for (int state = kFirstSceneState; state <= STATE_SCREEN_22P1; ++state)
        if (TGameScreen* screen = GetSceneScreen(state))
            screen->Init();
    AddGameCursors(Window());
    if (!editorMode)
        SetCursorFromResource(mCustomCursor ? 0 : platform::IDC_ARROW);
}

void GameApp::AddMusicTracks() {
    // A missing file keeps its number as a silent track: scenes play tracks by number.
    auto silent = [](const char* kind, int number, const char* file) {
        // The number printed comes from AddSilentTrack, which is called in the argument list and
        // adds the placeholder as it does so. Dropping the whole call to silence the message would
        // also drop the placeholder and move each later track down by one.
        Zestra::DebugPrintf("%s track %d, %s, cannot be played: it stays silent\n", kind, number, file);
    };
    // Rows are added in table order, so a track's number is its row index plus one: menu.ogg at
    // index 2 is track 3. A new row in the middle would renumber those after it; add new tracks at
    // the end.
    if (mMusicPlayer)
        for (const auto& track : kMusicTracks)
            if (!mMusicPlayer->AddTrack(track.file, track.volume, track.restart))
                silent("Music", mMusicPlayer->AddSilentTrack(), track.file);
    if (mAmbiencePlayer)
        for (const auto& track : kAmbienceTracks)
            if (!mAmbiencePlayer->AddTrack(track.file, track.volume))
                silent("Ambience", mAmbiencePlayer->AddSilentTrack(), track.file);
}

// Zero and negative numbers are ignored, so they do not stop what is playing. The number is
// narrowed to 16 bits and must fit them.
void GameApp::PlayMusic(int track) {
    if (mMusicPlayer && track > 0)
        mMusicPlayer->PlayTrack(uint16_t(track));
}

void GameApp::PlayAmbience(int track) {
    if (mAmbiencePlayer && track > 0)
        mAmbiencePlayer->PlayTrack(uint16_t(track));
}

int GameApp::MusicTrackCount() const { return mMusicPlayer ? mMusicPlayer->GetTrackCount() : 0; }
int GameApp::AmbienceTrackCount() const { return mAmbiencePlayer ? mAmbiencePlayer->GetTrackCount() : 0; }

void GameApp::LoadingCompleted() {
    if (IsShuttingDown() || !g_pHxManager)
        return;
    // A widget named "Screen" that is already there is kept; otherwise an empty one is made, so
    // that the name can be found from here on.
    if (!FindOptionalWidget("Screen"))
        g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    mCursor.Install();
    mHintManager.RegisterCallbacks();
    // The image cache keeps the pictures of the current state and ages the others on the
    // game clock.
    if (g_pHxResourceCache)
        g_pHxResourceCache->SetGameClock([] { return hxGetGameTime(); },
                                         [] { return gGameApp ? gGameApp->GetState() : 0; });
    // The editor enters no state here. In the game this is where the state machine starts, so the
    // cursor, hint callbacks and cache clock above must be in place before it.
    if (!g_pHxManager->EditorMode())
        SetState(STATE_INIT);
}

// One step of the game. Each Trace call names the step that follows, so moving a step means moving
// its name as well. Widgets hear of the update before the animations advance, and both come before
// the screen and the panels.
void GameApp::UpdateFrame() {
    Trace("counter");
    ++mUpdateCounter;
    Trace("cache");
    if (g_pHxResourceCache)
        g_pHxResourceCache->EvictUnused();
    Trace("event 18");
    if (g_pHxManager) {
        hxEvent update{hxEvUpdate};
        g_pHxManager->SendEvent(&update, hxDeliverEverything, nullptr);
    }
    Trace("animations");
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->UpdateAll();
    Trace("screen");
    if (mCurrentScreen)
        mCurrentScreen->Update();
    Trace("trailer");
    if (mState == STATE_TRAILER1)
        mTrailer->Update();
    Trace("menu");
    mMenu->Update();
    Trace("cursor");
    mCursor.Update();
    Trace("in-game menu");
    mInGameMenu.Update();
    Trace("inventory");
    mInventory.Update();
    Trace("hint window");
    mHintWindow.Update();
    Trace("tutorial");
    mTutorialWindow.Update();
    Trace("zoom frames");
    mSmallZoomFrame->Update();
    mSmallZoomFrame2->Update();
    mZoomFrame->Update();
    Trace("clock pause");
    // Checked after the in-game menu's update, so a pause it asks for takes effect in the same
    // step. The request is repeated at each update while the flag is set, and clearing the flag
    // does not by itself resume the clock here.
    if (mInGameMenu.m_bPauseGameTime)
        hxPauseGameTime(true);
    NoteMenuReady();
    Trace("crystal shards");
    // Comes after the inventory's update, so it judges the items as they stand at the end of this
    // step.
    ApplyCrystalShardRule();
}

void GameApp::Redraw(const Zestra::IntRect* rect) {
    Zestra::Image* image = GetWidgetManager() ? GetWidgetManager()->screenImage : nullptr;
    // With no screen or no screen image the game paints nothing itself, but the framework's redraw
    // at the end still runs.
    if (mCurrentScreen && image) {
        Zestra::Graphics graphics(image);
        mCurrentScreen->Draw(graphics);
        // The loading text stays above everything while a scene loads.
        hxWidget* loading = FindOptionalWidget("LOADING_TEXT");
        if (loading && !mEditorMode) {
            if (auto* core = dynamic_cast<hxWidgetCore*>(loading)) {
                Zestra::Graphics top(image);
                // Layout positions assume a 1024-wide screen, centred in a wider one. At a width
                // of 1366 the shift is (1366 - 1024) / 2 = 171, so a Left of 100 is painted at
                // 271; Top needs no shift.
                top.Translate(loading->GetFloatByName("Left") + float((mConfig.width - 1024) / 2),
                              loading->GetFloatByName("Top"));
                core->PaintContent(&top);
                // Drawn over the widgets, unclipped: painted afresh before it is drawn again.
                GetWidgetManager()->NoteOverdrawn(top.clip);
            }
        }
        if (mDebugOverlay)
            if (THiddenObjectGame* game = mCurrentScreen->GetHiddenObjectGame()) {
                game->DrawDebugOverlay(graphics);
                GetWidgetManager()->NoteOverdrawn(graphics.clip);
            }
    }
    ZestraAppBase::Redraw(rect);
}

void GameApp::NoteMenuReady() {
    if (mMenuReadyNoted)
        return;
    // The value -1 means that no logo has been seen yet, so only the first update in such a state
    // is stored.
    if (mLogosFirstUpdate < 0 && mState >= STATE_LARKSPIRE_LOGO)
        mLogosFirstUpdate = UpdateCount();
    if (mState != STATE_MAIN_MENU || mMenu->IsBusy())
        return;
    // Set before the report, so the step is noted once per run. If the first logo came at update
    // 20, the count is now 320 and frameTime is 10, the animated part is (320 - 20) * 10 = 3000
    // ms. Without a stored logo update the count starts from 0.
    mMenuReadyNoted = true;
    // The updates since the first logo are the logos' and the menu fade's own timing.
    const int animated = (UpdateCount() - std::max(mLogosFirstUpdate, 0)) * mConfig.frameTime;
    Zestra::DebugStartStep(
        Zestra::StrFormat("main menu taking input (%d ms of it the logos' and the fade's own animations)", animated)
            .c_str());
}

// Tries to save while the widgets can still be asked what is on screen. An open found-window, a
// running fly-out, a hidden inventory panel or a missing target each rule the save out.
void GameApp::PreShutdown() {
    if (mFoundWindow.IsOpen())
        return;
    if (mCurrentScreen)
        if (THiddenObjectGame* game = mCurrentScreen->GetHiddenObjectGame())
            if (game->IsFlyOutRunning())
                return;
    hxWidget* target = FindOptionalWidget("GAMEMENU_menu_target");
    if (!target || mInventory.IsPanelHidden() || !GetWidgetManager())
        return;
    // Saved only while nothing covers the game-menu target: no dialog is open over it.
    const int x = target->GetIntByName("Left") + target->GetIntByName("Width") / 2 + (mConfig.width - 1024) / 2;
    // The point tested is the target's centre in screen coordinates. With Left 900, Width 100 and
    // a screen 1280 wide, x is 900 + 50 + 128 = 1078; the height gets no such shift.
    const int y = target->GetIntByName("Top") + target->GetIntByName("Height") / 2;
    int localX = 0, localY = 0;
    // HitTest yields the widget found at that point, so anything lying over the target gives a
    // different pointer and no save. The local coordinates are only there because the call fills
    // them.
    if (GetWidgetManager()->HitTest(x, y, &localX, &localY) == target->GetFrameworkWidget())
        AutoSave();
}

void GameApp::MainLoopDone() {
    // Saved only where the game saves itself: never in a moment the next start cannot
    // resume (the puzzles of states 42 and 43, the end screens, a running fly-out).
    if (!mCurrentScreen || !IsAutoSaveState(mState))
        return;
    // A screen that has no hidden-object game is not saved. Unlike PreShutdown, this asks nothing
    // of the widgets and relies on the state and the fly-out alone.
    THiddenObjectGame* game = mCurrentScreen->GetHiddenObjectGame();
    if (!game || game->IsFlyOutRunning())
        return;
    // An empty path means there is no file to write to, so the save is skipped.
    const std::string path = mMenu->GetSaveFilePath();
    if (!path.empty())
        SaveGame(path);
}
