#pragma once
// The group file system: one read-only table of the program's data files, made of the
// loose files below the base folder and the members of every ".grp" archive directly
// in it. Files are named by their path relative to the base folder with backslashes
// ("sounds\click.ogg"), without regard to case; when a name exists more than once the
// copy with the later file time wins (equal times: the loose file, then the earlier
// archive). Every reader of data files opens them here.
//
// Safe to use from several threads (the audio thread reads sounds): the table is
// locked, reads are positioned, and one GroupFileHandle is used by one thread at a time.
#include "framework/files/SoundHeader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ReadOnlyFile;
}

namespace Zestra {

// One open file of the table.
struct GroupFileHandle {
    std::shared_ptr<platform::ReadOnlyFile> file; // shared by every handle of the entry
    uint32_t baseOffset = 0; // where the data starts in the file (archive members)
    uint32_t size = 0;
    uint32_t position = 0;   // 0 ... size, relative to the data
    int tableIndex = -1;
    uint64_t generation = 0; // the table the handle was opened from
    std::vector<uint8_t> memoryCopy; // the whole data after PreloadGroupFile
};

// The caller fills pattern ("screen\*.*") before the first call.
struct GroupFindData {
    std::string foundName;
    std::string pattern;
    int lastIndex = 0;
};

// Builds the table from the folder (a separator is appended when it has none; an empty
// folder means the current one), reading sound headers through "cache\sndlist.dat".
void InitGroupFileSystem(const std::string& folder);
// A folder whose files do not change while the process runs (a test program's generated
// data): the first InitGroupFileSystem on it scans it, later ones reuse that table. An
// empty folder forgets it.
void SetUnchangingDataFolder(const std::string& folder);
// The folder of the table in use when it is the one declared unchanging, else empty: what
// a reader makes of its files (parsed layouts, decoded pictures) may be kept under it.
std::string UnchangingFolderInUse();
void ReleaseGroupFileSystem();
// The folder given to InitGroupFileSystem, with its trailing separator.
std::string GetGroupBaseFolder();

// Index of the name in the table, -1 when absent or before initialisation.
int FindFileIndex(const std::string& name);

void CloseGroupFile(GroupFileHandle* handle);
struct GroupFileCloser {
    void operator()(GroupFileHandle* handle) const { CloseGroupFile(handle); }
};
// An open file of the table that closes itself.
using GroupFile = std::unique_ptr<GroupFileHandle, GroupFileCloser>;

// Null when the name is absent or its file cannot be opened.
GroupFile OpenGroupFile(const std::string& name);
// As OpenGroupFile; a path inside the base folder, or one that holds ":\", first loses
// as many characters as the base folder has.
GroupFile OpenGroupFileFromPath(const std::string& path);

// Whether the path lies inside the base (program) folder: it starts with the folder,
// letters compared without regard to case and '\' and '/' alike.
bool PathInsideProgramFolder(const std::string& path);

// Bytes delivered (fewer at the end of the file); 0 for a null handle.
int ReadGroupFile(GroupFileHandle* handle, void* buffer, int count);
// origin 0 from the start, 1 from the position, 2 from the end; the new position,
// clamped into the file. 0 for a null handle.
int SeekGroupFile(GroupFileHandle* handle, int offset, int origin);
uint32_t TellGroupFile(GroupFileHandle* handle);
uint32_t GetGroupFileSize(GroupFileHandle* handle);
// True for a null handle or one whose position is at the end of its file.
bool IsGroupFileEof(GroupFileHandle* handle);
// One text line of at most 511 bytes, its line end removed; the rest of a longer line
// is skipped. Empty at the end of the file.
std::string ReadGroupFileLine(GroupFileHandle* handle);
// Reads the whole data into the handle; later reads come from memory.
void PreloadGroupFile(GroupFileHandle* handle);

// The same on an owning handle.
inline int ReadGroupFile(const GroupFile& file, void* buffer, int count) { return ReadGroupFile(file.get(), buffer, count); }
inline int SeekGroupFile(const GroupFile& file, int offset, int origin) { return SeekGroupFile(file.get(), offset, origin); }
inline uint32_t TellGroupFile(const GroupFile& file) { return TellGroupFile(file.get()); }
inline uint32_t GetGroupFileSize(const GroupFile& file) { return GetGroupFileSize(file.get()); }
inline bool IsGroupFileEof(const GroupFile& file) { return IsGroupFileEof(file.get()); }
inline std::string ReadGroupFileLine(const GroupFile& file) { return ReadGroupFileLine(file.get()); }
inline void PreloadGroupFile(const GroupFile& file) { PreloadGroupFile(file.get()); }

// Enters (or refreshes) a loose file just written below the base folder, so it can be
// read back by name; returns its index, -1 for a name that leaves the base folder.
int RegisterNewFile(const std::string& name);

// The names of the sub-folders of the pattern's folder that match its wildcard, each
// once, in table order. No plain files.
bool FindFirstGroupFile(GroupFindData& data);
bool FindNextGroupFile(GroupFindData& data);

// The cached header of a ".wav" or ".ogg" entry; false when the name is absent.
bool GetGroupFileSoundHeader(const std::string& name, SoundHeader& header);

// What the last InitGroupFileSystem did, for diagnostics.
struct GroupFileSystemStats {
    int entries = 0;
    int archives = 0;
    int archivesSkipped = 0;   // not archives or damaged
    int soundHeadersRead = 0;  // sound files opened because the cache did not know them
    bool soundCacheWritten = false;
};
GroupFileSystemStats GetGroupFileSystemStats();

} // namespace Zestra
