#include "platform/DebugOutput.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {

namespace {
std::mutex g_sinkMutex; // guards the sink and each write through it; the innermost lock
DebugSink g_sink;

void DefaultSink(const std::string& text) {
    static const bool quiet = std::getenv("VESPERIN3_QUIET") != nullptr;
    if (!quiet) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
}

std::atomic<bool>& Verbose() {
    static std::atomic<bool> verbose{[] {
        const char* value = std::getenv("VESPERIN3_VERBOSE");
        return value && *value && std::string(value) != "0";
    }()};
    return verbose;
}

} // namespace

bool VerboseOutput() { return Verbose().load(); }
void SetVerboseOutput(bool on) { Verbose() = on; }

void OutputDebugString(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink)
        g_sink(text);
    else
        DefaultSink(text);
}

DebugSink SetDebugSink(DebugSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    DebugSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

struct ScopedDebugCapture::Store {
    mutable std::mutex mutex; // guards text
    std::string text;
};

ScopedDebugCapture::ScopedDebugCapture() : store_(new Store) {
    Store* store = store_;
    previous_ = SetDebugSink([store](const std::string& text) {
        std::lock_guard<std::mutex> lock(store->mutex);
        store->text += text;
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

void ScopedDebugCapture::Clear() {
    std::lock_guard<std::mutex> lock(store_->mutex);
    store_->text.clear();
}

} // namespace platform
