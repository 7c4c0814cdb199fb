/*
 * Builds one name table from two sources, archive members and loose files, and serves lookups,
 * opens, reads and sub-folder searches from it. A start collects records from both scans, sorts
 * them, keeps one per name, fills in sound headers and then swaps the result into the shared state
 * under its lock. An open turns a name into a table index and gives out a handle with its own
 * position and a shared reference to the open file, so reading needs no lock. A generation number
 * ties handles to the table they came from, which lets the table be replaced or released while
 * handles are still open. Files written later are appended behind the sorted part.
 */
#include "framework/files/GroupFileSystem.h"

#include "framework/MissingData.h"
#include "framework/Utilities.h"
#include "framework/files/FileNames.h"
#include "framework/files/FileTime.h"
#include "framework/files/GroupArchive.h"
#include "framework/files/SoundListCache.h"
#include "framework/files/TextLine.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/ReadOnlyFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

namespace Zestra {

namespace {

struct FileTableEntry {
    std::string name;     // relative, upper-cased, backslashes
    std::string realPath; // the loose file, or the archive that holds the member
    uint32_t dataOffset = 0;
    uint32_t size = 0;
    std::shared_ptr<platform::ReadOnlyFile> file; // open while a handle of the entry is
    // Handles counted against file. When the count falls to 0 the entry drops its reference, so
    // file is set just while the count is above 0.
    int openCount = 0;
    int64_t time = 0; // seconds since 1601
    // Filled for names with a sound extension; other entries keep the default header.
    SoundHeader soundHeader;
    int archiveIndex = 0; // 0 loose, k the k-th archive
};

struct State {
    // Guards the table and the archives' files; taken after the display and sound-engine
    // locks, before the missing-data and debug-output locks.
    std::mutex lock;
    std::string baseFolder; // as given, with its trailing separator
    std::string baseNative;
    // Position k - 1 holds the archive that entries call archiveIndex k.
    std::vector<std::string> archivePaths;
    std::vector<FileTableEntry> entries;
    // Entries below this index are sorted by name and found by binary search. Those from it on
    // were added by RegisterNewFile in order of arrival and need a linear search.
    size_t sortedCount = 0;
    bool initialised = false;
    bool unchanging = false; // made of the folder declared unchanging
    // Raised when the table is replaced or released, not when a file is registered, since
    // registering leaves existing indices valid.
    uint64_t generation = 0;
    GroupFileSystemStats stats;
};

State& TheState() {
    static State state;
    return state;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The search is case-sensitive, so the name must already be upper-cased, as table names are.
bool HasSoundExtension(const std::string& upperName) {
    return upperName.find(".WAV") != std::string::npos || upperName.find(".OGG") != std::string::npos;
}

bool IsOggName(const std::string& upperName) {
    return upperName.size() >= 4 && upperName.compare(upperName.size() - 4, 4, ".OGG") == 0;
}

bool EndsWithNoCase(const std::string& text, const char* tail) {
    size_t n = std::strlen(tail);
    return text.size() >= n && CompareNoCase(text.c_str() + text.size() - n, tail) == 0;
}

// Native paths use '/', whatever separator the logical name has. An empty folder adds none, so the
// name stays relative.
std::string JoinNative(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// ---- start-up scan ----

void ScanGroupArchives(State& s, std::vector<FileTableEntry>& records) {
    for (const platform::FolderEntry& e : platform::ListFolder(s.baseFolder)) {
        if (e.isFolder || !EndsWithNoCase(e.name, ".grp"))
            continue;
        std::string path = JoinNative(s.baseNative, e.nativeName);
        // Entered before the open is tried, so an archive that fails to open or parse still uses
        // up its number. If the second of three is skipped, the members of the third still carry
        // index 3.
        s.archivePaths.push_back(path);
        int index = int(s.archivePaths.size());
        ++s.stats.archives;
        std::shared_ptr<platform::ReadOnlyFile> file = platform::ReadOnlyFile::Open(path);
        if (!file)
            continue;
        std::vector<GroupArchiveMember> members;
        std::string error;
        if (!ReadGroupDirectory(*file, members, error)) {
            ++s.stats.archivesSkipped;
            WarningPrintf("Group archive %s skipped: %s\n", platform::ShownPath(e.name).c_str(), error.c_str());
            continue;
        }
        for (GroupArchiveMember& m : members) {
            FileTableEntry entry;
            entry.name = StringToUpper(m.name);
            entry.realPath = path;
            entry.dataOffset = m.offset;
            entry.size = m.size;
            // The archive holds just the low 32 bits of the time. It is widened here because the
            // sort compares it with the 64-bit times of loose files.
            entry.time = WidenFileSeconds(m.time);
            entry.archiveIndex = index;
            records.push_back(std::move(entry));
        }
    }
}

struct FolderId {
    uint64_t device, inode;
    bool operator<(const FolderId& o) const { return device != o.device ? device < o.device : inode < o.inode; }
};

// Walks the folder tree depth first with three parallel paths: folder for listing, native for
// opening and prefix for the table name. From base "data/", the file sounds/click.ogg is listed
// under "data/sounds\" and entered as "SOUNDS\CLICK.OGG".
void ScanLooseFiles(const std::string& folder, const std::string& native, const std::string& prefix,
                    std::set<FolderId>& visited, std::vector<FileTableEntry>& records) {
    FolderId id;
    // The insert fails for a folder already seen, which ends the recursion when links form a loop.
    // The id is filled by the first call, so the order of the two tests matters.
    if (!platform::GetFileIdentity(native.empty() ? "." : native, id.device, id.inode) || !visited.insert(id).second)
        return; // unreadable, or reached again through a link
    for (const platform::FolderEntry& e : platform::ListFolder(folder)) {
        // Our names use the backslash as separator; a name holding one cannot be named.
        if (e.name.find('\\') != std::string::npos)
            continue;
        for (unsigned char c : e.name) {
            if (c >= 0x80) {
                platform::MessageBox("Error",
                                     StrFormat("Incorrect filename <%s%s>! Please, remove this file, it contains "
                                               "non-english symbols and may cause the problems",
                                               folder.c_str(), e.name.c_str()),
                                     platform::MB_OK);
                // Leaves just the loop over the name's bytes: one message per name, and the file
                // is still entered below.
                break;
            }
        }
        std::string nativePath = JoinNative(native, e.nativeName);
        if (e.isFolder) {
            // Folders whose name starts with a dot are not entered; files with such names are.
            if (e.name[0] != '.')
                ScanLooseFiles(folder + e.name + "\\", nativePath + "/", prefix + e.name + "\\", visited, records);
            continue;
        }
        FileTableEntry entry;
        entry.name = StringToUpper(prefix + e.name);
        entry.realPath = nativePath;
        entry.size = uint32_t(uint64_t(e.size));
        entry.time = FileSecondsFromUnix(e.modified);
        records.push_back(std::move(entry));
    }
}

void ResolveSoundHeader(State& s, SoundListCache& cache, FileTableEntry& entry) {
    // The cache is asked with the 32-bit form of the time, and the same value is stored with a new
    // header below, so that both sides compare alike.
    uint32_t time = NarrowFileSeconds(entry.time);
    if (cache.Find(entry.name, time, entry.soundHeader))
        return;
    entry.soundHeader = SoundHeader();
    // For an archive member realPath is the archive, so the offset and size mark out the sound's
    // bytes within it. If the open fails, the default header set above stays.
    if (std::shared_ptr<platform::ReadOnlyFile> file = platform::ReadOnlyFile::Open(entry.realPath))
        entry.soundHeader = ReadSoundHeader(*file, entry.dataOffset, entry.size, IsOggName(entry.name));
    ++s.stats.soundHeadersRead;
    cache.Add(entry.name, entry.soundHeader, time);
}

// ---- look-ups (lock held) ----

int FindLocked(const State& s, const std::string& name) {
    if (!s.initialised && s.entries.empty())
        return -1;
    std::string key = StringToUpper(name);
    auto begin = s.entries.begin(), sortedEnd = begin + ptrdiff_t(s.sortedCount);
    auto it = std::lower_bound(begin, sortedEnd, key,
                               [](const FileTableEntry& e, const std::string& k) { return e.name < k; });
    if (it != sortedEnd && it->name == key)
        return int(it - begin);
    // Registered files lie outside the sorted range, so the binary search cannot see them.
    for (size_t i = s.sortedCount; i < s.entries.size(); ++i)
        if (s.entries[i].name == key)
            return int(i);
    return -1;
}

// Sub-folders have no entries of their own; their names are taken from the paths of the files
// below them. The search keeps its place in data, not in the table, so separate searches do not
// disturb each other.
bool FindSubFolder(GroupFindData& data, bool first) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    // The pattern is split after its last backslash: "screen\*.*" gives the prefix "screen\" and
    // the wildcard "*.*". Without a backslash the search is at the top level.
    size_t cut = data.pattern.rfind('\\');
    std::string prefix = cut == std::string::npos ? std::string() : data.pattern.substr(0, cut + 1);
    std::string wildcard = cut == std::string::npos ? data.pattern : data.pattern.substr(cut + 1);
    std::string lowerPrefix = prefix;
    for (char& c : lowerPrefix)
        c = char(std::tolower((unsigned char)c));

    // A following call resumes just behind the entry that gave the last name.
    size_t start = (first || data.lastIndex < 0) ? 0 : size_t(data.lastIndex) + 1;
    for (size_t i = start; i < s.entries.size(); ++i) {
        const std::string& name = s.entries[i].name;
        if (name.size() <= prefix.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < prefix.size() && same; ++k)
            same = char(std::tolower((unsigned char)name[k])) == lowerPrefix[k];
        if (!same)
            continue;
        // A further backslash after the prefix means the entry lies in a sub-folder. With prefix
        // "screen\", "SCREEN\MENU\A.TXT" gives "MENU", while "SCREEN\A.TXT" is a plain file and is
        // passed over.
        size_t slash = name.find('\\', prefix.size());
        if (slash == std::string::npos)
            continue;
        std::string segment = name.substr(prefix.size(), slash - prefix.size());
        // In the sorted part the files of one sub-folder are neighbours, so comparing with the
        // last name found is enough to pass over the rest of that folder.
        if (!first && CompareNoCase(segment.c_str(), data.foundName.c_str()) == 0)
            continue;
        if (WildcardMatch(wildcard.c_str(), segment.c_str())) {
            data.foundName = segment;
            data.lastIndex = int(i);
            return true;
        }
    }
    // A failed first call empties the name. A failed later call keeps the last name but moves the
    // index past the end of the table, so that repeating the call does not start over.
    if (first)
        data.foundName.clear();
    else
        data.lastIndex = int(s.entries.size()) + 1;
    return false;
}

// The folder as given and as a native path, each with its trailing separator.
void SetBaseFolder(const std::string& folder, State& s) {
    // The separator is appended here because table names and the cache path are joined to the base
    // directly, and because path tests count the base's characters.
    s.baseFolder = folder.empty() ? std::string("./") : folder;
    if (!IsSeparator(s.baseFolder.back()))
        s.baseFolder += '/';
    s.baseNative = platform::ToNativePath(s.baseFolder);
    if (s.baseNative.empty() || s.baseNative.back() != '/')
        s.baseNative += '/';
}

// The table made of a folder that does not change while the process runs, kept for the
// next start on it.
struct KeptScan {
    std::mutex lock;
    std::string folder;  // as given to SetUnchangingDataFolder
    bool made = false;
    std::vector<std::string> archivePaths;
    std::vector<FileTableEntry> entries; // closed
    GroupFileSystemStats stats;
};

KeptScan& TheKeptScan() {
    static KeptScan kept;
    return kept;
}

} // namespace

// Naming the same folder again keeps its scan; another name drops it. The table in use is not
// touched, nor is its unchanging mark.
void SetUnchangingDataFolder(const std::string& folder) {
    KeptScan& kept = TheKeptScan();
    std::lock_guard<std::mutex> guard(kept.lock);
    if (kept.folder == folder)
        return;
    kept.folder = folder;
    kept.made = false;
    kept.archivePaths.clear();
    kept.entries.clear();
}

namespace {

// The kept table in place of a scan, when the folder is the unchanging one and it was
// scanned before.
bool TakeKeptScan(const std::string& folder, State& s) {
    // Returns false with s untouched when there is nothing to reuse, and the caller then scans.
    KeptScan& kept = TheKeptScan();
    // Copy out first: the table's lock is never taken while the kept scan's is held, as
    // the initialisation below keeps the scan with the table locked.
    std::vector<std::string> archivePaths;
    std::vector<FileTableEntry> entries;
    GroupFileSystemStats stats;
    {
        std::lock_guard<std::mutex> guard(kept.lock);
        if (!kept.made || kept.folder.empty() || folder != kept.folder)
            return false;
        archivePaths = kept.archivePaths;
        entries = kept.entries;
        stats = kept.stats;
    }
    const int archives = int(archivePaths.size());
    std::string shown;
    {
        std::lock_guard<std::mutex> tableGuard(s.lock);
        SetBaseFolder(folder, s);
        shown = s.baseNative; // a start on another folder may replace it once the lock is let go
        s.archivePaths = std::move(archivePaths);
        s.entries = std::move(entries);
        // The kept entries were copied straight after a scan, before a file could be registered,
        // so the whole table is sorted.
        s.sortedCount = s.entries.size();
        s.stats = stats;
        s.initialised = true;
        s.unchanging = true;
        ++s.generation;
    }
    DebugPrintf("Data: %d files (%d archives) in %s\n", stats.entries, archives, shown.c_str());
    return true;
}

// Must be called with s.lock held, as it reads the table and sets its unchanging mark. The kept
// scan's lock is taken inside it, which fixes the order: table first, then kept scan.
void KeepScan(const std::string& folder, State& s) {
    KeptScan& kept = TheKeptScan();
    std::lock_guard<std::mutex> guard(kept.lock);
    if (kept.folder.empty() || folder != kept.folder)
        return;
    s.unchanging = true;
    kept.archivePaths = s.archivePaths;
    kept.entries = s.entries;
    // The kept copy must hold no open file and no count, since the table made from it starts
    // without handles.
    for (FileTableEntry& entry : kept.entries) {
        entry.file.reset();
        entry.openCount = 0;
    }
    kept.stats = s.stats;
    kept.made = true;
}

} // namespace

void InitGroupFileSystem(const std::string& folder) {
    State& s = TheState();
    if (TakeKeptScan(folder, s))
        return;
    // Build the new table apart, then swap it in.
    State fresh;
    SetBaseFolder(folder, fresh);

    std::vector<FileTableEntry> records;
    ScanGroupArchives(fresh, records);
    std::set<FolderId> visited;
    ScanLooseFiles(fresh.baseFolder, fresh.baseNative, std::string(), visited, records);

    // By name in byte order; of equal names the later time first, then the loose file,
    // then the earlier archive, so the survivor below never depends on chance. The
    // records stay in place while their order is found, then move once.
    std::vector<uint32_t> order(records.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&records](uint32_t ia, uint32_t ib) {
        const FileTableEntry& a = records[ia];
        const FileTableEntry& b = records[ib];
        // Say one name exists loose with time 100 and in archives 1 and 2 with time 200. The order
        // becomes archive 1, archive 2, loose, and the copy in archive 1 survives.
        if (int c = a.name.compare(b.name))
            return c < 0;
        if (a.time != b.time)
            return a.time > b.time;
        return a.archiveIndex < b.archiveIndex;
    });
    const bool listed = platform::VerboseOutput();
    std::vector<FileTableEntry> sorted;
    sorted.reserve(records.size());
    for (uint32_t i : order) {
        if (listed)
            DebugDetailPrintf(". %s\n", platform::ShownPath(records[i].name).c_str());
        // Equal names are neighbours now, so comparing with the last one kept is enough. The
        // moved-from record is not looked at again, as order holds each index once.
        if (sorted.empty() || sorted.back().name != records[i].name)
            sorted.push_back(std::move(records[i]));
    }
    records.swap(sorted);

