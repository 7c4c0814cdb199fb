#include "platform/Process.h"

#include "platform/TextEncoding.h"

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

} // namespace platform
