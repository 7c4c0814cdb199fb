#pragma once
// Free functions every layer uses: formatting, debugger output, parsing, text
// conversions, paths and folders, the application-data folder and the framework's
// Mersenne-Twister generator.
#include <cstdarg>
#include <cstdint>
#include <string>

namespace platform {
class CriticalSection;
}

namespace Zestra {

std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatArgs(const char* format, va_list args);
// The debugger channel: the debug log, the terminal only with platform::VerboseOutput.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Debug output only asked for (platform::VerboseOutput): lists and set-up details.
void DebugDetailPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line of its own on the terminal (and in the log): warnings, errors, a tool's result.
void WarningPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string CommaSeparate(int value);
// Where the start spends its time: the entry notes the program's start, and the start's
// steps print their moment since it as details (VESPERIN3_VERBOSE).
void NoteProgramStart();
void DebugStartStep(const char* step);

std::string Trim(const std::string& text);
bool StringToInt(const std::string& text, int& value);
bool StringToDouble(const std::string& text, double& value);
int StrFindNoCase(const char* text, const char* pattern);
bool StrLessNoCase(const std::string& a, const std::string& b);
std::u16string StringToWString(const std::string& text);
std::string WStringToString(const std::u16string& text);
std::string XmlDecode(const std::string& text);
std::u16string XmlDecodeWide(const std::u16string& text);

// Ordering of maps keyed by names without regard to case.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return StrLessNoCase(a, b); }
};

std::string GetFileDir(const std::string& path);
std::string GetFileNameWithoutExtension(const std::string& path);
std::string RemoveTrailingSlash(const std::string& path);
std::string AddTrailingSlash(const std::string& path);
std::string ResolvePath(const std::string& baseFolder, const std::string& relativePath);
void MakeDirectories(const std::string& path);
bool RemoveDirectoryTree(const std::string& folder);
int64_t GetFileModificationTime(const std::string& path);

std::string GetAppDataFolder();
void SetAppDataFolder(const std::string& path);
bool IsWin9x();
bool IsVistaOrLater();

// The framework's MT19937 generator (nothing draws from it; game code uses platform::Rand).
void SeedRandom(unsigned seed);
uint32_t RandomUInt32();

void ReleaseCriticalSection(platform::CriticalSection& cs);

} // namespace Zestra