    // Only the surviving copies need their sound headers.
    const std::string cachePath = fresh.baseFolder + "cache\\sndlist.dat";
    SoundListCache cache;
    cache.Load(cachePath);
    for (FileTableEntry& e : records)
        if (HasSoundExtension(e.name))
            ResolveSoundHeader(fresh, cache, e);
    // The cache file is written only when this scan changed it.
    if (cache.Changed())
        fresh.stats.soundCacheWritten = cache.Save(cachePath);

    fresh.stats.entries = int(records.size());
    WarningPrintf("Data: %d files (%d archives) in %s\n", fresh.stats.entries, int(fresh.archivePaths.size()),
                fresh.baseNative.c_str());
    // From here to the end the lock is held, so readers see either the old table or the whole new
    // one. Open handles keep their files through their own references.
    std::lock_guard<std::mutex> guard(s.lock);
    s.baseFolder = std::move(fresh.baseFolder);
    s.baseNative = std::move(fresh.baseNative);
    s.archivePaths = std::move(fresh.archivePaths);
    s.entries = std::move(records);
    s.sortedCount = s.entries.size();
    s.stats = fresh.stats;
    s.initialised = true;
    s.unchanging = false;
    ++s.generation;
    // Done under the same lock, so that no RegisterNewFile can slip into the kept copy.
    KeepScan(folder, s);
}

// The base folder and the statistics stay as they were. Handles still open remain readable, and
// closing them leaves later tables alone because the generation has moved on.
void ReleaseGroupFileSystem() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.entries.clear();
    s.archivePaths.clear();
    s.sortedCount = 0;
    s.initialised = false;
    s.unchanging = false;
    ++s.generation;
}

