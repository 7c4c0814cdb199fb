#pragma once
// Hang-up, interrupt and terminate signals. In the game each one asks for a clean quit
// that saves (the window service turns it into a close request, whenever it arrives);
// in a tool, which runs to its end without a message loop, a signal removes the
// temporary files of unfinished atomic writes and ends the process as the signal would.
#include <string>

namespace platform {

// Catches SIGHUP, SIGINT and SIGTERM (unless they are ignored) for the rest of the
// process. Called first thing in main, so no start-up phase is left unguarded.
void InstallQuitSignals();
// True, once, when a caught signal asked for a quit since the last call.
bool TakeQuitSignal();
// The caught signal that asked for a quit and was not taken yet; 0 when none.
int PendingQuitSignal();

// While one lives, a caught signal interrupts the process instead; a quit asked for
// before it was made interrupts at once. With kWithNewChildren the processes this one
// started meanwhile end with it (a message box shown from a process of its own).
class ScopedSignalInterrupt {
public:
    enum Children { kLeaveChildren, kWithNewChildren };
    explicit ScopedSignalInterrupt(Children children = kLeaveChildren);
    ~ScopedSignalInterrupt();
    ScopedSignalInterrupt(const ScopedSignalInterrupt&) = delete;
    ScopedSignalInterrupt& operator=(const ScopedSignalInterrupt&) = delete;

private:
    bool previous_;
    bool previousChildren_;
};

// Temporary files removed when the process is interrupted. Note returns a slot for
// Forget, or -1 when every slot is taken.
int NoteTemporaryFile(const std::string& nativePath);
void ForgetTemporaryFile(int slot);

} // namespace platform
