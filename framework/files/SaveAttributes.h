#pragma once
// Attributes of the documents the program writes and reads back (saved games and the play
// states in them), read as outside input: a missing one is 0 or empty text, a number is
// its leading decimal digits (text that is no number reads as 0), and a number outside
// the range the reader gives is held at the nearer end of it.
#include <climits>
#include <string>

class TiXmlElement;

namespace Zestra {

// The longest time a saved game may say, in seconds (2^24, some 194 days: the last float
// that still counts every whole second); a time read from one is held within 0 and this.
constexpr float kLongestSavedSeconds = 16777216.0f;

// With high below low, low.
int SaveInt(const TiXmlElement* element, const char* name, int low = INT_MIN, int high = INT_MAX);
// A number in the "C" locale's form ("12.5", "1e3"); NaN reads as 0.
float SaveFloat(const TiXmlElement* element, const char* name, float low, float high);
std::string SaveText(const TiXmlElement* element, const char* name);

} // namespace Zestra