std::string UnchangingFolderInUse() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    // This is the folder with its trailing separator, so it can differ from the text given to
    // SetUnchangingDataFolder.
    return s.initialised && s.unchanging ? s.baseFolder : std::string();
}

std::string GetGroupBaseFolder() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.baseFolder;
}

int FindFileIndex(const std::string& name) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return FindLocked(s, name);
}

GroupFile OpenGroupFile(const std::string& name) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    int index = FindLocked(s, name);
    if (index < 0) {
        // A real path (a player's file) is the caller's own business, not the data's.
        if (!name.empty() && name[0] != '/' && name.find(":\\") == std::string::npos)
            ReportMissing(MissingKind::kFile, name);
        return nullptr;
    }
    FileTableEntry& e = s.entries[size_t(index)];
    // Handles of one entry share one open file. The first open creates it and later ones raise the
    // count; members of the same archive are separate entries and open it separately.
    if (e.file) {
        ++e.openCount;
    } else {
        e.file = platform::ReadOnlyFile::Open(e.realPath, true);
        if (!e.file)
            return nullptr;
        // Set after the open has succeeded, so a failure leaves the entry closed with a count of
        // 0.
        e.openCount = 1;
    }
    GroupFile handle(new GroupFileHandle);
    handle->file = e.file;
    handle->baseOffset = e.dataOffset;
    handle->size = e.size;
    // The index and the generation let CloseGroupFile find the entry again and tell whether it is
    // still the same table.
    handle->tableIndex = index;
    handle->generation = s.generation;
    return handle;
}

