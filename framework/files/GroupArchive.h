#pragma once
// Group archives (".grp"): a header, a scrambled directory and the members' bytes.
//   0  "FPRG" (u32 0x47525046)    4  version 1    8  member count N    12  directory size D
//   16 directory: per member u16 name length n, n name bytes (upper-cased relative
//      name, backslashes), u32 data offset, u32 data size, u32 time (low 32 bits)
//   16 + D  the members' data in directory order
// All integers little-endian; entries sorted by name in byte order, equal names with
// the later time first.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class ReadOnlyFile;
}

namespace Zestra {

constexpr uint32_t kGroupArchiveMagic = 0x47525046;
constexpr uint32_t kGroupArchiveVersion = 1;

struct GroupArchiveMember {
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t time = 0;
};

// Scrambles or unscrambles the directory in place; archiveSize is the size of the
// whole archive file.
void ScrambleDirectory(uint32_t archiveSize, uint8_t* bytes, size_t length);

// Reads the directory of an open archive. Nothing in the file is trusted: a wrong
// magic, a count or name that does not fit the directory, or a member lying beyond the
// end of the file makes the result false, with no members and the reason in error.
bool ReadGroupDirectory(const platform::ReadOnlyFile& file, std::vector<GroupArchiveMember>& members,
                        std::string& error);

struct GroupArchiveInput {
    std::string name;       // member name, upper-cased by the writer
    std::string nativePath; // real path of the file to pack
    int64_t time = 0;       // file time, seconds since 1601
};

// Writes an archive of the inputs to path (a logical path) under a temporary name and
// renames it over path only when every input was read whole; each member's directory
// size is the count of bytes actually copied. False leaves path as it was, with the
// reason in error.
bool WriteGroupArchive(const std::string& path, std::vector<GroupArchiveInput> inputs, std::string& error);

} // namespace Zestra
