#pragma once
// The main menu, the screen of game state 4. It owns the menu's dialogs and through its
// login the logged-in player, and through its difficulty dialog the game's level.
#include "engine/ui/hxRegisterCallback.h"
#include "game/menu/Difficulty.h"
#include "game/GameScreen.h"
#include "game/menu/Login.h"
#include "game/menu/Options.h"
#include "game/menu/SelPlr.h"

#include <string>

class TMenu : public TGameScreen {
public:
    TMenu();
    virtual ~TMenu() = default;

    void Init() override;
    void Enter() override;
    void Update() override;
    void Leave() override;
    // While the name entry is open it takes every press: one elsewhere goes nowhere.
    bool MouseDown(int x, int y, int button, int clicks) override;

    // "MenuPlay": a save the game can load continues after the fade-out, else a new game
    // after the difficulty is chosen. Play, Options and Exit do nothing while busy; with
    // nobody logged in Play asks for a name, since a game belongs to a player.
    void OnPlay(void* sender);
    void StartPlayFadeOut();
    void OnPlayFadeOutDone(void* sender);
    // Opens the name entry while nobody is logged in.
    void OnMenuFadeInDone(void* sender);
    // "SelectPlayer".
    void OnSelectPlayer(void* sender);
    void RefreshWelcomeText();
    // "MenuOptions", "MenuExit" (asks first; yes ends the game).
    void OnOptions(void* sender);
    void OnExit(void* sender);
    void OnExitConfirmed(void* sender);
    // "MenuExtras" and "EXTRAS_MENU": the extras screen over the menu, shown or hidden.
    void OnExtras(void* sender);
    void OnExtrasBack(void* sender);
    // The link of the program folder's "game.ini" under the key, opened when it is a web
    // address.
    void OpenExtrasLink(const char* key);
    // The logged-in player's save file; empty while nobody is logged in.
    std::string GetSaveFilePath() const { return m_Login.GetSaveFilePath(); }
    // Remembers the player and saves the game; false with nobody logged in.
    bool SavePlayerGame();

    bool IsBusy() const { return busy_; }

    TOptions m_Options;
    TDifficulty m_Difficulty;
    TLogin m_Login;
    TSelPlr m_SelPlr;

private:
    void OnExitDeclined(void* sender);
    void ShowExtras(bool shown);

    bool busy_ = false;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
