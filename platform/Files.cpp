/*
 * Turns logical Windows-1252 paths into real ones and runs the file operations on the result.
 * ToNativePath splits a path and has ResolveComponents match it against the disk; names read back
 * return through FromNativeName. Read-only opens pass through OpenRegularFile, which checks the
 * type on the descriptor it hands out. Replacing a file safely goes through AtomicFile in the
 * order Open, Write, Commit, with the temporary name noted for signal cleanup meanwhile.
 * RemoveStaleTemporaryFiles later recognises such names by parsing what TemporaryName builds, so
 * the two must change together.
 */
#include "platform/Files.h"

#include "platform/DebugOutput.h"
#include "platform/QuitSignals.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Folds the Latin letters of Windows-1252 to lower case.
unsigned char FoldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    // Capitals here sit 32 below their small letters: 0xC9 (É) gives 0xE9 (é). 0xD7 is the
    // multiplication sign, and adding 32 would make it equal to the division sign 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    // Š, Œ and Ž lie only 16 below their small forms, for example 0x8A to 0x9A.
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return c + 16;
    // Ÿ fits neither offset; its small form is the last code of the table.
    if (c == 0x9F)
        return 0xFF;
    return c;
}

// Empty components are kept: "/a//b" gives "", "a", "", "b". The leading empty one is how
// ToNativePath recognises an absolute path, and a trailing one preserves a final separator.
std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

bool NativeExists(const std::string& native) {
    struct stat st;
    // lstat lets a link count as existing even when its target is gone.
    return ::lstat(native.c_str(), &st) == 0;
}

// Appends the logical components to a real root, matching each case-insensitively.
std::string ResolveComponents(std::string native, const std::vector<std::string>& parts, size_t first) {
    // Cleared at the first component not found, which saves scanning folders for the remaining
    // ones.
    bool searching = true;
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string nativePart = Cp1252ToUtf8(part);
        // The folder to scan, taken before the separator is added; empty stands for the current
        // folder.
        std::string prefix = native;
        if (!native.empty() && native.back() != '/')
            native += '/';
        // These are copied without a search. An empty part adds nothing after the '/', so "a//b"
        // comes out as "a/b".
        if (part.empty() || part == "." || part == "..") {
            native += nativePart;
            continue;
        }
        if (searching) {
            std::string exact = native + nativePart;
            // Trying the exact spelling first avoids a folder scan and decides between names that
            // differ only in case.
            if (NativeExists(exact)) {
                native = exact;
                continue;
            }
            std::string folder = prefix.empty() ? "." : prefix;
            std::string match;
            if (DIR* dir = ::opendir(folder.c_str())) {
                std::vector<std::string> candidates;
                while (dirent* ent = ::readdir(dir)) {
                    std::string name = ent->d_name;
                    // Compared in the Windows-1252 form, because FoldCase works on single bytes.
                    if (NamesEqualNoCase(FromNativeName(name), part))
                        candidates.push_back(name);
                }
                ::closedir(dir);
                if (!candidates.empty()) {
                    // readdir promises no order, so sorting makes the choice repeatable: with
                    // "README" and "Readme" on disk, "readme" resolves to "README".
                    std::sort(candidates.begin(), candidates.end());
                    match = candidates.front();
                }
            }
            if (!match.empty()) {
                native += match;
                continue;
            }
            searching = false; // the rest cannot exist either
        }
        // A component without a match keeps its given spelling, so the path can serve to create
        // it.
        native += nativePart;
    }
    return native;
}

// "r+" also writes, so it does not count as reading.
bool IsReadMode(const char* mode) { return mode && mode[0] == 'r' && !std::strchr(mode, '+'); }

FileInfo InfoOf(const struct stat& st) {
    FileInfo info;
    info.exists = true;
    info.isFolder = S_ISDIR(st.st_mode);
    info.isRegular = S_ISREG(st.st_mode);
    info.isLink = S_ISLNK(st.st_mode);
    info.size = st.st_size;
    info.modified = st.st_mtime;
    return info;
}

// Temporary names: "<target>.tmp<pid>_" followed by this many hex digits from the
// system's random source, so that nobody can plant anything at the next one.
constexpr size_t kTempRandomDigits = 16;
const char kTempMark[] = ".tmp";

