#pragma once
// The options dialog and the player's options file.
#include "game/PlayerSettings.h"

class TOptions {
public:
    // The game's start-up: the logged-in player's options.
    void Init() { LoadPlayerSettings(); }
    // Reads the logged-in player's options file and puts its values in effect (the window
    // mode not in editor mode); nobody logged in keeps the volumes in effect.
    void LoadPlayerSettings();
    // Writes the values in effect to the logged-in player's file; nothing in editor mode
    // or while nobody is logged in (false).
    bool WritePlayerSettings();
    bool IsShown() const { return false; }

    // The dialog's own copy of mute all.
    bool m_bMute = false;

private:
    TPlayerSettings PresentSettings() const;
};
