#include "platform/SettingsStore.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace platform {

namespace {

const char* const kValuesFile = "values.reg";
const int64_t kMaxFileSize = SettingsStore::kMaxFileBytes;

std::vector<std::string> SplitKey(const std::string& key) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : key) {
        if (c == '\\') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Appends the first length bytes of text in quotes.
void AppendQuoted(std::string& out, const std::string& text, size_t length) {
    out += '"';
    size_t pos = 0;
    while (pos < length) {
        size_t run = text.find_first_of("\\\"", pos);
        if (run == std::string::npos || run > length)
            run = length;
        out.append(text, pos, run - pos);
        if (run < length) {
            out += '\\';
            out += text[run];
            ++run;
        }
        pos = run;
    }
    out += '"';
}

// Reads a quoted text starting at pos and ending before end; pos ends after the closing
// quote. Plain runs are copied whole: a settings file may hold megabytes of text.
bool Unquote(const std::string& line, size_t end, size_t& pos, std::string& text) {
    text.clear();
    if (pos >= end || line[pos] != '"')
        return false;
    ++pos;
    while (pos < end) {
        size_t run = pos;
        while (run < end && line[run] != '"' && line[run] != '\\')
            ++run;
        text.append(line, pos, run - pos);
        pos = run;
        if (pos >= end)
            return false;
        if (line[pos] == '"') {
            ++pos;
            return true;
        }
        if (++pos >= end) // the escaped character
            return false;
        text += line[pos++];
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Hex digits of [begin, end) as a number of at most maxDigits digits.
bool ParseHexNumber(const std::string& text, size_t begin, size_t end, size_t maxDigits, uint32_t& value) {
    if (begin >= end || end - begin > maxDigits)
        return false;
    value = 0;
    for (size_t i = begin; i < end; ++i) {
        int h = HexDigit(text[i]);
        if (h < 0)
            return false;
        value = value * 16 + uint32_t(h);
    }
    return true;
}

// Comma-separated byte pairs in [i, end).
bool ParseHexBytes(const std::string& text, size_t i, size_t end, std::string& bytes) {
    bytes.clear();
    bytes.reserve((end - i + 1) / 3);
    while (i < end) {
        if (i + 1 >= end)
            return false;
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes += char(hi * 16 + lo);
        i += 2;
        if (i < end) {
            if (text[i] != ',')
                return false;
            ++i;
        }
    }
    return true;
}

bool StartsWith(const std::string& text, size_t pos, size_t end, const char* prefix) {
    size_t n = std::strlen(prefix);
    return end - pos >= n && text.compare(pos, n, prefix) == 0;
}

// A string value whose bytes are plain text closed by one zero is kept readable.
bool IsPlainText(const std::string& data) {
    if (data.empty() || data.back() != '\0')
        return false;
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (IsControl((unsigned char)data[i]))
            return false;
    return true;
}

// Calls f(begin, end, next) for each line of text until f returns true: [begin, end) is
// the line without its line break, next where the following line begins.
template <class F>
void ForEachLine(const std::string& text, F f) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t pos = start;
        start = std::min(end + 1, text.size());
        if (end > pos && text[end - 1] == '\r')
            --end;
        if (f(pos, end, start))
            return;
    }
}

// The value on [pos, end) of text; false for a malformed line, or for one of another
// name than wanted (then its value is not even read).
bool ParseLine(const std::string& text, size_t pos, size_t end, const std::string* wanted, RegistryValue& v) {
    if (!Unquote(text, end, pos, v.name) || pos >= end || text[pos] != '=')
        return false;
    if (wanted && !NamesEqualNoCase(v.name, *wanted))
        return false;
    ++pos;
    if (StartsWith(text, pos, end, "dword:")) {
        uint32_t d = 0;
        if (!ParseHexNumber(text, pos + 6, end, 8, d))
            return false;
        v.type = REG_DWORD;
        v.data = {char(d), char(d >> 8), char(d >> 16), char(d >> 24)};
        return true;
    }
    if (pos < end && text[pos] == '"') {
        if (!Unquote(text, end, pos, v.data) || pos != end)
            return false;
        v.type = REG_SZ;
        v.data += '\0';
        return true;
    }
    if (StartsWith(text, pos, end, "hex(")) {
        size_t close = text.find("):", pos);
        return close != std::string::npos && close < end && ParseHexNumber(text, pos + 4, close, 8, v.type) &&
               ParseHexBytes(text, close + 2, end, v.data);
    }
    return false;
}

std::atomic<SettingsStore*> g_store{nullptr};

} // namespace

SettingsStore::SettingsStore(std::string rootFolder) : root_(std::move(rootFolder)) {
    if (!root_.empty() && root_.back() != '/' && root_.back() != '\\')
        root_ += '/';
}

bool SettingsStore::KeyFolder(const std::string& key, std::string& folder) const {
    std::vector<std::string> parts = SplitKey(key);
    size_t first = 0;
    if (!parts.empty() && NamesEqualNoCase(parts[0], "SOFTWARE"))
        first = 1;
    if (first >= parts.size())
        return false;
    folder = root_.empty() ? UserConfigFolder() : root_;
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p.empty() || p == "." || p == ".." || p.find('/') != std::string::npos)
            return false;
        for (char c : p)
            if (IsControl((unsigned char)c))
                return false;
        folder += p + "/";
    }
    return true;
}

