#pragma once
// The program folder's "game.ini": install settings in section [Game] (links of the
// extras screen and the demo end), read afresh at every use and never written.
#include <cstddef>
#include <string>

// The key's value as the fixed buffer of its reader holds it (at most bufferChars - 1
// characters); empty when the file or key is missing.
std::string ReadProgramIni(const std::string& key, size_t bufferChars);
