#pragma once
// A player's saved-game file as the game finds it on disk: missing, a new player's empty
// file, a usable save of this version, or a file the game cannot use. A file the game
// cannot use is moved aside with its bytes intact before anything could overwrite it.
#include <cstdint>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace SaveFile {

// The save format version.
constexpr int kVersion = 30;
// A bigger file is no save of the game.
constexpr uint32_t kMaxBytes = 16u << 20;

enum class Check {
    Missing,  // no file
    Fresh,    // empty: a player without a game yet
    Usable,   // parsed into the document
    Rejected, // no regular file of its folder (a link, pipe, device or folder), unreadable,
              // malformed, another version, a state the game never saves in or hostile content
};

// Reads and checks a saved game; doc holds it when the answer is Usable. why, when given,
// gets the reason of a rejection.
Check Read(const std::string& path, TiXmlDocument& doc, std::string* why = nullptr);

// Renames the file to "<file>.rejected<N>" (the first number free) and leaves an empty
// save in its place, so the player stays listed and starts anew. The new name, or empty
// when the move failed.
std::string MoveAside(const std::string& path);
// A copy "<file>.<tag><N>" of the file (the first number free); empty when there was
// nothing to copy or the copy failed.
std::string KeepCopy(const std::string& path, const std::string& tag);

// A section of the document written anew: the parent's child of that name removed and an
// empty one appended at the end, which is returned; null without a parent.
TiXmlElement* ReplaceSection(TiXmlElement* parent, const char* name);

} // namespace SaveFile
