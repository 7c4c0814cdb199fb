#pragma once
// The options dialog and the player's options file.
class TOptions {
public:
    // The game's start-up: the logged-in player's options.
    void Init() {}
    void LoadPlayerSettings() {}
    void WritePlayerSettings() {}
    bool IsShown() const { return false; }
};
