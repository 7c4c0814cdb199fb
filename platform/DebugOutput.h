#pragma once
// The debugger output and the terminal. Two channels: the debugger channel (what a
// Windows program sends to the debugger) goes to the debug log file, and to standard
// error only on request (VerboseOutput); the warning channel (warnings, errors, the
// tools' results and the few lines a normal run says) goes to standard error and the
// log. Until the program opens its log, the log's text is held back for it. Tests install
// their own sink to read both.
#include <functional>
#include <string>

namespace platform {

enum class DebugChannel { Debug, Warning };
using DebugSink = std::function<void(DebugChannel, const std::string&)>;

void OutputDebugString(const std::string& text);
void OutputWarning(const std::string& text);
// Whether the debugger channel reaches the terminal too (and the details are written at
// all: file lists, the display's geometry, the sound system's own complaints): on when
// the environment variable VESPERIN3_VERBOSE is set to anything but "0"; tests switch it.
bool VerboseOutput();
void SetVerboseOutput(bool on);
// Installs a sink; an empty function restores the default. Returns the previous sink.
DebugSink SetDebugSink(DebugSink sink);

// Opens (empties) the debug log, writes into it what both channels said so far and names
// it on the terminal. False when it cannot be written: the debugger channel then goes
// nowhere (or to the terminal with VerboseOutput).
bool OpenDebugLog(const std::string& path);
// The open log's path; empty when none is open.
std::string DebugLogPath();
void CloseDebugLog();

// Collects debug output for the lifetime of a scope.
class ScopedDebugCapture {
public:
    ScopedDebugCapture();
    ~ScopedDebugCapture();
    // Both channels, in the order they were written.
    std::string Text() const;
    // The warning channel alone: what reaches the terminal without VerboseOutput.
    std::string Warnings() const;
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void Clear();

private:
    DebugSink previous_;
    struct Store;
    Store* store_;
};

} // namespace platform
