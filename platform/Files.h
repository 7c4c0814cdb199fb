#pragma once
// Files and folders. The system names files the Windows way: narrow Windows-1252
// text, '\' or '/' as separators, any letter case. The conversion to a real path
// (UTF-8, '/', each component matched case-insensitively on disk) happens here, once.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Real path of a logical one: separators become '/', each existing component is
// matched case-insensitively (an exact match wins); missing components stay as written.
std::string ToNativePath(const std::string& logicalPath);
// The logical (Windows-1252) form of a real path or file name read from the disk.
std::string FromNativeName(const std::string& nativeName);

// Resolves a relative logical name inside a base folder (a real path). False when the
// name is absolute, carries a drive letter or climbs out of the base with "..".
bool ResolveInFolder(const std::string& baseFolder, const std::string& logicalName, std::string& nativePath);

// A path as messages show it: '/' for every separator.
std::string ShownPath(const std::string& path);

// Case-insensitive equality of two names the way the file layer matches them.
bool NamesEqualNoCase(const std::string& a, const std::string& b);
// The form two names share exactly when NamesEqualNoCase holds (a key for lookups).
std::string FoldNameCase(const std::string& name);
// True when a name read from the disk has an exact logical (Windows-1252) form.
bool HasLogicalForm(const std::string& nativeName);

struct FileInfo {
    bool exists = false;
    bool isFolder = false;
    bool isRegular = false; // a plain file, neither folder, pipe, device nor socket
    bool isLink = false;    // GetEntryInfo only: the name itself is a symbolic link
    int64_t size = 0;
    int64_t modified = 0; // seconds since 1970-01-01 UTC
};

struct FolderEntry {
    std::string name;       // logical (Windows-1252) name
    std::string nativeName; // as on disk
    bool isFolder = false; // also through a symbolic link
    bool isLink = false;   // the entry itself is a symbolic link
    int64_t size = 0;
    int64_t modified = 0;
};

// Whether a symbolic link at the file's own name is followed or refused.
enum class Links { Follow, Refuse };

// Opens a real path read-only when it is a regular file: a descriptor, or -1 (a refused
// type is reported on the debug output as shownName).
int OpenRegularFile(const std::string& nativePath, const std::string& shownName, Links links = Links::Follow);

// All take logical paths. Opening for reading ("r", "rb", "rt") takes regular files only:
// a pipe or device would block the reader or never end.
FILE* OpenFile(const std::string& path, const char* mode);
FileInfo GetFileInfo(const std::string& path);
// The name itself: a symbolic link is reported as one, not followed.
FileInfo GetEntryInfo(const std::string& path);
bool FileExists(const std::string& path);
// Entries of a folder except "." and "..", sorted by native name; empty when unreadable.
std::vector<FolderEntry> ListFolder(const std::string& path);
bool MakeFolder(const std::string& path);
bool RemoveFolder(const std::string& path);
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Renames only when nothing of the target's name exists (matched as ToNativePath
// matches names, so also not in another letter case); false leaves both as they were.
bool RenameFileNoReplace(const std::string& from, const std::string& to);
// Reads a regular file of at most maxBytes; a file refused for its type or size is
// reported on the debug output with its name.
constexpr int64_t kMaxWholeFileBytes = int64_t(256) << 20;
bool ReadWholeFile(const std::string& path, std::string& data, int64_t maxBytes = kMaxWholeFileBytes,
                   Links links = Links::Follow);

// A file written under a temporary name in the target's folder and renamed over the
// target only by a successful Commit; dropped otherwise, leaving the old file as it was,
// also when a signal interrupts the process meanwhile. The temporary file,
// "<target>.tmp<pid>_<16 random hex digits>", is always a new regular file of this
// process: nothing planted at its name beforehand (a link above all) is ever opened.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(const std::string& path, bool binary = true);
    FILE* Get() const { return file_; }
    bool Write(const void* data, size_t size);
    bool Write(const std::string& data) { return Write(data.data(), data.size()); }
    // Flushes, checks every write, syncs and renames. False leaves the target untouched.
    bool Commit();
    void Discard();

private:
    FILE* file_ = nullptr;
    std::string target_;
    std::string temp_;
    int tempSlot_ = -1; // removed by an interrupting signal while it is noted
    bool failed_ = false;
};

// Writes a whole file through AtomicFile.
bool WriteFileAtomically(const std::string& path, const std::string& data);
// Removes from the folder the temporary files of AtomicFile that processes no longer
// running left behind (killed while writing): regular files of exactly that name pattern,
// nothing else. The number removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

} // namespace platform
