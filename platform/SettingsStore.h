#pragma once
// The current user's registry as text files. A key path ("SOFTWARE\Company\Product",
// below HKEY_CURRENT_USER; the leading "SOFTWARE" is dropped) becomes folders below the
// store's root ($XDG_CONFIG_HOME by default), and each key keeps its typed values in one
// text file, "values.reg", rewritten through a temporary file and rename; a change
// rewrites only its own line. A file is read only up to kMaxFileBytes: a change that
// would make it larger is refused, and a file that cannot be read is never rewritten.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum : uint32_t { REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_BINARY = 3, REG_DWORD = 4 };

struct RegistryValue {
    std::string name;
    uint32_t type = REG_NONE;
    std::string data; // raw bytes as the registry holds them (a DWORD is 4 bytes, little-endian)
};

class SettingsStore {
public:
    static constexpr int64_t kMaxFileBytes = int64_t(4) << 20;

    // An empty root means the user's configuration folder.
    explicit SettingsStore(std::string rootFolder = std::string());

    bool KeyExists(const std::string& key) const;
    // Creates the key and its parents; true when it exists afterwards.
    bool CreateKey(const std::string& key);
    // Value names match without regard to case. The key must exist. False, with the file
    // untouched, when the file cannot be read or would grow past kMaxFileBytes.
    bool SetValue(const std::string& key, const std::string& name, uint32_t type, const std::string& data);
    bool QueryValue(const std::string& key, const std::string& name, uint32_t& type, std::string& data) const;
    bool DeleteValue(const std::string& key, const std::string& name);
    // The file holding the key's values (for messages); empty for a key that is no plain path.
    std::string ValuesFile(const std::string& key) const;

    // The text form of a key's values, and back (malformed lines are skipped).
    static std::string Format(const std::vector<RegistryValue>& values);
    static std::vector<RegistryValue> Parse(const std::string& text);

private:
    // Folder of a key (logical path ending in '/'); false for paths that are not plain names.
    bool KeyFolder(const std::string& key, std::string& folder) const;
    // False when the file exists but cannot be read (too large, not a regular file).
    bool LoadText(const std::string& folder, std::string& text) const;
    bool Save(const std::string& folder, const std::string& text);

    std::string root_;
};

// The store the program uses unless one is installed (tests install their own).
SettingsStore& CurrentSettingsStore();
void SetSettingsStore(SettingsStore* store);

} // namespace platform