bool SettingsStore::KeyExists(const std::string& key) const {
    std::string folder;
    if (!KeyFolder(key, folder))
        return false;
    FileInfo info = GetFileInfo(folder);
    return info.exists && info.isFolder;
}

bool SettingsStore::CreateKey(const std::string& key) {
    std::string folder;
    return KeyFolder(key, folder) && CreateFolderTree(folder);
}

std::string SettingsStore::ValuesFile(const std::string& key) const {
    std::string folder;
    return KeyFolder(key, folder) ? folder + kValuesFile : std::string();
}

bool SettingsStore::LoadText(const std::string& folder, std::string& text) const {
    text.clear();
    std::string path = folder + kValuesFile;
    return !GetFileInfo(path).exists || ReadWholeFile(path, text, kMaxFileSize); // no file: no values yet
}

bool SettingsStore::Save(const std::string& folder, const std::string& text) {
    // Never write what the next read would refuse: the change is refused instead.
    return int64_t(text.size()) <= kMaxFileSize && WriteFileAtomically(folder + kValuesFile, text);
}

bool SettingsStore::SetValue(const std::string& key, const std::string& name, uint32_t type,
                             const std::string& data) {
    std::string folder;
    if (!KeyFolder(key, folder) || !KeyExists(key))
        return false;
    for (char c : name)
        if (IsControl((unsigned char)c))
            return false;
    // A file that cannot be read is kept as it is rather than replaced by this one value.
    std::string text;
    if (!LoadText(folder, text))
        return false;
    // Only the value's own line changes (the first of its name, as reading takes it, and
    // keeping that name's spelling), so a change costs a pass over the names and leaves
    // every other line as it was.
    RegistryValue value{name, type, data};
    size_t begin = std::string::npos, next = 0;
    ForEachLine(text, [&](size_t pos, size_t end, size_t after) {
        RegistryValue old;
        if (!ParseLine(text, pos, end, &name, old))
            return false;
        value.name = old.name;
        begin = pos;
        next = after;
        return true;
    });
    const std::string line = Format({value});
    if (begin != std::string::npos) {
        // A value set again as it stands leaves the file as it is, unwritten.
        if (text.compare(begin, next - begin, line) == 0)
            return true;
        text.replace(begin, next - begin, line);
    } else {
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        text += line;
    }
    return Save(folder, text);
}

bool SettingsStore::QueryValue(const std::string& key, const std::string& name, uint32_t& type,
                               std::string& data) const {
    std::string folder, text;
    if (!KeyFolder(key, folder) || !KeyExists(key) || !LoadText(folder, text))
        return false;
    // The first well-formed line of the name counts, as in Parse.
    bool found = false;
    ForEachLine(text, [&](size_t pos, size_t end, size_t) {
        RegistryValue v;
        if (!ParseLine(text, pos, end, &name, v))
            return false;
        type = v.type;
        data = std::move(v.data);
        return found = true;
    });
    return found;
}

bool SettingsStore::DeleteValue(const std::string& key, const std::string& name) {
    std::string folder, text;
    if (!KeyFolder(key, folder) || !KeyExists(key) || !LoadText(folder, text))
        return false;
    // Every line of the name goes, so that no later one comes to light.
    std::string kept;
    size_t from = 0;
    ForEachLine(text, [&](size_t pos, size_t end, size_t after) {
        RegistryValue v;
        if (ParseLine(text, pos, end, &name, v)) {
            kept.append(text, from, pos - from);
            from = after;
        }
        return false;
    });
    if (from == 0)
        return false;
    kept.append(text, from, std::string::npos);
    return Save(folder, kept);
}

std::string SettingsStore::Format(const std::vector<RegistryValue>& values) {
    std::string out;
    for (const RegistryValue& v : values) {
        AppendQuoted(out, v.name, v.name.size());
        out += '=';
        if (v.type == REG_DWORD && v.data.size() == 4) {
            uint32_t d = uint32_t((unsigned char)v.data[0]) | uint32_t((unsigned char)v.data[1]) << 8 |
                         uint32_t((unsigned char)v.data[2]) << 16 | uint32_t((unsigned char)v.data[3]) << 24;
            char buf[16];
            std::snprintf(buf, sizeof buf, "dword:%08x", d);
            out += buf;
        } else if (v.type == REG_SZ && IsPlainText(v.data)) {
            AppendQuoted(out, v.data, v.data.size() - 1);
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
            out += buf;
            static const char digits[] = "0123456789abcdef";
            size_t at = out.size();
            out.resize(at + (v.data.empty() ? 0 : v.data.size() * 3 - 1), ',');
            for (unsigned char b : v.data) {
                out[at] = digits[b >> 4];
                out[at + 1] = digits[b & 15];
                at += 3;
            }
        }
        out += '\n';
    }
    return out;
}

std::vector<RegistryValue> SettingsStore::Parse(const std::string& text) {
    std::vector<RegistryValue> values;
    values.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    std::unordered_set<std::string> seen; // folded names: the first of a name counts
    seen.reserve(values.capacity());
    ForEachLine(text, [&](size_t pos, size_t end, size_t) {
        RegistryValue v;
        if (ParseLine(text, pos, end, nullptr, v) && seen.insert(FoldNameCase(v.name)).second)
            values.push_back(std::move(v));
        return false;
    });
    return values;
}

SettingsStore& CurrentSettingsStore() {
    static SettingsStore defaultStore;
    SettingsStore* s = g_store.load();
    return s ? *s : defaultStore;
}

void SetSettingsStore(SettingsStore* store) { g_store = store; }

} // namespace platform
