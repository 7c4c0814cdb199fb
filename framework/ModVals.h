#pragma once
// Run-time constant tweaker: tweakable constants of the source are re-read from their
// source files on Alt+R, so a developer can change a number or text while the program
// runs. A constant is known by its source file, line and counter; its value record holds
// what the last reparse read. Main thread only.
#include <cstdint>
#include <map>
#include <string>

namespace Zestra {

struct ModValRecord {
    bool set = false; // a value has been read from the source
    int intValue = 0;
    double doubleValue = 0.0;
    std::string stringValue;
};

// Makes the constant at (file, line) known and bound; the record lives until exit.
ModValRecord* RegisterModVal(const std::string& file, int line, int counter);
// Re-reads every used source file. True when one changed since the last reparse; a
// parsing failure shows its message box and gives false at once.
bool ReparseModVals();
// Cuts "path<line>,<counter>" into its parts; false when it does not end so.
bool SplitModValLine(std::string& text, int& line, int& counter);
bool ParseModValInt(const char* text, int& value);
bool ParseModValDouble(const char* text, double& value);
bool ParseModValString(const char* text, std::string& value);
// Identifiers an integer constant may name.
std::map<std::string, int>& ModValNamedValues();
// Forgets every constant and the reference time (tests).
void ResetModVals();

} // namespace Zestra