bool PathInsideProgramFolder(const std::string& path) {
    std::string base = GetGroupBaseFolder();
    // The base ends in a separator, which has to match too: with base "data/", neither "data" nor
    // "database/x" counts as inside.
    if (base.empty() || path.size() < base.size())
        return false;
    for (size_t i = 0; i < base.size(); ++i) {
        char a = path[i], b = base[i];
        if (IsSeparator(a) && IsSeparator(b))
            continue;
        if (std::toupper(static_cast<unsigned char>(a)) != std::toupper(static_cast<unsigned char>(b)))
            return false;
    }
    return true;
}

GroupFile OpenGroupFileFromPath(const std::string& path) {
    // The base is returned as a copy with the lock already released. That matters because
    // OpenGroupFile locks the same mutex, which cannot be taken twice by one thread.
    std::string base = GetGroupBaseFolder();
    // With base "C:\Game\", 8 characters long, "c:/game/sounds\click.ogg" becomes
    // "sounds\click.ogg". The length test keeps substr within the path.
    if (PathInsideProgramFolder(path) || (path.find(":\\") != std::string::npos && path.size() >= base.size()))
        return OpenGroupFile(path.substr(base.size()));
    return OpenGroupFile(path);
}

void CloseGroupFile(GroupFileHandle* handle) {
    if (!handle)
        return;
    {
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        // A handle of an older table or of a replaced entry owns only its own reference.
        if (handle->generation == s.generation && handle->tableIndex >= 0 &&
            size_t(handle->tableIndex) < s.entries.size()) {
            FileTableEntry& e = s.entries[size_t(handle->tableIndex)];
            // The files are compared because RegisterNewFile may have reset the entry and a later
            // open given it a new file, whose count an old handle must not lower. With two handles
            // the count goes from 2 to 1 and the file stays; the second close drops it.
            if (e.file && e.file == handle->file && --e.openCount <= 0) {
                e.file.reset();
                e.openCount = 0;
            }
        }
    }
    // Deleted after the lock is released, so letting go of the handle's own file reference does
    // not hold up other threads.
    delete handle;
}

