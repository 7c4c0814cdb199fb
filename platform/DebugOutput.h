#pragma once
// The debugger-output sink. By default lines go to standard error; tests install
// their own sink to read what was reported. A normal run writes a few lines; the details
// are written only on request (VerboseOutput).
#include <functional>
#include <string>

namespace platform {

using DebugSink = std::function<void(const std::string&)>;

void OutputDebugString(const std::string& text);
// Whether the details go out too (file lists, the display's geometry, the sound system's
// own complaints): on when the environment variable VESPERIN3_VERBOSE is set to anything
// but "0"; tests switch it.
bool VerboseOutput();
void SetVerboseOutput(bool on);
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
