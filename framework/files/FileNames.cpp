/*
 * Compares and matches file names for the group file system. Case is folded for ASCII letters
 * only, so results do not depend on the locale. The two matchers follow different rules:
 * WildcardMatch never goes back, while FileSearchMatch retries from its last star.
 */
#include "framework/files/FileNames.h"

namespace Zestra {

namespace {
inline unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
} // namespace

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = (unsigned char)*a, cb = (unsigned char)*b;
        // At the end of one text its zero is compared, so a prefix sorts before the longer name.
        if (ca != cb && Upper(ca) != Upper(cb))
            return Upper(ca) < Upper(cb) ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

std::string StringToUpper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = char(Upper((unsigned char)c));
    return out;
}

bool WildcardMatch(const char* pattern, const char* name) {
    size_t i = 0, j = 0;
    while (pattern[i] && name[j]) {
        char c = name[j];
        if (pattern[i] == '*') {
            if (c == '\\' && pattern[i + 1] != '\\')
                return false;
            if (c != pattern[i + 1]) {
                ++j; // the star takes c
                continue;
            }
            ++i; // the star ends; compare c with what follows it
        }
        if (pattern[i] != '?' && pattern[i] != c)
            return false;
        ++i;
        ++j;
    }
    return true;
}

bool FileSearchMatch(const std::string& pattern, const std::string& name) {
    const std::string p = pattern == "*.*" ? std::string("*") : pattern;
    // Greedy match with one point of return for the last star.
    size_t i = 0, j = 0, star = std::string::npos, mark = 0;
    while (j < name.size()) {
        if (i < p.size() && p[i] == '*') {
            star = i++;
            mark = j;
        } else if (i < p.size() && (p[i] == '?' || Upper((unsigned char)p[i]) == Upper((unsigned char)name[j]))) {
            ++i;
            ++j;
        } else if (star != std::string::npos) {
            // The last star takes one more character and matching resumes behind it: "*ab" on
            // "aab" fails at the second a, then succeeds with the star holding the first.
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*')
        ++i;
    return i == p.size();
}

} // namespace Zestra
