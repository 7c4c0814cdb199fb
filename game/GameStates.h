#pragma once
// The game states. Their names are written into saved games only.

enum GameState : int {
    STATE_NONE = 0,
    STATE_INIT = 1,
    STATE_LARKSPIRE_LOGO = 2,
    STATE_CORVATH_LOGO = 3,
    STATE_MAIN_MENU = 4,
    STATE_INTRO = 5,
    STATE_TRAILER1 = 6,
    STATE_SCREEN_01 = 7,
    STATE_SCREEN_18P1 = 42,
    STATE_SCREEN_18H1 = 43,
    STATE_SCREEN_22P1 = 49,
    STATE_DEMOEND = 50,
    STATE_GAMEEND = 51,
    // The main menu's quit request: no name, no screen, never saved.
    STATE_QUIT = 52,
};

// The scene objects: one per state from the first scene to the game end.
constexpr int kFirstSceneState = STATE_SCREEN_01;
constexpr int kLastSceneState = STATE_GAMEEND;
constexpr int kSceneCount = kLastSceneState - kFirstSceneState + 1;

// "STATE_NONE" ... "STATE_GAMEEND"; empty for any other number.
const char* GameStateName(int state);
// The scene states 7 to 49 but 42 and 43: the states the game saves itself in.
bool IsAutoSaveState(int state);
