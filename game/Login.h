#pragma once
// The logged-in player: the name, its files in the settings folder, and the "game.ini"
// there that remembers the last player.
#include <string>

class TLogin {
public:
    // Reads the last player's name.
    TLogin();

    // The user's folder of the game's players, ending in '/'.
    static std::string SettingsFolder();
    // Whether a name may become a file name of the settings folder: not empty, no folder
    // separators, drive colons or control characters, not "." or "..".
    static bool IsUsableName(const std::string& name);

    void ReadPlayerName();
    // Remembers the logged-in player in the settings folder's "game.ini".
    bool WritePlayerName();
    // An unusable name logs nobody in.
    void SetPlayerName(const std::string& name);
    std::string GetPlayerName() const { return name_; }
    bool IsLoggedIn() const { return !name_.empty(); }
    // Settings folder + name + ".xml" or ".ini"; empty while nobody is logged in.
    std::string GetSaveFilePath() const;
    std::string GetIniFilePath() const;
    bool IsShown() const { return false; }

private:
    std::string name_;
};
