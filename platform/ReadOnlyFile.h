#pragma once
// A regular file opened for reading by several threads at once: every read names
// its own offset, so readers sharing one open file never disturb each other.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class ReadOnlyFile {
public:
    // Opens a real path (not a logical one); null when it is missing, unreadable or
    // not a regular file (a pipe or device would block the reader).
    static std::shared_ptr<ReadOnlyFile> Open(const std::string& nativePath, bool sequential = false);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Current size on disk.
    int64_t Size() const;
    // Last-write time in seconds since 1970-01-01 UTC.
    int64_t ModifiedTime() const;
    // Reads up to count bytes at offset; returns the bytes delivered (fewer at the end or on error).
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) const;

private:
    explicit ReadOnlyFile(int fd) : fd_(fd) {}
    int fd_;
};

// Identity of a file or folder on disk (device and inode), to notice a folder reached
// twice through links. False when it cannot be examined.
bool GetFileIdentity(const std::string& nativePath, uint64_t& device, uint64_t& inode);

} // namespace platform
