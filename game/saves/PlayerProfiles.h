#pragma once
// The players' profiles in the user's settings folder: a name with its saved game
// ("<name>.xml") and its options ("<name>.ini"), and the folder's "game.ini" that names
// the last player. Every name, typed, pasted, read from "game.ini" or from the folder,
// passes the one validator here before it becomes a file name.
#include <string>
#include <vector>

namespace PlayerProfiles {

// Names are 1 to this many characters long.
constexpr size_t kMaxNameLength = 15;
// New players are refused once the list holds this many.
constexpr int kMaxPlayers = 7;

// The one player-name validator: 1 to 15 printable Windows-1252 characters, no folder
// separator or drive colon, not starting with a dot or blank, not "game" in any case (its
// options file would be the folder's "game.ini"). why, when given, gets the reason.
bool IsValidName(const std::string& name, std::string* why = nullptr);

// $XDG_DATA_HOME/Corvath/Vesperin3/; ends in '/'. Made by the first write into it.
std::string SettingsFolder();
// The settings folder, made when missing; false when it cannot be made.
bool MakeSettingsFolder();
// The player's files; empty for a name the validator refuses.
std::string SaveFile(const std::string& name);
std::string IniFile(const std::string& name);

// The players of the folder in the folder's order: every "*.xml" file (the extension in
// any case) whose name passes the validator and differs, ignoring case, from the names
// before it. Skipped files are reported on the debug output.
std::vector<std::string> List();
// A player of that name in any letter case.
bool Exists(const std::string& name);
// A new player with an empty saved game; false when the name is refused or taken.
bool Create(const std::string& name);
// Moves the saved game and the options to the new name; never replaces another player's
// save (false leaves everything as it was).
bool Rename(const std::string& from, const std::string& to);
// Deletes both files of the player.
bool Remove(const std::string& name);

// "PlayerName" of the folder's "game.ini"; empty when missing or refused.
std::string ReadLastPlayer();
bool WriteLastPlayer(const std::string& name);

// A file of the folder (a save, an options file, "game.ini") may be read or written: true
// when nothing or a regular file has its name. Anything else there (a link, wherever it
// points; a pipe; a device; a folder) is refused on the debug output and moved aside to
// the first free "<file>.rejected<N>"; false when it could not be moved.
bool ClaimFile(const std::string& path);
// The first "<path>.<tag><N>" (N from 1) that names nothing; empty when a thousand do.
std::string FreeCopyName(const std::string& path, const std::string& tag);
// Removes the temporary files that writes into the folder cut short by a kill left.
void RemoveUnfinishedWrites();

} // namespace PlayerProfiles
