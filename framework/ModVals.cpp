// The program image is never searched or patched for descriptors here: the compiler
// gives no section we could find them in portably, and writing into the loaded image is
// exactly what a hardened process refuses. Constants make themselves known through
// RegisterModVal instead; nothing of this system is tagged, so the table starts empty.
#include "framework/ModVals.h"

#include "framework/Utilities.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

namespace Zestra {

namespace {

// The record is held by pointer so that its address, handed out by RegisterModVal, does not depend
// on where the descriptor is stored.
struct ModValDescriptor {
    std::unique_ptr<ModValRecord> record;
    int counter = 0;
};

// Tagged constants of one source file, keyed by line number counted from 1, as ParseFile counts
// them.
struct ModValFile {
    bool used = false;
    std::map<int, ModValDescriptor> lines;
};

// referenceTime is the newest modification time seen so far; 0 means not yet taken, and
// ReparseModVals then starts from the executable's own time.
struct ModValState {
    std::map<std::string, ModValFile> files;
    int64_t referenceTime = 0;
    std::map<std::string, int> named;
};

// Built on first use, so constants may register during static initialisation, whatever the order
// of the source files.
ModValState& State() {
    static ModValState state;
    return state;
}

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Returns false so that a parser can show the message and fail in one statement.
bool Error(const std::string& text, const char* caption) {
    platform::MessageBox(caption, text, platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

// A '(' at i opens a tag call: "M(" or "M<1-9>(" with no letter before the M.
bool IsTagCall(const std::string& line, size_t i) {
    size_t m;
    if (i >= 1 && line[i - 1] == 'M')
        m = i - 1;
    else if (i >= 2 && line[i - 1] >= '1' && line[i - 1] <= '9' && line[i - 2] == 'M')
        m = i - 2;
    else
        return false;
    // A letter before the M makes it the end of a longer name: "M(" and "M2(" are tags, "ATOM(" is
    // not.
    return m == 0 || !IsLetter(line[m - 1]);
}

// Scans the source one character at a time, tracking strings and both comment styles so that a tag
// inside them is not taken for a call. Values are stored as they are found, so a failure further
// down leaves the earlier records already updated.
bool ParseFile(const std::string& path, ModValFile& file) {
    std::string data;
    if (!platform::ReadWholeFile(path, data))
        return Error("ERROR: Unable to open " + path + " for reparsing.", "MODVAL ERROR!");
    std::istringstream in(data);
    std::string line;
    int lineNo = 0;
    bool inString = false, inCComment = false, inCppComment = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of a CRLF line ending, which would hide a closing
        // backslash from the next test.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A backslash at the end of the line carries a string or a // comment on to the next line.
        bool continued = !line.empty() && line.back() == '\\';
        if (inCppComment) {
            inCppComment = continued;
            continue;
        }
        for (size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (inCComment) {
                if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
                    inCComment = false;
                    ++i;
                }
                continue;
            }
            if (inString) {
                // Skips the escaped character, so that \" does not end the string.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
                continue;
            }
            if (c == '"') {
                inString = true;
            } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
                inCComment = true;
                ++i;
            } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
                inCppComment = continued;
                break;
            } else if (c == '(' && IsTagCall(line, i)) {
                auto it = file.lines.find(lineNo);
                // Only registered lines have a record to fill. The scan still goes on through the
                // arguments, so quotes and comments in them are tracked.
                if (it == file.lines.end())
                    continue;
                const char* args = line.c_str() + i + 1;
                int intValue = 0;
                double doubleValue = 0.0;
                std::string stringValue;
                // The order decides the type: a leading quote makes a string, "5)" an integer, and
                // "5.0)" falls through to the double parser because the integer one stops at the
                // point. The two values that were not matched stay at their defaults.
                if (!ParseModValString(args, stringValue) && !ParseModValInt(args, intValue) &&
                    !ParseModValDouble(args, doubleValue))
                    return Error(StrFormat("ERROR in %s on line %d.  Parsing Error.", path.c_str(), lineNo),
                                 "MODVAL ERROR");
                ModValRecord& record = *it->second.record;
                record.doubleValue = doubleValue;
                record.intValue = intValue;
                record.stringValue = stringValue;
                record.set = true;
            }
        }
        if (inString && !continued)
            return Error(StrFormat("ERROR in %s on line %d: Error parsing quotes", path.c_str(), lineNo),
                         "MODVAL ERROR");
    }
    if (inString)
        return Error(StrFormat("ERROR in %s on line %d: Error parsing quotes", path.c_str(), lineNo), "MODVAL ERROR");
    if (inCComment)
        return Error(StrFormat("ERROR in %s on line %d: Error parsing c comment", path.c_str(), lineNo),
                     "MODVAL ERROR");
    if (inCppComment)
        return Error(StrFormat("ERROR in %s on line %d: Error parsing c++ comment", path.c_str(), lineNo),
                     "MODVAL ERROR");
    return true;
}

} // namespace

std::map<std::string, int>& ModValNamedValues() { return State().named; }

// Named values are kept. With the reference time back at 0, the next reparse takes the
// executable's time again.
void ResetModVals() {
    State().files.clear();
    State().referenceTime = 0;
}

