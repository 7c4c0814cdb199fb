#include "platform/Files.h"

#include "platform/DebugOutput.h"
#include "platform/QuitSignals.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Folds the Latin letters of Windows-1252 to lower case.
unsigned char FoldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return c + 16;
    if (c == 0x9F)
        return 0xFF;
    return c;
}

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
    return ::lstat(native.c_str(), &st) == 0;
}

// Appends the logical components to a real root, matching each case-insensitively.
std::string ResolveComponents(std::string native, const std::vector<std::string>& parts, size_t first) {
    bool searching = true;
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string nativePart = Cp1252ToUtf8(part);
        std::string prefix = native;
        if (!native.empty() && native.back() != '/')
            native += '/';
        if (part.empty() || part == "." || part == "..") {
            native += nativePart;
            continue;
        }
        if (searching) {
            std::string exact = native + nativePart;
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
                    if (NamesEqualNoCase(FromNativeName(name), part))
                        candidates.push_back(name);
                }
                ::closedir(dir);
                if (!candidates.empty()) {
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
        native += nativePart;
    }
    return native;
}

bool IsReadMode(const char* mode) { return mode && mode[0] == 'r' && !std::strchr(mode, '+'); }

} // namespace

std::string ShownPath(const std::string& path) {
    std::string shown = path;
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

int OpenRegularFile(const std::string& nativePath, const std::string& shownName) {
    // Non-blocking, so a named pipe cannot stall us before the type check.
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        OutputWarning("File refused, not a regular file: " + ShownPath(shownName) + "\n");
        return -1;
    }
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

bool HasLogicalForm(const std::string& nativeName) { return Cp1252ToUtf8(FromNativeName(nativeName)) == nativeName; }

bool NamesEqualNoCase(const std::string& a, const std::string& b) {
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
        if (part == "..") {
            if (kept.empty())
                return false;
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    if (kept.empty())
        return false;
    std::string base = baseFolder.empty() ? "." : baseFolder;
    nativePath = ResolveComponents(base, kept, 0);
    return true;
}

FILE* OpenFile(const std::string& path, const char* mode) {
    if (!IsReadMode(mode))
        return std::fopen(ToNativePath(path).c_str(), mode);
    int fd = OpenRegularFile(ToNativePath(path), path);
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, mode);
    if (!f)
        ::close(fd);
    return f;
}

FileInfo GetFileInfo(const std::string& path) {
    FileInfo info;
    struct stat st;
    if (::stat(ToNativePath(path).c_str(), &st) != 0)
        return info;
    info.exists = true;
    info.isFolder = S_ISDIR(st.st_mode);
    info.size = st.st_size;
    info.modified = st.st_mtime;
    return info;
}

bool FileExists(const std::string& path) { return GetFileInfo(path).exists; }

std::vector<FolderEntry> ListFolder(const std::string& path) {
    std::vector<FolderEntry> entries;
    std::string native = path.empty() ? "." : ToNativePath(path);
    DIR* dir = ::opendir(native.c_str());
    if (!dir)
        return entries;
    while (dirent* ent = ::readdir(dir)) {
        std::string name = ent->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry entry;
        entry.nativeName = name;
        entry.name = FromNativeName(name);
        std::string full = native + "/" + name;
        struct stat st;
        entry.isLink = ::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        if (::stat(full.c_str(), &st) == 0) {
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

bool MakeFolder(const std::string& path) { return ::mkdir(ToNativePath(path).c_str(), 0755) == 0; }
bool RemoveFolder(const std::string& path) { return ::rmdir(ToNativePath(path).c_str()) == 0; }
bool RemoveFile(const std::string& path) { return ::unlink(ToNativePath(path).c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
    return std::rename(ToNativePath(from).c_str(), ToNativePath(to).c_str()) == 0;
}

bool RenameFileNoReplace(const std::string& from, const std::string& to) {
    const std::string source = ToNativePath(from), target = ToNativePath(to);
    // The lookup found an existing name of another case: that is the target, and it exists.
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0)
        return false;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a link fails when the target exists.
    if (::link(source.c_str(), target.c_str()) != 0)
        return false;
    ::unlink(source.c_str());
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& data, int64_t maxBytes) {
    data.clear();
    int fd = OpenRegularFile(ToNativePath(path), path);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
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
        if (int64_t(data.size()) + n > maxBytes) {
            OutputWarning("File refused, larger than " + std::to_string(maxBytes) + " bytes: " + ShownPath(path) + "\n");
            ok = false;
            break;
        }
        data.append(buf, size_t(n));
    }
    ::close(fd);
    if (!ok)
        std::string().swap(data);
    return ok;
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& path, bool binary) {
    Discard();
    static std::atomic<unsigned> counter{0};
    target_ = ToNativePath(path);
    temp_ = target_ + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    tempSlot_ = NoteTemporaryFile(temp_);
    file_ = std::fopen(temp_.c_str(), binary ? "wb" : "w");
    failed_ = file_ == nullptr;
    return file_ != nullptr;
}

bool AtomicFile::Write(const void* data, size_t size) {
    if (!file_ || failed_)
        return false;
    if (size && std::fwrite(data, 1, size, file_) != size)
        failed_ = true;
    return !failed_;
}

bool AtomicFile::Commit() {
    if (!file_)
        return false;
    bool ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
    if (ok)
        ok = ::fsync(::fileno(file_)) == 0 || errno == EINVAL;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (ok)
        ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok)
        ::unlink(temp_.c_str());
    ForgetTemporaryFile(tempSlot_);
    tempSlot_ = -1;
    temp_.clear();
    return ok;
}

void AtomicFile::Discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        ::unlink(temp_.c_str());
    }
    ForgetTemporaryFile(tempSlot_);
    tempSlot_ = -1;
    temp_.clear();
    failed_ = false;
}

bool WriteFileAtomically(const std::string& path, const std::string& data) {
    AtomicFile file;
    return file.Open(path) && file.Write(data) && file.Commit();
}

} // namespace platform
