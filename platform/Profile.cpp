#include "platform/Profile.h"

#include "platform/Files.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {

std::mutex g_profileMutex; // guards every read and write of an ini file

std::string TrimSpaces(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace((unsigned char)s[b]))
        ++b;
    while (e > b && std::isspace((unsigned char)s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// False when the file cannot be read (also when it is missing). data keeps its bytes.
bool ReadLines(const std::string& file, std::vector<std::string>& lines, std::string& data) {
    lines.clear();
    data.clear();
    if (!ReadWholeFile(file, data))
        return false;
    std::string cur;
    for (char c : data) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r')
                cur.pop_back();
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) {
        if (cur.back() == '\r')
            cur.pop_back();
        lines.push_back(cur);
    }
    return true;
}

std::vector<std::string> ReadLines(const std::string& file) {
    std::vector<std::string> lines;
    std::string data;
    ReadLines(file, lines, data);
    return lines;
}

// Section name of a "[name]" line, or false.
bool SectionOf(const std::string& line, std::string& name) {
    std::string t = TrimSpaces(line);
    if (t.size() < 2 || t[0] != '[')
        return false;
    size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = TrimSpaces(t.substr(1, close - 1));
    return true;
}

// Key and value of a "key=value" line, or false.
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = TrimSpaces(line.substr(0, eq));
    value = TrimSpaces(line.substr(eq + 1));
    return !key.empty() && key[0] != ';';
}

bool FindValue(const std::vector<std::string>& lines, const std::string& section, const std::string& key,
               std::string& value) {
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name, k, v;
        if (SectionOf(line, name)) {
            inSection = NamesEqualNoCase(name, section);
            continue;
        }
        if (inSection && KeyOf(line, k, v) && NamesEqualNoCase(k, key)) {
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            value = v;
            return true;
        }
    }
    return false;
}

// The lines of a file about to be rewritten. False when the file exists but cannot be
// read: writing it anew would lose what it holds.
bool ReadLinesToChange(const std::string& file, std::vector<std::string>& lines, std::string& data) {
    return ReadLines(file, lines, data) || !FileExists(file);
}

// What WritePrivateProfileString does to the lines: a null value removes the key, a null
// key the whole section; a new key goes after the section's last entry.
void SetValue(std::vector<std::string>& lines, const std::string& section, const char* key, const char* value) {
    std::vector<std::string> out;
    bool inSection = false, sectionSeen = false, written = false;
    size_t sectionEnd = 0; // where a new key of the section goes
    for (const std::string& line : lines) {
        std::string name, k, v;
        if (SectionOf(line, name)) {
            inSection = NamesEqualNoCase(name, section);
            if (inSection) {
                sectionSeen = true;
                if (!key)
                    continue; // the whole section goes
                out.push_back(line);
                sectionEnd = out.size();
                continue;
            }
            out.push_back(line);
            continue;
        }
        if (inSection) {
            if (!key)
                continue;
            if (KeyOf(line, k, v) && NamesEqualNoCase(k, key)) {
                if (value && !written)
                    out.push_back(k + "=" + value);
                written = true;
                sectionEnd = out.size();
                continue;
            }
            out.push_back(line);
            if (!TrimSpaces(line).empty())
                sectionEnd = out.size();
            continue;
        }
        out.push_back(line);
    }
    if (key && value && !written) {
        std::string entry = std::string(key) + "=" + value;
        if (sectionSeen) {
            out.insert(out.begin() + long(sectionEnd), entry);
        } else {
            out.push_back("[" + section + "]");
            out.push_back(entry);
        }
    }
    lines.swap(out);
}

// A file that already holds these bytes is left as it is: callers often write what it
// holds (the player's name at every autosave), and a rewrite costs a sync to the disk.
bool WriteLines(const std::string& file, const std::vector<std::string>& lines, const std::string& old) {
    std::string data;
    for (const std::string& line : lines)
        data += line + "\n";
    if (data == old && !old.empty())
        return true;
    return WriteFileAtomically(file, data);
}

} // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file) {
    std::lock_guard<std::mutex> lock(g_profileMutex);
    std::string value;
    if (FindValue(ReadLines(file), section, key, value))
        return value;
    return defaultValue;
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& file) {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(g_profileMutex);
        if (!FindValue(ReadLines(file), section, key, text))
            return defaultValue;
    }
    const char* p = text.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    unsigned value = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        for (p += 2; std::isxdigit((unsigned char)*p); ++p)
            value = value * 16 + unsigned(std::isdigit((unsigned char)*p) ? *p - '0' : (std::tolower(*p) - 'a' + 10));
    } else {
        for (; std::isdigit((unsigned char)*p); ++p)
            value = value * 10 + unsigned(*p - '0');
    }
    return int(negative ? 0u - value : value);
}

bool WritePrivateProfileString(const std::string& section, const char* key, const char* value,
                               const std::string& file) {
    std::lock_guard<std::mutex> lock(g_profileMutex);
    std::vector<std::string> lines;
    std::string old;
    if (!ReadLinesToChange(file, lines, old))
        return false;
    SetValue(lines, section, key, value);
    return WriteLines(file, lines, old);
}

bool WritePrivateProfileValues(const std::string& section,
                               const std::vector<std::pair<std::string, std::string>>& values,
                               const std::string& file) {
    std::lock_guard<std::mutex> lock(g_profileMutex);
    std::vector<std::string> lines;
    std::string old;
    if (!ReadLinesToChange(file, lines, old))
        return false;
    for (const auto& entry : values)
        SetValue(lines, section, entry.first.c_str(), entry.second.c_str());
    return WriteLines(file, lines, old);
}

} // namespace platform
