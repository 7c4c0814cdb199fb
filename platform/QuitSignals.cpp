#include "platform/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

const int kQuitSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int kTemporarySlots = 64;

std::atomic<int> g_pendingSignal{0};
std::atomic<bool> g_interrupt{false};
std::atomic<char*> g_temporaryFiles[kTemporarySlots];

// Only async-signal-safe calls from here on.
void RemoveTemporaryFiles() {
    for (std::atomic<char*>& slot : g_temporaryFiles)
        if (char* path = slot.load())
            ::unlink(path);
}

[[noreturn]] void Interrupt(int sig) {
    RemoveTemporaryFiles();
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

extern "C" void OnQuitSignal(int sig) {
    if (g_interrupt.load())
        Interrupt(sig);
    g_pendingSignal.store(sig);
}

} // namespace

void InstallQuitSignals() {
    for (int sig : kQuitSignals) {
        struct sigaction old;
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue; // started under nohup or alike: stay deaf to it
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(sig, &action, nullptr);
    }
}

bool TakeQuitSignal() { return g_pendingSignal.exchange(0) != 0; }

int PendingQuitSignal() { return g_pendingSignal.load(); }

void EndByQuitSignal(int sig) { Interrupt(sig); }

ScopedSignalInterrupt::ScopedSignalInterrupt() : previous_(g_interrupt.exchange(true)) {
    if (int sig = g_pendingSignal.exchange(0))
        Interrupt(sig);
}

ScopedSignalInterrupt::~ScopedSignalInterrupt() { g_interrupt = previous_; }

int NoteTemporaryFile(const std::string& nativePath) {
    char* copy = new char[nativePath.size() + 1];
    std::memcpy(copy, nativePath.c_str(), nativePath.size() + 1);
    for (int i = 0; i < kTemporarySlots; ++i) {
        char* expected = nullptr;
        if (g_temporaryFiles[i].compare_exchange_strong(expected, copy))
            return i;
    }
    delete[] copy;
    return -1;
}

void ForgetTemporaryFile(int slot) {
    if (slot >= 0 && slot < kTemporarySlots)
        delete[] g_temporaryFiles[slot].exchange(nullptr);
}

} // namespace platform
