/*
 * Turns a raw command line into name and value pairs in two steps. The first cuts off the
 * program's path, and the second walks the rest once, character by character. No state is kept
 * between calls.
 */
#include "framework/app/CommandLine.h"

namespace Zestra {

std::string CommandLineParameterText(const std::string& commandLine) {
    size_t pos = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        pos = commandLine.find('"', 1);
        if (pos == std::string::npos)
            return std::string();
    }
    // The search starts at the closing quote, so blanks inside a quoted path don't count. The
    // result keeps its leading blank, which the splitter passes over.
    size_t blank = commandLine.find(' ', pos);
    return blank == std::string::npos ? std::string() : commandLine.substr(blank);
}

std::vector<CommandLineParameter> SplitCommandLineParameters(const std::string& text) {
    std::vector<CommandLineParameter> parameters;
    CommandLineParameter word;
    bool quoted = false, inValue = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool end = false;
        if (c == '"') {
            quoted = !quoted;
            end = !quoted; // a closing quote ends the parameter
        } else if (c == ' ' && !quoted) {
            end = true;
        } else if (c == '=') {
            inValue = true;
        } else if (inValue) {
            word.value += c;
        } else {
            word.name += c;
        }
        // For -x="a b" y this stores -x with the value "a b" at the closing quote, then y at the
        // end of the text.
        if ((end || i + 1 == text.size()) && !word.name.empty()) {
            parameters.push_back(std::move(word));
            word = CommandLineParameter();
            inValue = false;
        }
    }
    return parameters;
}

std::vector<CommandLineParameter> CommandLineParameters(const std::string& commandLine) {
    return SplitCommandLineParameters(CommandLineParameterText(commandLine));
}

} // namespace Zestra
