/*
 * Keeps a program to one instance per runtime folder and lets a second one signal the first. The
 * holder keeps an flock on a file that also carries its process id and a note, and reads a named
 * pipe beside it. Another process, refused by Acquire, can call Notify to write to that pipe or
 * ReadHolder to see who holds the lock; the holder polls with TakeNotice.
 */
#include "platform/InstanceLock.h"

#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The product name as one file name.
std::string FileNameOf(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Unsigned, so that bytes from 0x80 up are not taken for control characters. "A/B" becomes
        // "A_B" and stays a single file name.
        unsigned char u = (unsigned char)c;
        out += (u < 0x20 || u == 0x7F || c == '/' || c == '\\') ? '_' : c;
    }
    return out;
}

std::string PathOf(const std::string& name, const char* suffix) {
    return ToNativePath(RuntimeFolder() + FileNameOf(name) + suffix);
}

} // namespace

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& name, const std::string& note) {
    Release();
    CreateFolderTree(RuntimeFolder());
    int fd = ::open(PathOf(name, "Mutex").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // no lock possible: behave as the only instance
    // Does not wait: a lock held elsewhere makes this fail at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    const std::string holder = std::to_string(long(::getpid())) + "\n" + note;
    // Emptied first, or the end of a longer earlier note would remain behind a shorter one.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, holder.data(), holder.size(), 0) != ssize_t(holder.size()))
        OutputDebugString("The single-instance lock does not name its holder: " + std::string(std::strerror(errno)) +
                          "\n");
    // A pipe left by a holder that crashed is replaced; only the process with the lock gets this
    // far. Without a pipe the lock still holds, but no notices arrive.
    noticePath_ = PathOf(name, "Notify");
    ::unlink(noticePath_.c_str());
    if (::mkfifo(noticePath_.c_str(), 0600) == 0)
        noticeFd_ = ::open(noticePath_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return true;
}

// The pipe goes before the lock: the other way round, a new holder could already have made its own
// pipe, and this would delete it. The lock file itself stays.
void InstanceLock::Release() {
    if (noticeFd_ >= 0) {
        ::close(noticeFd_);
        ::unlink(noticePath_.c_str());
        noticeFd_ = -1;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_); // closing drops the flock
        lockFd_ = -1;
    }
}

bool InstanceLock::TakeNotice() {
    if (noticeFd_ < 0)
        return false;
    char buf[64];
    bool any = false;
    ssize_t n;
    // Empties the pipe, so several notices since the last call count as one.
    while ((n = ::read(noticeFd_, buf, sizeof buf)) > 0)
        any = true;
    return any;
}

bool InstanceLock::Notify(const std::string& name) {
    // Opening a pipe for writing without blocking fails when nobody reads it, so false also means
    // that no holder is listening.
    int fd = ::open(PathOf(name, "Notify").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) && ::write(fd, "N", 1) == 1;
    ::close(fd);
    return ok;
}

InstanceLock::Holder InstanceLock::ReadHolder(const std::string& name) {
    Holder holder;
    int fd = ::open(PathOf(name, "Mutex").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return holder;
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    const std::string text(buf, size_t(n > 0 ? n : 0));
    size_t newline = text.find('\n');
    if (newline == std::string::npos)
        return holder;
    // Conversion stops at the newline: "123\nnote" gives process 123 and the note "note".
    holder.processId = std::strtol(text.c_str(), nullptr, 10);
    holder.note = text.substr(newline + 1);
    return holder;
}

} // namespace platform
