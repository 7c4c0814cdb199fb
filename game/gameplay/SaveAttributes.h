#pragma once
// Attributes of the gameplay's elements in saved games, read as the game always read
// them: a missing one is 0 or empty text, a number is its leading decimal digits (text
// that is no number reads as 0), held within the range of an int.
#include <string>

class TiXmlElement;

int SaveInt(const TiXmlElement* element, const char* name);
std::string SaveText(const TiXmlElement* element, const char* name);