std::string TemporaryName(const std::string& target) {
    uint64_t bits = 0;
    // GRND_NONBLOCK makes the call fail rather than wait for the entropy pool.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != ssize_t(sizeof bits)) {
        // No entropy yet (early boot): the exclusive creation still refuses a planted name.
        static std::atomic<uint64_t> counter{0};
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // The counter separates names drawn at the same clock reading; multiplying by an odd
        // constant spreads it over all 64 bits without two counts colliding.
        bits = (uint64_t(now.tv_sec) << 32) ^ uint64_t(now.tv_nsec) ^ (++counter * 0x9E3779B97F4A7C15ull);
    }
    char digits[kTempRandomDigits + 1];
    // Zero padding gives exactly 16 lower-case digits, the length and alphabet TemporaryNameOwner
    // insists on.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(bits));
    return target + kTempMark + std::to_string(::getpid()) + "_" + digits;
}

// The writer's process id of a temporary name, or 0 when the name is not one.
pid_t TemporaryNameOwner(const std::string& name) {
    // The last mark counts, since the target's own name may contain ".tmp". A mark at position 0
    // leaves no target name and is rejected.
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    size_t i = mark + std::strlen(kTempMark);
    uint64_t pid = 0;
    const size_t digitsStart = i;
    // Ten digits at most keep the sum far from overflow; an eleventh digit then fails the test for
    // '_'.
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digitsStart < 10; ++i)
        pid = pid * 10 + uint64_t(name[i] - '0');
    // 0 is the answer for "not one", so it cannot pass as an owner, and the upper bound keeps the
    // value within a signed 32-bit id.
    if (i == digitsStart || i >= name.size() || name[i] != '_' || pid == 0 || pid > 0x7FFFFFFF)
        return 0;
    const std::string random = name.substr(i + 1);
    if (random.size() != kTempRandomDigits ||
        random.find_first_not_of("0123456789abcdef") != std::string::npos)
        return 0;
    // "save.dat.tmp123_0123456789abcdef" arrives here with 123.
    return pid_t(pid);
}

} // namespace

std::string ShownPath(const std::string& path) {
    std::string shown = path;
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

int OpenRegularFile(const std::string& nativePath, const std::string& shownName, Links links) {
    // Non-blocking, so a named pipe cannot stall us before the type check.
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        // With O_NOFOLLOW a link as the last component fails with ELOOP. Links among the folders
        // before it are still followed.
        if (errno == ELOOP && links == Links::Refuse)
            OutputDebugString("File refused, a symbolic link: " + ShownPath(shownName) + "\n");
        return -1;
    }
    struct stat st;
    // The type is read from the open descriptor, not the name, so it describes the very file the
    // caller will read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        OutputWarning("File refused, not a regular file: " + ShownPath(shownName) + "\n");
        return -1;
    }
    // O_NONBLOCK served only the opening; the caller gets an ordinary blocking descriptor, which
    // it must close.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string FoldNameCase(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        c = char(FoldCase((unsigned char)c));
    return key;
}

// Converts there and back: a name with characters Windows-1252 lacks does not return unchanged, so
// its logical form could not find it again.
bool HasLogicalForm(const std::string& nativeName) { return Cp1252ToUtf8(FromNativeName(nativeName)) == nativeName; }

bool NamesEqualNoCase(const std::string& a, const std::string& b) {
    // Folding replaces one byte by one byte, so names of different length cannot match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase((unsigned char)a[i]) != FoldCase((unsigned char)b[i]))
            return false;
    return true;
}

std::string FromNativeName(const std::string& nativeName) { return Utf8ToCp1252(nativeName); }

std::string ToNativePath(const std::string& logicalPath) {
    if (logicalPath.empty())
        return logicalPath;
    std::vector<std::string> parts = SplitComponents(logicalPath);
    // "/x" splits into "" and "x". The root is passed as the starting point and the empty first
    // part skipped.
    if (parts.size() > 1 && parts[0].empty()) // absolute
        return ResolveComponents("/", parts, 1);
    return ResolveComponents("", parts, 0);
}