ModValRecord* RegisterModVal(const std::string& file, int line, int counter) {
    ModValFile& entry = State().files[file];
    entry.used = true;
    ModValDescriptor& descriptor = entry.lines[line];
    // Registering the same line again keeps its record, so the pointer given out earlier still
    // holds and its values survive.
    if (!descriptor.record)
        descriptor.record = std::make_unique<ModValRecord>();
    descriptor.counter = counter;
    return descriptor.record.get();
}

bool ReparseModVals() {
    ModValState& s = State();
    // A source file saved after the program was built counts as changed on the first reparse.
    if (s.referenceTime == 0)
        s.referenceTime = GetFileModificationTime(platform::ExecutablePath());
    bool changed = false;
    std::string parsed;
    for (auto& entry : s.files) {
        if (!entry.second.used)
            continue;
        int64_t modified = GetFileModificationTime(entry.first);
        // A missing file has time 0 and so does not count as changed here; ParseFile is what
        // reports it.
        if (modified > s.referenceTime) {
            s.referenceTime = modified;
            changed = true;
        }
        if (!parsed.empty())
            parsed += "\r\n  ";
        parsed += entry.first;
        // Files are parsed even when their time has not moved; the time only decides between true
        // and the warning box.
        if (!ParseFile(entry.first, entry.second))
            return false;
    }
    if (changed)
        return true;
    platform::MessageBox("MODVAL WARNING!",
                         "WARNING: No file changes detected.  Files parsed: \r\n  " + (parsed.empty() ? "none" : parsed),
                         platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

bool SplitModValLine(std::string& text, int& line, int& counter) {
    size_t i = text.size();
    bool comma = false;
    while (i > 0) {
        char c = text[i - 1];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            --i;
        } else if (c == ',' && !comma) {
            comma = true;
            --i;
        } else {
            break;
        }
    }
    // Fails when there are no trailing digits or comma, or when nothing stands before them.
    if (i == text.size() || i == 0)
        return false;
    if (std::sscanf(text.c_str() + i, "%d,%d", &line, &counter) != 2)
        return false;
    text.resize(i);
    return true;
}

bool ParseModValInt(const char* text, int& value) {
    value = 0;
    if (IsIdentStart(text[0])) {
        size_t n = 0;
        while (IsIdentChar(text[n]))
            ++n;
        // The whole identifier is looked up. An unknown one goes on to the number parser, which
        // rejects it for want of a ')'.
        auto it = State().named.find(std::string(text, n));
        if (it != State().named.end()) {
            value = it->second;
            return true;
        }
    }
    size_t p = 0;
    bool negative = text[0] == '-';
    if (negative)
        ++p;
    // Unsigned, so a number too large for 32 bits wraps instead of being undefined behaviour.
    uint32_t v = 0;
    while (std::isdigit(static_cast<unsigned char>(text[p])))
        v = v * 10 + uint32_t(text[p++] - '0');
    // A single 0 followed by x switches to hexadecimal: "0x1F)" restarts at index 2 and gives 1 *
    // 16 + 15 = 31.
    if (v == 0 && p == 1 && (text[1] == 'x' || text[1] == 'X')) {
        p = 2;
        for (;; ++p) {
            char c = text[p];
            if (c >= '0' && c <= '9')
                v = v * 16 + uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                v = v * 16 + uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v = v * 16 + uint32_t(c - 'A' + 10);
            else
                break;
        }
    }
    // The number must fill the whole argument, so "5.0)" and "5+1)" are refused here.
    if (text[p] != ')')
        return false;
    // Negation is done in unsigned arithmetic, which also covers -2147483648.
    value = int(negative ? 0u - v : v);
    return true;
}

bool ParseModValDouble(const char* text, double& value) {
    value = 0.0;
    size_t p = 0;
    bool negative = text[0] == '-';
    if (negative)
        ++p;
    double v = 0.0;
    while (std::isdigit(static_cast<unsigned char>(text[p])))
        v = v * 10 + (text[p++] - '0');
    if (text[p] == '.') {
        ++p;
        // Each fraction digit weighs a tenth of the one before: "2.25" adds 2 * 0.1 and then 5 *
        // 0.01.
        double factor = 0.1;
        while (std::isdigit(static_cast<unsigned char>(text[p]))) {
            v += (text[p++] - '0') * factor;
            factor *= 0.1;
        }
    }
    // A float suffix is accepted only directly before the ')'; exponents are not read.
    if (!(text[p] == ')' || (text[p] == 'f' && text[p + 1] == ')')))
        return false;
    value = negative ? -v : v;
    return true;
}

bool ParseModValString(const char* text, std::string& value) {
    value.clear();
    if (text[0] != '"')
        return false;
    // Ends at the closing quote without looking at what follows it. An unknown escape or a missing
    // quote empties the value and fails.
    for (size_t p = 1; text[p]; ++p) {
        char c = text[p];
        if (c == '"')
            return true;
        if (c != '\\') {
            value += c;
            continue;
        }
        // A backslash at the very end meets the terminating zero here and fails through the
        // default case, before p can step past it.
        switch (text[++p]) {
        case '"': value += '"'; break;
        case '\\': value += '\\'; break;
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        default: value.clear(); return false;
        }
    }
    value.clear();
    return false;
}

} // namespace Zestra