int ReadGroupFile(GroupFileHandle* handle, void* buffer, int count) {
    if (!handle || !buffer || count <= 0)
        return 0;
    // Taking the smaller of position and size keeps the unsigned subtraction from wrapping. With
    // size 100 and position 90, a request for 20 bytes gives 10.
    uint32_t n = std::min<uint32_t>(uint32_t(count), handle->size - std::min(handle->position, handle->size));
    if (n == 0)
        return 0;
    // The preloaded copy starts at the member's first byte, so it is indexed by position alone;
    // the file read has to add baseOffset.
    if (!handle->memoryCopy.empty()) {
        std::memcpy(buffer, handle->memoryCopy.data() + handle->position, n);
    } else {
        // A file that shrank since the scan delivers less; report only what arrived.
        n = uint32_t(handle->file->ReadAt(uint64_t(handle->baseOffset) + handle->position, buffer, n));
    }
    handle->position += n;
    return int(n);
}

int SeekGroupFile(GroupFileHandle* handle, int offset, int origin) {
    if (!handle)
        return 0;
    // Computed in 64 bits so that sums below zero or past 32 bits reach the clamp intact. With
    // size 100, origin 2 and offset -10 give 90; from position 5, origin 1 and offset -20 give 0.
    // Another origin leaves the position where it was.
    int64_t target = handle->position;
    if (origin == 0)
        target = offset;
    else if (origin == 1)
        target = int64_t(handle->position) + offset;
    else if (origin == 2)
        target = int64_t(handle->size) + offset;
    handle->position = uint32_t(std::clamp<int64_t>(target, 0, handle->size));
    return int(handle->position);
}

