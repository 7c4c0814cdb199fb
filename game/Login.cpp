/*
 * Keeps one player name that is either empty or fit to be a file name, and builds the player's
 * file paths from it. A name from game.ini passes the same check in SetPlayerName as one from a
 * caller, so the path getters only test for empty.
 */
#include "game/Login.h"

#include "platform/Folders.h"
#include "platform/Profile.h"

TLogin::TLogin() { ReadPlayerName(); }

std::string TLogin::SettingsFolder() { return platform::UserDataFolder() + "Corvath/Vesperin3/"; }

bool TLogin::IsUsableName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // Unsigned, because bytes of 128 and up could be negative as plain char and would then fail
    // the test for control characters.
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

void TLogin::ReadPlayerName() {
    SetPlayerName(platform::GetPrivateProfileString("Game", "PlayerName", "", SettingsFolder() + "game.ini"));
}

bool TLogin::WritePlayerName() {
    const std::string folder = SettingsFolder();
    // The folder has to exist before the ini is written; if it cannot be made, the write is
    // skipped.
    return platform::CreateFolderTree(folder) &&
           platform::WritePrivateProfileString("Game", "PlayerName", name_.c_str(), folder + "game.ini");
}

void TLogin::SetPlayerName(const std::string& name) { name_ = IsUsableName(name) ? name : std::string(); }

std::string TLogin::GetSaveFilePath() const { return name_.empty() ? std::string() : SettingsFolder() + name_ + ".xml"; }

std::string TLogin::GetIniFilePath() const { return name_.empty() ? std::string() : SettingsFolder() + name_ + ".ini"; }
