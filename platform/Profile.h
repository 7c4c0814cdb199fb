#pragma once
// Private-profile (ini) files with the Windows rules: sections and keys match without
// regard to case, values are trimmed and lose one pair of enclosing quotes, and writes
// replace the file through a temporary file so a failed write leaves the old one.
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The value as an integer (decimal, or hexadecimal after "0x"; reading stops at the
// first other character, no digits give 0); the default when the key is missing.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& file);
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file);
// A null value removes the key, a null key removes the whole section.
// A file that exists but cannot be read is left alone (false).
bool WritePrivateProfileString(const std::string& section, const char* key, const char* value,
                               const std::string& file);
// Several keys of one section in one write, as consecutive single writes would set them.
bool WritePrivateProfileValues(const std::string& section,
                               const std::vector<std::pair<std::string, std::string>>& values,
                               const std::string& file);

} // namespace platform
