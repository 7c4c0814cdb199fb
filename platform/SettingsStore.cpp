#include "platform/SettingsStore.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <atomic>
#include <cstdio>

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

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Reads a quoted text starting at pos; pos ends after the closing quote.
bool Unquote(const std::string& line, size_t& pos, std::string& text) {
    text.clear();
    if (pos >= line.size() || line[pos] != '"')
        return false;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= line.size())
                return false;
            c = line[pos];
        }
        text += c;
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

bool ParseHexBytes(const std::string& text, std::string& bytes) {
    bytes.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (i + 1 >= text.size())
            return false;
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes += char(hi * 16 + lo);
        i += 2;
        if (i < text.size()) {
            if (text[i] != ',')
                return false;
            ++i;
        }
    }
    return true;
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

bool SettingsStore::LoadText(const std::string& folder, std::string& text) const {
    text.clear();
    std::string path = folder + kValuesFile;
    return !GetFileInfo(path).exists || ReadWholeFile(path, text, kMaxFileSize); // no file: no values yet
}

bool SettingsStore::Load(const std::string& folder, std::vector<RegistryValue>& values) const {
    std::string text;
    if (!LoadText(folder, text))
        return false;
    values = Parse(text);
    return true;
}

bool SettingsStore::Save(const std::string& folder, const std::vector<RegistryValue>& values) {
    // Never write what the next read would refuse: the change is refused instead.
    std::string text = Format(values);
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
    std::vector<RegistryValue> values;
    if (!Load(folder, values))
        return false;
    bool found = false;
    for (RegistryValue& v : values) {
        if (NamesEqualNoCase(v.name, name)) {
            v.type = type;
            v.data = data;
            found = true;
            break;
        }
    }
    if (!found)
        values.push_back({name, type, data});
    return Save(folder, values);
}

bool SettingsStore::QueryValue(const std::string& key, const std::string& name, uint32_t& type,
                               std::string& data) const {
    std::string folder;
    std::vector<RegistryValue> values;
    if (!KeyFolder(key, folder) || !KeyExists(key) || !Load(folder, values))
        return false;
    for (RegistryValue& v : values) {
        if (NamesEqualNoCase(v.name, name)) {
            type = v.type;
            data = std::move(v.data);
            return true;
        }
    }
    return false;
}

bool SettingsStore::DeleteValue(const std::string& key, const std::string& name) {
    std::string folder;
    std::vector<RegistryValue> values;
    if (!KeyFolder(key, folder) || !KeyExists(key) || !Load(folder, values))
        return false;
    for (size_t i = 0; i < values.size(); ++i) {
        if (NamesEqualNoCase(values[i].name, name)) {
            values.erase(values.begin() + long(i));
            return Save(folder, values);
        }
    }
    return false;
}

std::string SettingsStore::Format(const std::vector<RegistryValue>& values) {
    std::string out;
    for (const RegistryValue& v : values) {
        out += Quote(v.name) + "=";
        if (v.type == REG_DWORD && v.data.size() == 4) {
            uint32_t d = uint32_t((unsigned char)v.data[0]) | uint32_t((unsigned char)v.data[1]) << 8 |
                         uint32_t((unsigned char)v.data[2]) << 16 | uint32_t((unsigned char)v.data[3]) << 24;
            char buf[16];
            std::snprintf(buf, sizeof buf, "dword:%08x", d);
            out += buf;
        } else if (v.type == REG_SZ && IsPlainText(v.data)) {
            out += Quote(v.data.substr(0, v.data.size() - 1));
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
            out += buf;
            for (size_t i = 0; i < v.data.size(); ++i) {
                std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", (unsigned char)v.data[i]);
                out += buf;
            }
        }
        out += "\n";
    }
    return out;
}

std::vector<RegistryValue> SettingsStore::Parse(const std::string& text) {
    std::vector<RegistryValue> values;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        RegistryValue v;
        size_t pos = 0;
        if (!Unquote(line, pos, v.name) || pos >= line.size() || line[pos] != '=')
            continue;
        std::string rest = line.substr(pos + 1);
        if (rest.compare(0, 6, "dword:") == 0) {
            std::string digits = rest.substr(6);
            if (digits.empty() || digits.size() > 8)
                continue;
            uint32_t d = 0;
            bool ok = true;
            for (char c : digits) {
                int h = HexDigit(c);
                if (h < 0)
                    ok = false;
                d = d * 16 + uint32_t(h < 0 ? 0 : h);
            }
            if (!ok)
                continue;
            v.type = REG_DWORD;
            v.data = {char(d), char(d >> 8), char(d >> 16), char(d >> 24)};
        } else if (!rest.empty() && rest[0] == '"') {
            size_t p = 0;
            if (!Unquote(rest, p, v.data) || p != rest.size())
                continue;
            v.type = REG_SZ;
            v.data += '\0';
        } else if (rest.compare(0, 4, "hex(") == 0) {
            size_t close = rest.find("):");
            if (close == std::string::npos || close == 4 || close > 12)
                continue;
            uint32_t t = 0;
            bool ok = true;
            for (size_t i = 4; i < close; ++i) {
                int h = HexDigit(rest[i]);
                if (h < 0)
                    ok = false;
                t = t * 16 + uint32_t(h < 0 ? 0 : h);
            }
            if (!ok || !ParseHexBytes(rest.substr(close + 2), v.data))
                continue;
            v.type = t;
        } else {
            continue;
        }
        bool duplicate = false;
        for (const RegistryValue& old : values)
            duplicate = duplicate || NamesEqualNoCase(old.name, v.name);
        if (!duplicate)
            values.push_back(std::move(v));
    }
    return values;
}

SettingsStore& CurrentSettingsStore() {
    static SettingsStore defaultStore;
    SettingsStore* s = g_store.load();
    return s ? *s : defaultStore;
}

void SetSettingsStore(SettingsStore* store) { g_store = store; }

} // namespace platform
