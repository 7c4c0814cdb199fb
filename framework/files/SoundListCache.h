#pragma once
// "cache\sndlist.dat": the sound headers of the last run, so that a start only opens
// sound files that are new or changed. Little-endian, no padding:
//   u32 record count; per record: u16 name length n, n name bytes (upper-cased
//   relative name), 44 bytes SoundHeader, u32 time (low 32 bits of the file time).
#include "framework/files/SoundHeader.h"

#include <string>
#include <vector>

namespace Zestra {

struct SoundListRecord {
    std::string name;
    SoundHeader header;
    uint32_t time = 0;
};

// False (and no records) when the bytes are not a whole, consistent cache.
bool ParseSoundListCache(const std::string& bytes, std::vector<SoundListRecord>& records);
// The file's bytes, records sorted by name in byte order.
std::string SerializeSoundListCache(std::vector<SoundListRecord> records);

class SoundListCache {
public:
    // Reads the cache file (a logical path); a missing or damaged file starts it empty.
    void Load(const std::string& path);
    // The header of name when a record read from the file has the same time. A record of
    // another time is dropped, so the header is read from the file and added anew.
    bool Find(const std::string& name, uint32_t time, SoundHeader& header);
    void Add(const std::string& name, const SoundHeader& header, uint32_t time);
    bool Changed() const { return changed_; }
    // Writes the file through a temporary file; false when it cannot be written
    // (for instance when the folder "cache" is missing).
    bool Save(const std::string& path) const;

private:
    std::vector<SoundListRecord> records_;
    size_t searchable_ = 0; // records read from the file, sorted; added ones follow
    bool changed_ = false;
};

} // namespace Zestra
