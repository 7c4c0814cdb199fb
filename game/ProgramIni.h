#pragma once
// The program folder's "game.ini", which the game reads and never writes: section [Game]
// holds the links of the extras screen and of the demo's end.
#include <cstddef>
#include <string>

// The key's value, cut to what a buffer of that many characters holds (its last one ends
// the text); empty when the file or the key is missing.
std::string ReadProgramIni(const char* key, size_t bufferSize);