uint32_t TellGroupFile(GroupFileHandle* handle) { return handle ? handle->position : 0; }

uint32_t GetGroupFileSize(GroupFileHandle* handle) { return handle ? handle->size : 0; }

bool IsGroupFileEof(GroupFileHandle* handle) { return !handle || handle->position == handle->size; }

std::string ReadGroupFileLine(GroupFileHandle* handle) {
    if (!handle)
        return std::string();
    // The line reader pulls blocks through ReadGroupFile, which moves the position by whole
    // blocks, so the start is remembered to set it properly afterwards.
    uint32_t start = handle->position;
    size_t consumed = 0;
    std::string line = ReadTextLine([handle](char* block, size_t n) { return size_t(ReadGroupFile(handle, block, int(n))); },
                                    consumed);
    // Puts the position just behind what the line used up: from start 100 with 12 bytes consumed
    // it becomes 112, however far the blocks reached.
    handle->position = uint32_t(std::min<uint64_t>(uint64_t(start) + consumed, handle->size));
    return line;
}

void PreloadGroupFile(GroupFileHandle* handle) {
    if (!handle)
        return;
    // Read into a local buffer first, so a short read leaves the handle unchanged. The position is
    // kept either way, and an empty file simply has an empty copy.
    std::vector<uint8_t> copy(handle->size);
    if (handle->size && handle->file->ReadAt(handle->baseOffset, copy.data(), copy.size()) != copy.size())
        return; // keep reading from the file
    handle->memoryCopy = std::move(copy);
}

