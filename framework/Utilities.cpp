/*
 * Collects the small helpers the rest of the framework leans on: formatted and debug text, string
 * parsing, path handling, folder removal and random numbers. The printf-style functions all build
 * their text through StrFormatArgs and differ only in where they send it. Path functions accept
 * both slash styles and work on the text alone, while the folder and time functions ask the
 * platform layer. The application-data folder and the random generator are shared state, each
 * behind its own mutex, so those calls may come from different threads.
 */
#include "framework/Utilities.h"

#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/TextEncoding.h"
#include "platform/Thread.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

namespace Zestra {

// ---- formatting ----

std::string StrFormatArgs(const char* format, va_list args) {
    // Short texts are formatted on the stack; only those over 160 characters pay for a heap
    // buffer.
    const int kFirst = 160;
    char small[kFirst + 1];
    va_list copy;
    // vsnprintf uses up the list it is given, so each attempt works on a fresh copy and args stays
    // usable for the next.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n >= 0 && n <= kFirst)
        return std::string(small, size_t(n));
    // Heap buffer doubling from 160 up to the first size of a million or more.
    int size = kFirst;
    std::vector<char> heap;
    do {
        size *= 2;
        heap.assign(size_t(size) + 1, 0);
        va_copy(copy, args);
        n = std::vsnprintf(heap.data(), size_t(size) + 1, format, copy);
        // Sizes run 320, 640 and so on up to 1,310,720, the first that is not below a million. A
        // negative n is retried in the same way as a text that did not fit.
        va_end(copy);
    } while ((n < 0 || n > size) && size < 1000000);
    if (n < 0)
        return std::string();
    // Text beyond the largest buffer is cut at its length.
    return std::string(heap.data(), size_t(n < size ? n : size));
}

std::string StrFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = StrFormatArgs(format, args);
    va_end(args);
    return s;
}

void DebugPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = StrFormatArgs(format, args);
    va_end(args);
    platform::OutputDebugString(s);
}

void DebugDetailPrintf(const char* format, ...) {
    // Tested before formatting, so a quiet run does not pay for building the text.
    if (!platform::VerboseOutput())
        return;
    va_list args;
    va_start(args, format);
    std::string s = StrFormatArgs(format, args);
    va_end(args);
    platform::OutputDebugString(s);
}

void WarningPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = StrFormatArgs(format, args);
    va_end(args);
    platform::OutputWarning(s);
}

namespace {

// Stays 0 until NoteProgramStart runs; that call must come first for DebugStartStep to count from
// the start of the process.
std::atomic<uint32_t> gProgramStart{0};

} // namespace

// The start counts from the process's own start, before the libraries were loaded.
void NoteProgramStart() { gProgramStart = platform::timeGetTime() - platform::ProcessAgeMs(); }

void DebugStartStep(const char* step) {
    // On a busy machine much of the time is the wait for a processor: said beside it.
    if (platform::VerboseOutput())
        DebugDetailPrintf("Start: %s after %u ms (%u ms of it waiting for a processor)\n", step,
                          unsigned(platform::timeGetTime() - gProgramStart.load()), unsigned(platform::ProcessorWaitMs()));
}

