#include "platform/DebugOutput.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {

namespace {

// What is held back for the log before it opens; a program that never opens one (a tool,
// a test) keeps no more than this.
constexpr size_t kMaxHeldBack = 1u << 20;

// The innermost lock: guards the sink, the log and the held-back text, and each write.
std::mutex g_outputMutex;
DebugSink g_sink;
FILE* g_log = nullptr;
std::string g_logPath;
std::string g_heldBack;
bool g_logTried = false; // once a log was asked for, nothing more is held back

std::atomic<bool>& Verbose() {
    static std::atomic<bool> verbose{[] {
        const char* value = std::getenv("VESPERIN3_VERBOSE");
        return value && *value && std::string(value) != "0";
    }()};
    return verbose;
}

void ToTerminal(const std::string& text) {
    static const bool quiet = std::getenv("VESPERIN3_QUIET") != nullptr;
    if (quiet)
        return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Under g_outputMutex.
void ToLog(const std::string& text) {
    if (g_log) {
        std::fwrite(text.data(), 1, text.size(), g_log);
        std::fflush(g_log); // a crash keeps what came before it
    } else if (!g_logTried && g_heldBack.size() + text.size() <= kMaxHeldBack) {
        g_heldBack += text;
    }
}

void Output(DebugChannel channel, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    if (g_sink) {
        g_sink(channel, text);
        return;
    }
    ToLog(text);
    if (channel == DebugChannel::Warning || Verbose().load())
        ToTerminal(text);
}

} // namespace

bool VerboseOutput() { return Verbose().load(); }
void SetVerboseOutput(bool on) { Verbose() = on; }

void OutputDebugString(const std::string& text) { Output(DebugChannel::Debug, text); }
void OutputWarning(const std::string& text) { Output(DebugChannel::Warning, text); }

DebugSink SetDebugSink(DebugSink sink) {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    DebugSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

bool OpenDebugLog(const std::string& path) {
    // The file layer may report on this output: its work is done before the lock.
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos)
        CreateFolderTree(path.substr(0, slash + 1));
    const std::string native = ToNativePath(path);
    const std::string shown = ShownPath(path);
    FILE* file = std::fopen(native.c_str(), "wb");
    {
        std::lock_guard<std::mutex> lock(g_outputMutex);
        if (g_log)
            std::fclose(g_log);
        g_log = file;
        g_logPath = file ? path : std::string();
        g_logTried = true;
        if (file)
            ToLog(g_heldBack);
        g_heldBack.clear();
        g_heldBack.shrink_to_fit();
    }
    OutputWarning(file ? "Debug output: " + shown + "\n" : "The debug log cannot be written: " + shown + "\n");
    return file != nullptr;
}

std::string DebugLogPath() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return g_logPath;
}

void CloseDebugLog() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    if (g_log)
        std::fclose(g_log);
    g_log = nullptr;
    g_logPath.clear();
}

struct ScopedDebugCapture::Store {
    mutable std::mutex mutex; // guards text and warnings
    std::string text, warnings;
};

ScopedDebugCapture::ScopedDebugCapture() : store_(new Store) {
    Store* store = store_;
    previous_ = SetDebugSink([store](DebugChannel channel, const std::string& text) {
        std::lock_guard<std::mutex> lock(store->mutex);
        store->text += text;
        if (channel == DebugChannel::Warning)
            store->warnings += text;
    });
}

ScopedDebugCapture::~ScopedDebugCapture() {
    SetDebugSink(previous_);
    delete store_;
}

std::string ScopedDebugCapture::Text() const {
    std::lock_guard<std::mutex> lock(store_->mutex);
    return store_->text;
}

std::string ScopedDebugCapture::Warnings() const {
    std::lock_guard<std::mutex> lock(store_->mutex);
    return store_->warnings;
}

void ScopedDebugCapture::Clear() {
    std::lock_guard<std::mutex> lock(store_->mutex);
    store_->text.clear();
    store_->warnings.clear();
}

} // namespace platform
