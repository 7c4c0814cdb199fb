/*
 * Forwards stream-style calls to the group file system and indexes packs of the older format.
 * Constructing the first PakInterface publishes it through g_published, and destroying that same
 * object withdraws it. RegisterPakFile reads a pack through the class's own FOpen, FRead and
 * FTell, filling records_ under upper-cased names, while collections_ keeps the pack itself open.
 */
#include "framework/files/PakInterface.h"

#include "framework/files/ByteOrder.h"
#include "framework/files/FileNames.h"
#include "framework/files/GroupFileSystem.h"
#include "platform/Files.h"
#include "platform/ReadOnlyFile.h"

#include <atomic>
#include <climits>
#include <new>

namespace Zestra {

namespace {

// Stands in for the named shared block through which modules of one process find the
// instance: they share our address space, so a process-wide pointer does the same.
std::atomic<PakInterface*> g_published{nullptr};

} // namespace

// The constructor publishes the object, so g_published has to be initialised by then; it is, being
// constant-initialised above. A failed allocation leaves both pointers null.
PakInterface* gPakInterface = new (std::nothrow) PakInterface;

PakInterface* GetPublishedPakInterface() { return g_published.load(); }

PakInterface::PakInterface() {
    PakInterface* none = nullptr;
    // Succeeds only while nothing is published, so a later instance does not displace the first.
    g_published.compare_exchange_strong(none, this);
}

PakInterface::~PakInterface() {
    PakInterface* self = this;
    // Clears the pointer only if it still names this object; destroying a second instance leaves
    // the published one in place.
    g_published.compare_exchange_strong(self, nullptr);
}

GroupFileHandle* PakInterface::FOpen(const char* name, const char*) {
    // The pak interface's callers close what they open with FClose.
    return name ? OpenGroupFile(name).release() : nullptr;
}

int PakInterface::FClose(GroupFileHandle* file) {
    CloseGroupFile(file);
    return 0;
}

int PakInterface::FSeek(GroupFileHandle* file, long offset, int origin) {
    // Where long has 64 bits, a plain cast to int could wrap: 3000000000 is held at 2147483647
    // instead of turning negative.
    long clamped = offset < INT_MIN ? INT_MIN : offset > INT_MAX ? INT_MAX : offset;
    return SeekGroupFile(file, int(clamped), origin);
}

int PakInterface::FTell(GroupFileHandle* file) { return int(TellGroupFile(file)); }

size_t PakInterface::FRead(void* buffer, int elementSize, int count, GroupFileHandle* file) {
    if (elementSize <= 0 || count <= 0)
        return 0;
    // Multiplied in 64 bits, since 65536 * 65536 would overflow an int; the request is then capped
    // at INT_MAX bytes.
    int64_t bytes = int64_t(elementSize) * count;
    return size_t(ReadGroupFile(file, buffer, bytes > INT_MAX ? INT_MAX : int(bytes)));
}

int PakInterface::FGetC(GroupFileHandle* file) {
    char c;
    if (ReadGroupFile(file, &c, 1) != 1)
        return -1;
    // The cast gives the same result whether plain char is signed or not: byte 0x80 is -128.
    return (signed char)c;
}

bool PakInterface::FEof(GroupFileHandle* file) { return IsGroupFileEof(file); }

bool PakInterface::RegisterPakFile(const std::string& name) {
    std::shared_ptr<platform::ReadOnlyFile> pack = platform::ReadOnlyFile::Open(platform::ToNativePath(name));
    if (!pack)
        return false;
    // The whole pack stays open for the rest of the run, as its index refers to it.
    int collection = int(collections_.size());
    collections_.push_back(pack);
    PakRecord self;
    self.collection = collection;
    self.name = name;
    self.size = uint32_t(uint64_t(pack->Size()));
    records_[StringToUpper(name)] = self;

    GroupFileHandle* file = FOpen(name.c_str(), "rb");
    if (!file)
        return false;
    uint8_t head[8];
    if (FRead(head, 1, 8, file) != 8 || GetLe32(head) != kPakMagic || GetLe32(head + 4) != 0) {
        FClose(file);
        return false;
    }
    bool whole = true;
    uint32_t start = 0;
    uint8_t flags = 0;
    while (FRead(&flags, 1, 1, file) == 1 && !(flags & 0x80)) {
        uint8_t length = 0;
        char text[255];
        uint8_t numbers[12];
        // A length byte is at most 255, so text always has room. An empty name passes, as FRead
        // returns 0 for a count of 0.
        if (FRead(&length, 1, 1, file) != 1 || FRead(text, 1, length, file) != length ||
            FRead(numbers, 1, 12, file) != 12) {
            whole = false; // cut off inside a record
            break;
        }
        PakRecord record;
        record.collection = collection;
        record.name.assign(text, length);
        record.size = GetLe32(numbers);
        record.fileTime = uint64_t(GetLe32(numbers + 4)) | (uint64_t(GetLe32(numbers + 8)) << 32);
        record.start = start;
        // Starts are first counted from the beginning of the data: members of 100 and 50 bytes
        // start at 0 and 100. This advances even when a repeated name replaces an earlier record.
        start += record.size;
        records_[StringToUpper(record.name)] = record;
    }
    // The data begins right behind the list, a place known only now. Records of other packs
    // already have their final starts, hence the test on collection.
    uint32_t dataStart = uint32_t(FTell(file));
    for (auto& entry : records_)
        if (entry.second.collection == collection)
            entry.second.start += dataStart;
    FClose(file);
    return whole;
}

} // namespace Zestra
