/*
 * Keeps one command line text for the process and reads thread and process figures from the
 * kernel. SetCommandLine joins the arguments without the lock and hands the result to
 * SetCommandLineText, which, like GetCommandLineA, holds the mutex while the string is copied. The
 * timing functions read /proc afresh at each call.
 */
#include "platform/Process.h"

#include "platform/TextEncoding.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {
std::mutex g_mutex; // guards the command line
std::string g_commandLine;
} // namespace

void SetCommandLine(int argc, const char* const* argv) {
    std::string text;
    for (int i = 0; i < argc; ++i) {
        std::string arg = Utf8ToCp1252(argv[i] ? argv[i] : "");
        // An empty argument needs quotes to stay visible: app, a b, x and an empty one give "app"
        // "a b" x "".
        if (i == 0 || arg.empty() || arg.find_first_of(" \t") != std::string::npos)
            arg = "\"" + arg + "\"";
        if (i)
            text += ' ';
        text += arg;
    }
    SetCommandLineText(text);
}

void SetCommandLineText(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_commandLine = text;
}

std::string GetCommandLineA() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_commandLine;
}

uint32_t CurrentThreadId() { return uint32_t(::syscall(SYS_gettid)); }

uint32_t ProcessAgeMs() {
    // Field 22 of /proc/self/stat, in clock ticks since boot; the command name (field 2)
    // may hold blanks and parentheses, so the fields are counted after its last ')'.
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file)
        return 0;
    char text[1024];
    size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = '\0';
    const char* p = std::strrchr(text, ')');
    unsigned long long ticks = 0;
    // Starts at field 3 and skips 19 fields to reach field 22; only the stored one counts in the
    // result.
    if (!p || std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                          &ticks) != 1)
        return 0;
    const long hz = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    if (hz <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0;
    // CLOCK_BOOTTIME includes time spent suspended, as the start ticks do. At 100 ticks a second,
    // 250 ticks make 2500 ms.
    const long long ms = now.tv_sec * 1000LL + now.tv_nsec / 1000000 - (long long)(ticks * 1000 / (unsigned long long)hz);
    return ms > 0 ? uint32_t(ms) : 0;
}

uint32_t ProcessorWaitMs() {
    // The second field: nanoseconds spent runnable on a run queue.
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file)
        return 0;
    unsigned long long running = 0, waiting = 0;
    const bool read = std::fscanf(file, "%llu %llu", &running, &waiting) == 2;
    std::fclose(file);
    return read ? uint32_t(waiting / 1000000) : 0;
}

} // namespace platform
