#pragma once
// Name helpers of the group file system: table names are upper-cased (ASCII letters
// only) with backslashes as separators.
#include <string>

namespace Zestra {

// 0 when equal after upper-casing, otherwise 1 or -1 from the first difference.
int CompareNoCase(const char* a, const char* b);
std::string StringToUpper(const std::string& text);

// The group file system's wildcard rule ('*' and '?', case-sensitive). A star takes
// characters only up to the first one equal to the character after it, never a
// backslash unless a backslash follows it, and the match succeeds as soon as either
// text is used up.
bool WildcardMatch(const char* pattern, const char* name);

// The rule of the operating system's file search: '*' and '?' without regard to case,
// "*.*" matching every name.
bool FileSearchMatch(const std::string& pattern, const std::string& name);

} // namespace Zestra