int RegisterNewFile(const std::string& name) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    std::string native;
    // Checked before the table is touched, so a refused name changes nothing.
    if (!platform::ResolveInFolder(s.baseNative, name, native))
        return -1;
    std::string tableName = StringToUpper(name);
    // Table names use backslashes, so '/' is converted before the look-up; otherwise the same file
    // could get a second entry.
    std::replace(tableName.begin(), tableName.end(), '/', '\\');
    int index = FindLocked(s, tableName);
    if (index < 0) {
        // Appended without sorting, so indices already given out stay valid. The reference to the
        // entry is taken after this, since growing the vector may move the entries.
        s.entries.emplace_back();
        index = int(s.entries.size()) - 1;
    }
    FileTableEntry& e = s.entries[size_t(index)];
    // Handles still open keep the old file through their own reference.
    e.file.reset();
    e.openCount = 0;
    e.name = tableName;
    e.realPath = native;
    // The entry may have stood for an archive member; offset and archive index return to 0 so that
    // reads go to the loose file. It replaces the member whatever their times.
    e.dataOffset = 0;
    e.archiveIndex = 0;
    e.size = 0;
    e.time = 0;
    e.soundHeader = SoundHeader();
    // If the file cannot be opened, the entry stays with size and time 0 and its index is still
    // returned.
    if (std::shared_ptr<platform::ReadOnlyFile> file = platform::ReadOnlyFile::Open(native)) {
        e.size = uint32_t(uint64_t(file->Size()));
        e.time = FileSecondsFromUnix(file->ModifiedTime());
        if (HasSoundExtension(e.name))
            e.soundHeader = ReadSoundHeader(*file, 0, e.size, IsOggName(e.name));
    }
    return index;
}

bool FindFirstGroupFile(GroupFindData& data) { return FindSubFolder(data, true); }

bool FindNextGroupFile(GroupFindData& data) { return FindSubFolder(data, false); }

// True means that the name exists, not that it is a sound: an entry without a sound extension
// yields a default header.
bool GetGroupFileSoundHeader(const std::string& name, SoundHeader& header) {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    int index = FindLocked(s, name);
    if (index < 0)
        return false;
    header = s.entries[size_t(index)].soundHeader;
    return true;
}

// After a start that reused a kept scan, these are the figures of the scan that was kept.
GroupFileSystemStats GetGroupFileSystemStats() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.stats;
}

} // namespace Zestra
