/*
 * Wraps one descriptor in a shared object whose destructor closes it, so the file stays open until
 * the last holder lets go. Reads use pread, which leaves the descriptor's own position alone; size
 * and time are asked afresh at each call, with 0 on failure.
 */
#include "platform/ReadOnlyFile.h"

#include "platform/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::shared_ptr<ReadOnlyFile> ReadOnlyFile::Open(const std::string& nativePath, bool sequential) {
    int fd = OpenRegularFile(nativePath, nativePath);
    if (fd < 0)
        return nullptr;
    if (sequential)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::shared_ptr<ReadOnlyFile>(new ReadOnlyFile(fd));
}

ReadOnlyFile::~ReadOnlyFile() { ::close(fd_); }

int64_t ReadOnlyFile::Size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

int64_t ReadOnlyFile::ModifiedTime() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return 0;
    return st.st_mtime;
}

size_t ReadOnlyFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    size_t done = 0;
    char* out = static_cast<char*>(buffer);
    while (done < count) {
        // off_t is signed, so a larger offset would turn negative in the cast below.
        if (offset + done > uint64_t(INT64_MAX))
            break;
        ssize_t n = ::pread(fd_, out + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // End of file or a real error stops here and keeps the bytes already read.
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

bool GetFileIdentity(const std::string& nativePath, uint64_t& device, uint64_t& inode) {
    struct stat st;
    // stat follows links, so two paths to one folder give the same pair.
    if (::stat(nativePath.c_str(), &st) != 0)
        return false;
    device = uint64_t(st.st_dev);
    inode = uint64_t(st.st_ino);
    return true;
}

} // namespace platform
