/*
 * Turns player names into files of the settings folder and back. There is no stored list of
 * players: List reads the folder on each call, and Exists and Create rest on it. SaveFile and
 * IniFile give a path only for a name that IsValidName accepts. Reading or writing "game.ini" goes
 * through ClaimFile first, which moves anything but a regular file out of the way.
 */
#include "game/saves/PlayerProfiles.h"

#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

#include <set>

namespace PlayerProfiles {

namespace {

const char* const kGameIni = "game.ini";
// The Windows buffer "PlayerName" was read into held this many characters and its end.
const size_t kPlayerNameBuffer = 260;
// Numbered copies beside a file: the first free number up to this.
const int kMaxCopies = 1000;

// Windows-1252 codes with no character.
bool IsUndefinedCode(unsigned char c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

// The length test leaves out a file called just ".xml", which would give an empty player name.
bool EndsWithXml(const std::string& name) {
    return name.size() > 4 && platform::NamesEqualNoCase(name.substr(name.size() - 4), ".xml");
}

} // namespace

// The first rule broken gives the reason. On success why is left untouched, and List relies on
// that when it tests for an empty reason.
bool IsValidName(const std::string& name, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (name.empty())
        return refuse("empty");
    if (name.size() > kMaxNameLength)
        return refuse("longer than 15 characters");
    // Read as unsigned, or codes from 128 up could turn negative and be refused as control
    // characters.
    for (unsigned char c : name) {
        if (c < 32 || c == 127 || IsUndefinedCode(c))
            return refuse("a control character");
        if (c == '/' || c == '\\' || c == ':')
            return refuse("a folder separator");
    }
    if (name[0] == '.' || name[0] == ' ')
        return refuse("starts with a dot or blank");
    if (platform::NamesEqualNoCase(name, "game"))
        return refuse("the settings file's own name");
    return true;
}

std::string SettingsFolder() { return platform::UserDataFolder() + "Corvath/Vesperin3/"; }

bool MakeSettingsFolder() { return platform::CreateFolderTree(SettingsFolder()); }

std::string SaveFile(const std::string& name) {
    return IsValidName(name) ? SettingsFolder() + name + ".xml" : std::string();
}

std::string IniFile(const std::string& name) {
    return IsValidName(name) ? SettingsFolder() + name + ".ini" : std::string();
}

std::vector<std::string> List() {
    std::vector<std::string> players;
    std::set<std::string> seen; // folded names
    for (const platform::FolderEntry& entry : platform::ListFolder(SettingsFolder())) {
        if (entry.isFolder || !EndsWithXml(entry.name))
            continue;
        const std::string name = entry.name.substr(0, entry.name.size() - 4);
        std::string why;
        // A name enters the set only after it passes the validator. With "Anna.xml" and "ANNA.XML"
        // in the folder, whichever is listed first becomes the player and the other is reported.
        if (!platform::HasLogicalForm(entry.nativeName))
            why = "no Windows-1252 form";
        else if (IsValidName(name, &why) && !seen.insert(platform::FoldNameCase(name)).second)
            why = "another player differs only in case";
        if (!why.empty()) {
            platform::OutputWarning("Player file skipped (" + why + "): " + entry.name + "\n");
            continue;
        }
        players.push_back(name);
    }
    return players;
}

bool Exists(const std::string& name) {
    for (const std::string& player : List())
        if (platform::NamesEqualNoCase(player, name))
            return true;
    return false;
}

bool Create(const std::string& name) {
    if (!IsValidName(name) || Exists(name) || !MakeSettingsFolder())
        return false;
    // An empty save is enough to make a player, since List goes by file names and does not open
    // the files.
    return platform::WriteFileAtomically(SaveFile(name), std::string());
}

bool Rename(const std::string& from, const std::string& to) {
    if (!IsValidName(from) || !IsValidName(to))
        return false;
    // The save decides: it moves only where no file of the new name exists.
    if (!platform::RenameFileNoReplace(SaveFile(from), SaveFile(to)))
        return false;
    // An options file of the new name belongs to no player (it has no save): replaced.
    const std::string ini = IniFile(from);
    // The save has moved by now, so a failure here only warns and the rename still counts as done.
    // A player without options brings no warning.
    if (platform::FileExists(ini) && !platform::RenameFile(ini, IniFile(to)))
        platform::OutputWarning("Options not moved to the new name: " + ini + "\n");
    return true;
}

bool Remove(const std::string& name) {
    if (!IsValidName(name))
        return false;
    // The result tells of the save alone, the file that makes a player.
    const bool save = platform::RemoveFile(SaveFile(name));
    platform::RemoveFile(IniFile(name)); // a player may have no options yet
    return save;
}

std::string ReadLastPlayer() {
    const std::string file = SettingsFolder() + kGameIni;
    if (!ClaimFile(file))
        return std::string();
    std::string name = platform::GetPrivateProfileString("Game", "PlayerName", "", file);
    // Cuts to 259 characters. A name that long is still over the limit of 15, so it is refused
    // below.
    if (name.size() >= kPlayerNameBuffer)
        name.resize(kPlayerNameBuffer - 1);
    std::string why;
    // An empty name, as from a missing key, returns without a warning. The name is not looked up
    // in List, so it may belong to no present player.
    if (!name.empty() && !IsValidName(name, &why)) {
        platform::OutputWarning("PlayerName of game.ini refused (" + why + ")\n");
        return std::string();
    }
    return name;
}

bool WriteLastPlayer(const std::string& name) {
    const std::string file = SettingsFolder() + kGameIni;
    return MakeSettingsFolder() && ClaimFile(file) &&
           platform::WritePrivateProfileString("Game", "PlayerName", name.c_str(), file);
}

// Once the odd entry is moved aside the path is free: a reader finds no file there and a writer
// makes a new one.
bool ClaimFile(const std::string& path) {
    const platform::FileInfo info = platform::GetEntryInfo(path);
    if (!info.exists || info.isRegular)
        return true;
    const std::string aside = FreeCopyName(path, "rejected");
    // FreeCopyName only finds a name and does not reserve it, so the move must not replace a file
    // that took it meanwhile. "Anna.xml.rejected1" no longer ends in ".xml", which keeps it out of
    // List.
    if (!aside.empty() && platform::RenameFileNoReplace(path, aside)) {
        platform::OutputDebugString("Player file refused (not a regular file), moved aside: " + aside + "\n");
        return true;
    }
    platform::OutputDebugString("Player file refused (not a regular file): " + path + "\n");
    return false;
}

std::string FreeCopyName(const std::string& path, const std::string& tag) {
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::string name = path + "." + tag + std::to_string(n);
        if (!platform::GetEntryInfo(name).exists)
            return name;
    }
    return std::string();
}

void RemoveUnfinishedWrites() { platform::RemoveStaleTemporaryFiles(SettingsFolder()); }

} // namespace PlayerProfiles