bool ResolveInFolder(const std::string& baseFolder, const std::string& logicalName, std::string& nativePath) {
    nativePath.clear();
    if (logicalName.empty() || logicalName[0] == '/' || logicalName[0] == '\\')
        return false;
    if (logicalName.size() > 1 && logicalName[1] == ':')
        return false;
    std::vector<std::string> parts = SplitComponents(logicalName);
    std::vector<std::string> kept;
    for (const std::string& part : parts) {
        if (part.empty() || part == ".")
            continue;
        // ".." is settled on the text, before the disk is consulted: "a/../b" leaves "b", while
        // "a/../../b" fails at the second ".." because nothing is left to remove.
        if (part == "..") {
            if (kept.empty())
                return false;
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    // Names such as "." or "a/.." mean the base folder itself and are refused.
    if (kept.empty())
        return false;
    std::string base = baseFolder.empty() ? "." : baseFolder;
    nativePath = ResolveComponents(base, kept, 0);
    return true;
}

FILE* OpenFile(const std::string& path, const char* mode) {
    // Writing modes go straight to fopen, yet still through the lookup, so writing "Save.dat"
    // reaches an existing "save.dat".
    if (!IsReadMode(mode))
        return std::fopen(ToNativePath(path).c_str(), mode);
    int fd = OpenRegularFile(ToNativePath(path), path);
    if (fd < 0)
        return nullptr;
    // fdopen takes over the descriptor only on success; after a failure it still has to be closed
    // here.
    FILE* f = ::fdopen(fd, mode);
    if (!f)
        ::close(fd);
    return f;
}

FileInfo GetFileInfo(const std::string& path) {
    struct stat st;
    // stat follows links, so a link whose target is missing reports as not existing.
    if (::stat(ToNativePath(path).c_str(), &st) != 0)
        return FileInfo();
    return InfoOf(st);
}

FileInfo GetEntryInfo(const std::string& path) {
    struct stat st;
    if (::lstat(ToNativePath(path).c_str(), &st) != 0)
        return FileInfo();
    return InfoOf(st);
}

// True for folders too, not just for plain files.
bool FileExists(const std::string& path) { return GetFileInfo(path).exists; }

std::vector<FolderEntry> ListFolder(const std::string& path) {
    std::vector<FolderEntry> entries;
    std::string native = path.empty() ? "." : ToNativePath(path);
    DIR* dir = ::opendir(native.c_str());
    if (!dir)
        return entries;
    // Each entry is looked at relative to the folder, and once unless it is a link.
    const int folder = ::dirfd(dir);
    while (dirent* ent = ::readdir(dir)) {
        std::string name = ent->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry entry;
        entry.nativeName = name;
        entry.name = FromNativeName(name);
        struct stat st;
        bool known = false; // st holds the entry's own details
        // The type from readdir spares most entries a second look; some file systems report
        // DT_UNKNOWN, which has to be asked for.
        if (ent->d_type == DT_UNKNOWN || ent->d_type == DT_LNK) {
            known = ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            entry.isLink = known && S_ISLNK(st.st_mode);
            known = known && !entry.isLink; // a link's details are its target's
        }
        // For a link this call follows it to the target. If that fails, the entry is still listed,
        // with zero size and time.
        if (known || ::fstatat(folder, name.c_str(), &st, 0) == 0) {
            entry.isFolder = S_ISDIR(st.st_mode);
            entry.size = st.st_size;
            entry.modified = st.st_mtime;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.nativeName < b.nativeName; });
    return entries;
}

// Creates one level only: the parent must exist, and an existing folder gives false.
bool MakeFolder(const std::string& path) { return ::mkdir(ToNativePath(path).c_str(), 0755) == 0; }
bool RemoveFolder(const std::string& path) { return ::rmdir(ToNativePath(path).c_str()) == 0; }
bool RemoveFile(const std::string& path) { return ::unlink(ToNativePath(path).c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
    // An existing target is replaced.
    return std::rename(ToNativePath(from).c_str(), ToNativePath(to).c_str()) == 0;
}

bool RenameFileNoReplace(const std::string& from, const std::string& to) {
    const std::string source = ToNativePath(from), target = ToNativePath(to);
    // The lookup found an existing name of another case: that is the target, and it exists.
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0)
        return false;
    // The flag makes the kernel refuse a target that appeared after the lstat above.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors suggest the flag or the call is unsupported; others, such as EEXIST,
    // are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a link fails when the target exists.
    if (::link(source.c_str(), target.c_str()) != 0)
        return false;
    ::unlink(source.c_str());
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& data, int64_t maxBytes, Links links) {
    data.clear();
    int fd = OpenRegularFile(ToNativePath(path), path, links);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    // Reserving only within the limit keeps an oversized file from causing a huge allocation; the
    // loop below refuses it.
    if (ok && st.st_size <= maxBytes)
        data.reserve(size_t(st.st_size));
    // The size is checked while reading too: the file may grow meanwhile.
    char buf[65536];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        // Tested before appending, so data stays within the limit: with maxBytes 10 and 8 bytes
        // held, 2 more pass and 3 are refused.
        if (int64_t(data.size()) + n > maxBytes) {
            OutputWarning("File refused, larger than " + std::to_string(maxBytes) + " bytes: " + ShownPath(path) + "\n");
            ok = false;
            break;
        }
        data.append(buf, size_t(n));
    }
    ::close(fd);
    // Swapping releases the memory as well, and a failed read leaves no partial content.
    if (!ok)
        std::string().swap(data);
    return ok;
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& path, bool binary) {
    // Reopening drops an earlier write that was not committed.
    Discard();
    target_ = ToNativePath(path);
    // Created anew, never opened: a name that exists (a planted link above all) is
    // refused and another one drawn.
    const int kAttempts = 8;
    int fd = -1;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
        temp_ = TemporaryName(target_);
        // Noted before the file is created, so a signal arriving right after creation already
        // finds the name.
        tempSlot_ = NoteTemporaryFile(temp_);
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Saved at once, because the next call may change errno.
            const int error = errno;
            ForgetTemporaryFile(tempSlot_);
            tempSlot_ = -1;
            // Only a taken name is worth another draw; a missing folder, say, would fail the same
            // way again.
            if (error != EEXIST)
                break;
        }
    }
    if (fd >= 0) {
        file_ = ::fdopen(fd, binary ? "wb" : "w");
        if (!file_) {
            ::close(fd);
            ::unlink(temp_.c_str());
        }
    }
    if (!file_) {
        ForgetTemporaryFile(tempSlot_);
        tempSlot_ = -1;
        temp_.clear();
    }
    failed_ = file_ == nullptr;
    return file_ != nullptr;
}

