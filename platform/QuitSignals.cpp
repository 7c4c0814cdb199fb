#include "platform/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

const int kQuitSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int kTemporarySlots = 64;

constexpr int kKeptChildren = 64;

std::atomic<int> g_pendingSignal{0};
std::atomic<bool> g_interrupt{false};
std::atomic<char*> g_temporaryFiles[kTemporarySlots];
// Set while an interrupt also ends the processes started since: the ones before are kept.
std::atomic<bool> g_endNewChildren{false};
std::atomic<int> g_keptChildCount{0};
std::atomic<int> g_keptChildren[kKeptChildren];

// Only async-signal-safe calls from here on: no allocation, no locks, no stdio.

// A decimal number at text, up to the first non-digit; -1 when there is none.
long ParseNumber(const char*& text, const char* end) {
    long value = -1;
    for (; text < end && *text >= '0' && *text <= '9'; ++text)
        value = (value < 0 ? 0 : value * 10) + (*text - '0');
    return value;
}

// The parent of a process, from "/proc/<pid>/stat" ("pid (name) state ppid ..."; the name
// may hold anything, so the last ')' ends it); -1 when it cannot be read.
long ParentOf(const char* pidText, size_t length) {
    char path[64] = "/proc/";
    if (length > 20)
        return -1;
    std::memcpy(path + 6, pidText, length);
    std::memcpy(path + 6 + length, "/stat", 6);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char line[512];
    const ssize_t n = ::read(fd, line, sizeof line);
    ::close(fd);
    if (n <= 0)
        return -1;
    const char* end = line + n;
    const char* p = end;
    while (p > line && p[-1] != ')')
        --p;
    if (p == line || end - p < 4) // ") S <ppid>"
        return -1;
    p += 3;
    return ParseNumber(p, end);
}

// Kills every process this one started that was not kept when the interrupt was armed.
void EndNewChildren() {
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0)
        return;
    const long self = ::getpid();
    alignas(8) char buffer[4096];
    long n;
    while ((n = ::syscall(SYS_getdents64, proc, buffer, sizeof buffer)) > 0) {
        for (long at = 0; at < n;) {
            struct Entry {
                uint64_t inode;
                int64_t offset;
                unsigned short length;
                unsigned char type;
                char name[1];
            };
            const Entry* entry = reinterpret_cast<const Entry*>(buffer + at);
            at += entry->length;
            const char* name = entry->name;
            const size_t length = std::strlen(name);
            const char* p = name;
            const long pid = ParseNumber(p, name + length);
            if (pid <= 0 || *p != '\0' || ParentOf(name, length) != self)
                continue;
            bool kept = false;
            for (int i = 0, count = g_keptChildCount.load(); i < count && !kept; ++i)
                kept = g_keptChildren[i].load() == pid;
            if (!kept)
                ::kill(pid_t(pid), SIGKILL);
        }
    }
    ::close(proc);
}

void RemoveTemporaryFiles() {
    for (std::atomic<char*>& slot : g_temporaryFiles)
        if (char* path = slot.load())
            ::unlink(path);
}

[[noreturn]] void Interrupt(int sig) {
    if (g_endNewChildren.load())
        EndNewChildren();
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

namespace {

// Notes the processes this one has started so far: an interrupt keeps them.
void KeepPresentChildren() {
    g_keptChildCount = 0;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return;
    const long self = ::getpid();
    int count = 0;
    while (dirent* entry = ::readdir(proc)) {
        const size_t length = std::strlen(entry->d_name);
        const char* p = entry->d_name;
        const long pid = ParseNumber(p, entry->d_name + length);
        if (pid > 0 && *p == '\0' && count < kKeptChildren && ParentOf(entry->d_name, length) == self)
            g_keptChildren[count++] = int(pid);
    }
    ::closedir(proc);
    g_keptChildCount = count;
}

} // namespace

ScopedSignalInterrupt::ScopedSignalInterrupt(Children children)
    : previous_(g_interrupt.load()), previousChildren_(g_endNewChildren.load()) {
    if (children == kWithNewChildren) {
        KeepPresentChildren();
        g_endNewChildren = true;
    }
    g_interrupt = true;
    if (int sig = g_pendingSignal.exchange(0))
        Interrupt(sig);
}

ScopedSignalInterrupt::~ScopedSignalInterrupt() {
    g_interrupt = previous_;
    g_endNewChildren = previousChildren_;
}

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
