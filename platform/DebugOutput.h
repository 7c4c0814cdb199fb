#pragma once
// The debugger-output sink. By default lines go to standard error; tests install
// their own sink to read what was reported.
#include <functional>
#include <string>

namespace platform {

using DebugSink = std::function<void(const std::string&)>;

void OutputDebugString(const std::string& text);
// Installs a sink; an empty function restores the default. Returns the previous sink.
DebugSink SetDebugSink(DebugSink sink);

// Collects debug output for the lifetime of a scope.
class ScopedDebugCapture {
public:
    ScopedDebugCapture();
    ~ScopedDebugCapture();
    std::string Text() const;
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void Clear();

private:
    DebugSink previous_;
    struct Store;
    Store* store_;
};

} // namespace platform
