#pragma once
// The application's reading of a command line: the program's path (quoted or up to the
// first blank) left out, then blank-separated name[=value] words. A quote toggles quoting
// (a closing quote ends the word) and keeps blanks in it; the first '=' starts the value
// and every '=' is dropped.
#include <string>
#include <vector>

namespace Zestra {

struct CommandLineParameter {
    std::string name, value;
};

// The text after the program's path; empty when there is none or its quote is not closed.
std::string CommandLineParameterText(const std::string& commandLine);
// The words of a parameter text, in order; words without a name are skipped.
std::vector<CommandLineParameter> SplitCommandLineParameters(const std::string& text);
// Both: the parameters of a whole command line.
std::vector<CommandLineParameter> CommandLineParameters(const std::string& commandLine);

} // namespace Zestra