bool AtomicFile::Write(const void* data, size_t size) {
    // A failure sticks: after one short write later ones are refused, and Commit will not rename.
    if (!file_ || failed_)
        return false;
    if (size && std::fwrite(data, 1, size, file_) != size)
        failed_ = true;
    return !failed_;
}

bool AtomicFile::Commit() {
    if (!file_)
        return false;
    // ferror also catches failed writes made directly through Get(), which do not set failed_.
    bool ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
    // Synced before the rename, so the new name does not reach the disk ahead of its contents.
    // EINVAL means the file does not support syncing and is accepted.
    if (ok)
        ok = ::fsync(::fileno(file_)) == 0 || errno == EINVAL;
    // fclose stands first so that it runs even when ok is already false. It can itself report a
    // late write error.
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (ok)
        ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok)
        ::unlink(temp_.c_str());
    // Released only after the rename or removal; until then a signal can still clean up.
    ForgetTemporaryFile(tempSlot_);
    tempSlot_ = -1;
    temp_.clear();
    return ok;
}

void AtomicFile::Discard() {
    // After a Commit file_ is null, so the destructor's call removes nothing.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        ::unlink(temp_.c_str());
    }
    // Also reached with slot -1, when nothing is noted.
    ForgetTemporaryFile(tempSlot_);
    tempSlot_ = -1;
    temp_.clear();
    failed_ = false;
}

bool WriteFileAtomically(const std::string& path, const std::string& data) {
    AtomicFile file;
    // Stops at the first failure; the destructor then drops whatever was begun.
    return file.Open(path) && file.Write(data) && file.Commit();
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
    const std::string native = folder.empty() ? "." : ToNativePath(folder);
    DIR* dir = ::opendir(native.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (dirent* ent = ::readdir(dir)) {
        const std::string name = ent->d_name;
        // Signal 0 in the test below delivers nothing and only asks whether the process exists.
        // EPERM means it runs under another user, so only ESRCH lets the file go. An id since
        // reused by another process also keeps it.
        const pid_t owner = TemporaryNameOwner(name);
        // A writer still running (this process, another instance or a tool) keeps its file.
        if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        const std::string full = native + (native.back() == '/' ? "" : "/") + name;
        struct stat st;
        // lstat keeps a link or folder that merely carries such a name from being removed.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0) {
            OutputDebugString("Removed an unfinished write: " + ShownPath(FromNativeName(full)) + "\n");
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace platform