std::string CommaSeparate(int value) {
    // Negative values give an empty string, not a signed number.
    if (value < 0)
        return std::string();
    std::string digits = std::to_string(value);
    std::string out;
    // Number of digits before the first full group of three: 1234567 has 7 digits, so lead is 1
    // and commas go before indexes 1 and 4, giving 1,234,567.
    int lead = int(digits.size()) % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (int(i) - lead) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// ---- strings ----

std::string Trim(const std::string& text) {
    // Both loops stop where b meets e, so a text of nothing but white space gives an empty string.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace((unsigned char)text[b]))
        ++b;
    while (e > b && std::isspace((unsigned char)text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

bool StringToInt(const std::string& text, int& value) {
    value = 0;
    if (text.empty())
        return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    // Starts as decimal; an x as the second character after a zero switches the base, so "0x1F"
    // gives 31.
    unsigned base = 10, v = 0; // unsigned: no overflow check, wraps
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            v = v * base + unsigned(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            v = v * base + unsigned(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            v = v * base + unsigned(c - 'A' + 10);
        } else if ((c == 'x' || c == 'X') && i == 1 && v == 0) {
            base = 16;
        } else {
            // One bad character, a space included, fails the whole text, and the digits read so
            // far are dropped.
            value = 0;
            return false;
        }
    }
    value = int(negative ? 0u - v : v);
    return true;
}

bool StringToDouble(const std::string& text, double& value) {
    value = 0.0;
    if (text.empty())
        return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    // factor is the weight of the next fraction digit: "1.25" builds 1, then adds 2 * 0.1 and 5 *
    // 0.01.
    double v = 0.0, factor = 0.1;
    bool fraction = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            if (fraction) {
                v += (c - '0') * factor;
                factor *= 0.1;
            } else {
                v = v * 10 + (c - '0');
            }
        } else if (c == '.' && !fraction) {
            fraction = true;
        } else {
            // A second point, an exponent, a plus sign or a space ends up here, and the value goes
            // back to 0.
            value = 0.0;
            return false;
        }
    }
    value = negative ? -v : v;
    return true;
}

int StrFindNoCase(const char* text, const char* pattern) {
    size_t tn = std::strlen(text), pn = std::strlen(pattern);
    // Empty text gives -1 even for an empty pattern; in other texts an empty pattern is found at
    // 0.
    if (tn == 0)
        return -1;
    // Written as a sum because tn - pn would wrap round when the pattern is the longer one.
    for (size_t i = 0; i + pn <= tn; ++i) {
        size_t k = 0;
        while (k < pn && std::tolower((unsigned char)text[i + k]) == std::tolower((unsigned char)pattern[k]))
            ++k;
        if (k == pn)
            return int(i);
    }
    return -1;
}

// Names that differ only in case are neither less nor greater, so an ordered container using this
// treats them as one key.
bool StrLessNoCase(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }

std::u16string StringToWString(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    // The unsigned type matters: byte 0xE9 becomes U+00E9, where a signed char would be extended
    // to 0xFFE9.
    for (unsigned char c : text)
        out += char16_t(c);
    return out;
}

std::string WStringToString(const std::u16string& text) {
    std::string out;
    platform::Utf16ToCp1252(text, out); // empty when a character has no narrow form
    return out;
}

namespace {

// One pass for narrow and wide text alike. Decoded characters are not looked at again, so
// "&amp;lt;" gives "&lt;" and not "<".
template <typename S>
S XmlDecodeT(const S& text) {
    using C = typename S::value_type;
    S out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != C('&')) {
            out += text[i];
            continue;
        }
        size_t semi = text.find(C(';'), i + 1);
        // Without a later semicolon this is no entity, and the ampersand is kept as it stands.
        if (semi == S::npos) {
            out += text[i];
            continue;
        }
        S name = text.substr(i + 1, semi - i - 1);
        auto is = [&name](const char* s) {
            size_t n = std::strlen(s);
            if (name.size() != n)
                return false;
            for (size_t k = 0; k < n; ++k)
                if (name[k] != C(s[k]))
                    return false;
            return true;
        };
        // A name not in the list leaves just the ampersand; the name and its semicolon are
        // dropped.
        C c = C('&');
        if (is("lt")) c = C('<');
        else if (is("amp")) c = C('&');
        else if (is("gt")) c = C('>');
        else if (is("quot")) c = C('"');
        else if (is("apos")) c = C('\'');
        else if (is("nbsp")) c = C(' ');
        else if (is("cr")) c = C(10);
        out += c;
        // Continues after the semicolon, since the loop adds one.
        i = semi;
    }
    return out;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

size_t LastSeparator(const std::string& path) {
    size_t a = path.rfind('\\'), b = path.rfind('/');
    // npos is the largest size_t, so it must be ruled out before the two positions are compared.
    if (a == std::string::npos)
        return b;
    if (b == std::string::npos)
        return a;
    return a > b ? a : b;
}

} // namespace

std::string XmlDecode(const std::string& text) { return XmlDecodeT(text); }
std::u16string XmlDecodeWide(const std::u16string& text) { return XmlDecodeT(text); }

// ---- paths and folders ----

std::string GetFileDir(const std::string& path) {
    size_t sep = LastSeparator(path);
    return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

std::string GetFileNameWithoutExtension(const std::string& path) {
    size_t sep = LastSeparator(path);
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    // Only the last dot of the file name counts: "a.b\c" gives "c" and "x.tar.gz" gives "x.tar".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string RemoveTrailingSlash(const std::string& path) {
    if (!path.empty() && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string AddTrailingSlash(const std::string& path) {
    // An empty path stays empty; a separator added to it would turn it into the root.
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + '\\';
}

std::string ResolvePath(const std::string& baseFolder, const std::string& relativePath) {
    std::string r = relativePath;
    // A path with its own drive is already absolute and is returned unchanged.
    if (r.size() > 1 && r[1] == ':')
        return r;
    // One separator is used for the whole result: a backslash if either path has one, the relative
    // path being asked first, otherwise a slash.
    char s = r.find('\\') != std::string::npos ? '\\' : baseFolder.find('\\') != std::string::npos ? '\\' : '/';
    std::string w = baseFolder, drive;
    if (w.size() > 1 && w[1] == ':') {
        drive = w.substr(0, 2);
        w.erase(0, 2);
    }
    if (!w.empty() && !IsSeparator(w.back()))
        w += s;
    // Takes leading components off r and applies them to w. Base "data\gfx" with "..\snd\a.ogg"
    // first shortens w to "data\", then appends "snd\" and stops, giving "data\snd\a.ogg".
    while (!w.empty()) {
        size_t sep = r.find_first_of("\\/");
        if (sep == std::string::npos)
            break;
        std::string component = r.substr(0, sep);
        r.erase(0, sep + 1);
        if (component == "..") {
            // w ends in a separator; find the component before it.
            size_t end = w.size() - 1;
            // With end at 0, end - 1 would wrap and the search would cover the whole string, so
            // that case is answered directly.
            size_t before = end == 0 ? std::string::npos : w.find_last_of("\\/", end - 1);
            size_t start = before == std::string::npos ? 0 : before + 1;
            std::string last = w.substr(start, end - start);
            // A base that itself ends in ".." cannot be shortened, so one more level up is added.
            if (last == "..") {
                w += "..";
                w += s;
            } else {
                w.erase(start);
                // The base is used up and further ".." parts stay in r: "data" with "..\..\x"
                // gives "..\x".
                if (w.empty())
                    break;
            }
        } else if (component.empty()) {
            // An empty component is a leading separator, so the path starts at the root of the
            // base's drive: "C:\data" with "\snd\a.ogg" gives "C:\snd\a.ogg".
            w = std::string(1, s);
            break;
        } else if (component == ".") {
            continue;
        } else {
            // The first ordinary name ends the walk; whatever follows it in r is appended as
            // written.
            w += component;
            w += s;
            break;
        }
    }
    std::string result = drive + w + r;
    for (char& c : result) {
        if (IsSeparator(c))
            c = s;
    }
    return result;
}

void MakeDirectories(const std::string& path) { platform::CreateFolderTree(path); }

bool RemoveDirectoryTree(const std::string& folder) {
    // Refuses an empty path and one-character paths such as "/", so the root cannot be emptied by
    // them.
    if (folder.size() < 2)
        return false;
    std::string base = folder;
    if (!IsSeparator(base.back()))
        base += '\\';
    if (!platform::GetFileInfo(folder).isFolder)
        return false;
    // A failure is remembered but does not stop the loop, so as much as possible is removed before
    // false is returned.
    bool ok = true;
    for (const platform::FolderEntry& entry : platform::ListFolder(folder)) {
        std::string full = base + entry.name;
        // A link is removed itself; what it points at is not part of the tree.
        if (entry.isFolder && !entry.isLink) {
            if (!RemoveDirectoryTree(full))
                ok = false;
        } else if (!platform::RemoveFile(full)) {
            ok = false;
        }
    }
    if (!platform::RemoveFolder(folder))
        ok = false;
    return ok;
}

int64_t GetFileModificationTime(const std::string& path) {
    platform::FileInfo info = platform::GetFileInfo(path);
    // A missing file gives 0, which ReparseModVals sees as older than any reference time.
    return info.exists ? info.modified : 0;
}

// ---- application-data folder and platform ----

namespace {
std::mutex g_appDataMutex; // guards g_appDataFolder
std::string g_appDataFolder;
} // namespace

std::string GetAppDataFolder() {
    std::lock_guard<std::mutex> lock(g_appDataMutex);
    return g_appDataFolder;
}

void SetAppDataFolder(const std::string& path) {
    if (!IsVistaOrLater())
        return;
    std::lock_guard<std::mutex> lock(g_appDataMutex);
    g_appDataFolder = path;
    // The stored folder ends in a separator, so a file name can be appended directly; an empty one
    // stays empty.
    if (!g_appDataFolder.empty() && !IsSeparator(g_appDataFolder.back()))
        g_appDataFolder += '\\';
}

// The platform is neither old Windows nor Windows at all: answer as a current system.
bool IsWin9x() { return false; }
bool IsVistaOrLater() { return true; }

// ---- MT19937 ----

namespace {
// The standard 32-bit generator: the same seed gives the same sequence. An index of 624 means all
// words are used up and the next call must make a new block.
struct MersenneTwister {
    uint32_t state[624];
    int index = 624;
    MersenneTwister() { Seed(4357); }
    void Seed(uint32_t seed) {
        if (seed == 0)
            seed = 4357;
        state[0] = seed;
        // Each word is mixed from the one before it, so the order of filling matters; the
        // arithmetic wraps at 32 bits.
        for (int i = 1; i < 624; ++i)
            state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + uint32_t(i);
        index = 624;
    }
    uint32_t Next() {
        if (index >= 624) {
            for (int i = 0; i < 624; ++i) {
                // Joins the top bit of this word to the low 31 bits of the next. The block is
                // renewed in place, so from i = 227 on, i + 397 wraps round to words already
                // renewed.
                uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % 624] & 0x7fffffffu);
                state[i] = state[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1) ? 0x9908b0dfu : 0u);
            }
            index = 0;
        }
        // The shifts and masks temper only the number given out; the stored word is left as it is
        // for the next block.
        uint32_t y = state[index++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }
};
std::mutex g_mtMutex; // guards g_mt
MersenneTwister g_mt;
} // namespace

void SeedRandom(unsigned seed) {
    // Other threads draw from the same generator, so a sequence repeats after seeding only if no
    // one else draws in between.
    std::lock_guard<std::mutex> lock(g_mtMutex);
    g_mt.Seed(seed);
}

uint32_t RandomUInt32() {
    std::lock_guard<std::mutex> lock(g_mtMutex);
    return g_mt.Next();
}

// std::recursive_mutex needs no explicit deletion; the call stays for owners that expect it.
void ReleaseCriticalSection(platform::CriticalSection&) {}

} // namespace Zestra
