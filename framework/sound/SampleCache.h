#pragma once
// Samples (effects and voices) held whole in memory by name: ".wav" files as they are,
// ".ogg" files decoded to PCM. The least recently used go once the cache passes 32 MB.
#include "framework/files/SoundHeader.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zestra {

struct SampleCacheEntry {
    std::string name;
    std::vector<uint8_t> data;  // the ".wav" file, or the 44-byte header and decoded PCM
    SoundHeader header;         // parsed from data
    double lastUse = 0;         // game-clock seconds of the last look-up
};

constexpr size_t kSampleCacheLimit = 0x2000000;
// Decoded PCM a single ".ogg" sample may hold; its header cannot ask for more.
constexpr size_t kMaxDecodedSampleBytes = 256u << 20;

class SampleCache {
public:
    // Makes sure the sample is cached; a missing or unreadable file caches nothing.
    void Load(const std::string& name);
    // The entry, its last use stamped; null when it is not cached.
    SampleCacheEntry* Find(const std::string& name);
    size_t Size() const { return size_; }
    size_t Count() const { return entries_.size(); }

private:
    void Evict();
    std::map<std::string, SampleCacheEntry> entries_;
    size_t size_ = 0;
};

// The engine's cache.
void LoadSample(SampleCache& cache, const std::string& name);
SampleCacheEntry* FindCachedSample(const std::string& name);
size_t GetSampleCacheSize();

// The first 44 bytes of a sound file with the data chunk looked up: the walk starts at
// 20 + format chunk size and takes at most four chunk headers, none past the end of the
// bytes; the last id and size read go into the header. Fewer than 44 bytes give an
// all-zero header.
SoundHeader ParseWavHeader(const uint8_t* bytes, size_t size);

// Where the "data" chunk's bytes lie; false when the walk does not reach it. The size is
// cut to the bytes there are.
bool FindWavData(const uint8_t* bytes, size_t size, size_t& offset, size_t& length);

} // namespace Zestra
