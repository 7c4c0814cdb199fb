#pragma once
// What the running game holds of the story table: the scenes' members as the scene objects
// hold them (not as a saved game's text has them), and whether a target takes a press.
#include <map>
#include <set>
#include <string>
#include <utility>

class GameApp;
class TiXmlElement;

namespace testing_support {

class GameDriver;

// "Screen_07_State": the element of the saved game the scene of the state keeps.
std::string SaveElementOf(int state);

// The attribute anywhere in a scene's saved element (the scene's own or its base's), the
// first in the file's order; null when none. written, when given, is set once an element
// passed on the way holds any attribute.
const char* FindSavedAttribute(TiXmlElement* element, const std::string& name, bool* written);

// The members as the scenes' objects hold them now, by "state:name". Each scene named
// writes its members into an empty save document, as it writes the progress another scene
// gives it while it is not current; the game's own save document is then put back as it
// was. A member its scene does not write is missing from the answer.
std::map<std::string, int> HeldMembers(GameApp& app, const std::set<std::pair<int, std::string>>& members);

// A target of the current scene that a press reaches: registered, shown with every widget
// it lies in, not set to let presses through.
bool Pressable(GameDriver& game, const std::string& name);

} // namespace testing_support
