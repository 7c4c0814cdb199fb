/*
 * Keeps sounds in memory as a header followed by PCM, whichever kind of file they came from. Load
 * tries a .wav first, then decodes an .ogg and puts a header in front of the result. Find stamps
 * an entry with the game time at each hit, and Evict reads those stamps to drop the least recently
 * used entries before Load adds another. The last two functions reach the engine's cache under its
 * lock.
 */
#include "framework/sound/SampleCache.h"

#include "framework/MissingData.h"
#include "framework/files/ByteOrder.h"
#include "framework/sound/OggMemoryReader.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundEngineState.h"
#include "framework/sound/SoundFiles.h"

#include <cstring>

namespace Zestra {

namespace {

// Lower-cased, without the extension of the last path component.
std::string Stem(const std::string& name) {
    std::string stem = name;
    for (char& c : stem)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // A dot before the last backslash belongs to a folder: "a.b\c" stays whole, while "a\b.wav"
    // becomes "a\b".
    size_t slash = stem.find_last_of('\\');
    size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        stem.erase(dot);
    return stem;
}

// Walks the chunks behind the format chunk; calls back with each chunk header's position.
template <typename Visit>
void WalkChunks(const uint8_t* bytes, size_t size, Visit visit) {
    if (size < SoundHeader::kSize)
        return;
    // A format size of 16 puts the next chunk at 36, and 18 puts it at 38. The 64-bit sum keeps a
    // huge stored size from wrapping back into the buffer.
    uint64_t pos = 20 + uint64_t(GetLe32(bytes + 16));
    for (int i = 0; i < 4 && pos + 8 <= size; ++i) {
        if (visit(size_t(pos)))
            return;
        pos += 8 + uint64_t(GetLe32(bytes + pos + 4));
    }
}

} // namespace

SoundHeader ParseWavHeader(const uint8_t* bytes, size_t size) {
    if (!bytes || size < SoundHeader::kSize)
        return SoundHeader();
    uint8_t copy[SoundHeader::kSize];
    std::memcpy(copy, bytes, sizeof copy);
    WalkChunks(bytes, size, [&](size_t pos) {
        // Each visited chunk header overwrites the slot at 36, so the data chunk's ends up there
        // when the walk finds it, as if no other chunk stood between.
        std::memcpy(copy + 36, bytes + pos, 8);
        return GetLe32(bytes + pos) == SoundHeader::kDataId;
    });
    return SoundHeader::FromBytes(copy);
}

bool FindWavData(const uint8_t* bytes, size_t size, size_t& offset, size_t& length) {
    bool found = false;
    WalkChunks(bytes, size, [&](size_t pos) {
        if (GetLe32(bytes + pos) != SoundHeader::kDataId)
            return false;
        offset = pos + 8;
        // A stored length past the end is cut to the bytes present: in a 1000-byte file with data
        // at 44, at most 956.
        length = std::min<size_t>(GetLe32(bytes + pos + 4), size - offset);
        found = true;
        return true;
    });
    return found;
}

void SampleCache::Evict() {
    while (size_ > kSampleCacheLimit) {
        auto victim = entries_.end();
        // Entries stamped 1e10 or later are passed over; if only those remain, the loop gives up
        // with the cache still above its limit.
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUse < 1e10 && (victim == entries_.end() || it->second.lastUse < victim->second.lastUse))
                victim = it;
        if (victim == entries_.end())
            return;
        size_ -= victim->second.data.size();
        entries_.erase(victim);
    }
}

void SampleCache::Load(const std::string& name) {
    // A hit also renews the entry's stamp, so asking again for a loaded sound defers its eviction.
    if (Find(name))
        return;
    // Runs before the new sample is counted, so the newcomer cannot be the victim, and the total
    // may exceed the limit until a later Load.
    Evict();
    std::string stem = Stem(name);
    std::vector<uint8_t> data;
    bool wav = false, ogg = false;
    std::vector<uint8_t> file;
    {
        // Either form will do: only a sound in neither is missing.
        QuietLookups quiet;
        wav = ReadSoundFile(stem + ".wav", data);
        ogg = !wav && ReadSoundFile(stem + ".ogg", file);
    }
    if (!wav && !ogg)
        ReportMissing(MissingKind::kFile, name);
    if (!wav) {
        if (!ogg)
            return;
        SoundHeader header;
        size_t oggOffset = 0;
        std::vector<uint8_t> pcm;
        // An Ogg part that cannot be opened is not cached: there would be no PCM to play.
        if (!SplitOggFile(file.data(), file.size(), header, oggOffset) ||
            !DecodeOggInMemory(pcm, file.data() + oggOffset, file.size() - oggOffset,
                               std::min<size_t>(header.dataSize, kMaxDecodedSampleBytes)))
            return;
        // The header tells what was decoded, should the stream end early.
        header.formatSize = 16;
        header.dataId = SoundHeader::kDataId;
        header.dataSize = uint32_t(pcm.size());
        data.resize(SoundHeader::kSize);
        header.ToBytes(data.data());
        data.insert(data.end(), pcm.begin(), pcm.end());
    }
    SampleCacheEntry entry;
    entry.name = name;
    // Must come before the move below, which takes the bytes out of data.
    entry.header = ParseWavHeader(data.data(), data.size());
    entry.data = std::move(data);
    entry.lastUse = GetSoundGameTime();
    // Find returned null above, so no entry is replaced here and the bytes are counted once; Evict
    // subtracts the same amount.
    size_ += entry.data.size();
    // The key is the name as given, not the stem, so lookups must use the same spelling.
    entries_[name] = std::move(entry);
}

SampleCacheEntry* SampleCache::Find(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end())
        return nullptr;
    it->second.lastUse = GetSoundGameTime();
    return &it->second;
}

void LoadSample(SampleCache& cache, const std::string& name) { cache.Load(name); }

SampleCacheEntry* FindCachedSample(const std::string& name) {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    return e.cache ? e.cache->Find(name) : nullptr;
}

size_t GetSampleCacheSize() {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    return e.cache ? e.cache->Size() : 0;
}

} // namespace Zestra
