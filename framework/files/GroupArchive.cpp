/*
 * Reads and writes group archives: a 16-byte header, a scrambled directory, then the members' data
 * back to back. ReadGroupDirectory checks each length and offset against the file before it hands
 * out a member, and returns an empty list on failure. WriteGroupArchive copies the data first and
 * fills in the directory last, because sizes and scrambling are known only then. Both rely on
 * ScrambleDirectory with the size of the finished archive. All sizes and offsets are 32 bits wide,
 * which limits an archive to 4 GB.
 */
#include "framework/files/GroupArchive.h"

#include "framework/Utilities.h"
#include "framework/files/ByteOrder.h"
#include "framework/files/FileNames.h"
#include "framework/files/FileTime.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/ReadOnlyFile.h"

#include <algorithm>
#include <cstdio>

namespace Zestra {

namespace {

// The key stream of the directory: the project generator seeded from the archive size.
// These constants only keep the names from being read at a glance; they protect nothing.
constexpr uint32_t kSeedAddend = 0x3A7D;
constexpr uint32_t kSeedModulus = 0xFFF1;
constexpr int kKeyModulus = 251;

// Two bytes of name length, then four each for offset, size and time; the name itself comes on
// top.
constexpr size_t kEntryFixedBytes = 14;

} // namespace

// XOR with the same stream undoes itself, so this one function serves reading and writing. It
// reseeds the platform generator on each call. For an archive of 100 bytes the seed is 100 + 14973
// = 15073; the sum is made in 64 bits so that it cannot wrap near 4 GB.
void ScrambleDirectory(uint32_t archiveSize, uint8_t* bytes, size_t length) {
    platform::Srand(unsigned((uint64_t(archiveSize) + kSeedAddend) % kSeedModulus));
    for (size_t i = 0; i < length; ++i)
        bytes[i] ^= uint8_t(platform::Rand() % kKeyModulus);
}

bool ReadGroupDirectory(const platform::ReadOnlyFile& file, std::vector<GroupArchiveMember>& members,
                        std::string& error) {
    members.clear();
    int64_t fileSize = file.Size();
    uint8_t head[16];
    if (fileSize < 16 || file.ReadAt(0, head, sizeof head) != sizeof head) {
        error = "shorter than its header";
        return false;
    }
    if (GetLe32(head) != kGroupArchiveMagic) {
        error = "no archive magic";
        return false;
    }
    if (fileSize > int64_t(0xFFFFFFFFu)) {
        error = "larger than 4 GB";
        return false;
    }
    int32_t count = int32_t(GetLe32(head + 8));
    uint32_t directorySize = GetLe32(head + 12);
    // Computed in 64 bits so that large header values cannot wrap past the test. The last
    // condition also bounds the reserve below: three members need at least 42 directory bytes.
    if (count < 0 || 16 + uint64_t(directorySize) > uint64_t(fileSize) ||
        uint64_t(count) * kEntryFixedBytes > directorySize) {
        error = "member count or directory size beyond the file";
        return false;
    }
    std::vector<uint8_t> directory(directorySize);
    if (directorySize && file.ReadAt(16, directory.data(), directorySize) != directorySize) {
        error = "directory cannot be read";
        return false;
    }
    ScrambleDirectory(uint32_t(fileSize), directory.data(), directory.size());

    members.reserve(size_t(count));
    size_t pos = 0;
    for (int32_t i = 0; i < count; ++i) {
        // pos never passes the directory size, so this subtraction cannot wrap. The same holds for
        // the test of name and fixed fields below.
        if (directory.size() - pos < 2) {
            error = "directory ends inside an entry";
            members.clear();
            return false;
        }
        size_t length = GetLe16(&directory[pos]);
        pos += 2;
        if (length == 0 || directory.size() - pos < length + 12) {
            error = "directory ends inside an entry";
            members.clear();
            return false;
        }
        GroupArchiveMember member;
        member.name.assign(reinterpret_cast<const char*>(&directory[pos]), length);
        pos += length;
        member.offset = GetLe32(&directory[pos]);
        member.size = GetLe32(&directory[pos + 4]);
        member.time = GetLe32(&directory[pos + 8]);
        pos += 12;
        if (uint64_t(member.offset) + member.size > uint64_t(fileSize)) {
            error = "member " + member.name + " lies beyond the end of the file";
            members.clear();
            return false;
        }
        members.push_back(std::move(member));
    }
    // Bytes left over mean that the count and the directory disagree, so the whole directory is
    // refused.
    if (pos != directory.size()) {
        error = "directory size does not match its entries";
        members.clear();
        return false;
    }
    return true;
}

// Takes the inputs by value because it upper-cases and sorts its own copy. Each failure returns
// before Commit has succeeded, with the reason in error.
bool WriteGroupArchive(const std::string& path, std::vector<GroupArchiveInput> inputs, std::string& error) {
    for (GroupArchiveInput& input : inputs)
        input.name = StringToUpper(input.name);
    std::stable_sort(inputs.begin(), inputs.end(), [](const GroupArchiveInput& a, const GroupArchiveInput& b) {
        if (a.name != b.name)
            return a.name < b.name;
        // Of inputs with equal names the newest comes first; equal times keep the caller's order.
        return a.time > b.time;
    });

    uint64_t directorySize = 0;
    for (const GroupArchiveInput& input : inputs) {
        // The name length is stored in 16 bits, and the reader refuses an empty name.
        if (input.name.empty() || input.name.size() > 0xFFFF) {
            error = StrFormat("Error: file name %s cannot be stored\n", input.name.c_str());
            return false;
        }
        directorySize += input.name.size() + kEntryFixedBytes;
    }
    if (inputs.size() > 0x7FFFFFFF || 16 + directorySize > 0xFFFFFFFFu) {
        error = "Error: too many files for one archive\n";
        return false;
    }

    platform::AtomicFile out;
    if (!out.Open(path)) {
        error = StrFormat("Error: %s can not be created\n", path.c_str());
        return false;
    }
    std::string head;
    AppendLe32(head, kGroupArchiveMagic);
    AppendLe32(head, kGroupArchiveVersion);
    AppendLe32(head, uint32_t(inputs.size()));
    AppendLe32(head, uint32_t(directorySize));
    out.Write(head);
    // Holds the directory's place with zeros, so that the members start at their final offsets. A
    // single member "A.TXT" takes 5 + 14 = 19 bytes, and its data starts at 35.
    out.Write(std::string(size_t(directorySize), '\0'));

    // Members first, so each directory size is what was really copied.
    std::vector<GroupArchiveMember> members;
    members.reserve(inputs.size());
    uint64_t position = 16 + directorySize;
    std::vector<char> buffer(1 << 20);
    for (const GroupArchiveInput& input : inputs) {
        std::shared_ptr<platform::ReadOnlyFile> file = platform::ReadOnlyFile::Open(input.nativePath, true);
        if (!file) {
            error = StrFormat("Error: file %s can not be opened\n", input.name.c_str());
            return false;
        }
        GroupArchiveMember member;
        member.name = input.name;
        member.offset = uint32_t(position);
        member.time = NarrowFileSeconds(input.time);
        uint64_t copied = 0;
        for (;;) {
            size_t n = file->ReadAt(copied, buffer.data(), buffer.size());
            if (n == 0)
                break;
            // Tested before the write, so neither the offset nor the size stored below can lose
            // its upper bits.
            if (position + copied + n > 0xFFFFFFFFu) {
                error = "Error: the archive would be larger than 4 GB\n";
                return false;
            }
            if (!out.Write(buffer.data(), n)) {
                error = StrFormat("Error: writing %s failed\n", path.c_str());
                return false;
            }
            copied += n;
        }
        // A short count means a failed read or a file that changed while it was copied.
        if (int64_t(copied) != file->Size()) {
            error = StrFormat("Error: file %s can not be read whole\n", input.name.c_str());
            return false;
        }
        member.size = uint32_t(copied);
        position += copied;
        members.push_back(std::move(member));
    }

    std::string directory;
    directory.reserve(size_t(directorySize));
    for (const GroupArchiveMember& m : members) {
        AppendLe16(directory, uint16_t(m.name.size()));
        directory += m.name;
        AppendLe32(directory, m.offset);
        AppendLe32(directory, m.size);
        AppendLe32(directory, m.time);
    }
    // position now equals the size of the finished file, which is the value ReadGroupDirectory
    // will seed with. Nothing may be appended after this point.
    ScrambleDirectory(uint32_t(position), reinterpret_cast<uint8_t*>(&directory[0]), directory.size());
    if (std::fseek(out.Get(), 16, SEEK_SET) != 0 || !out.Write(directory) || !out.Commit()) {
        error = StrFormat("Error: writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace Zestra
