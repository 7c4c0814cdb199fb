#pragma once
// The 44-byte RIFF/WAVE header the file table keeps for every sound file, so a sound
// can be created (format, length) without opening its file.
#include <cstddef>
#include <cstdint>

namespace platform {
class ReadOnlyFile;
}

namespace Zestra {

struct SoundHeader {
    static constexpr size_t kSize = 44;
    static constexpr uint32_t kRiffId = 0x46464952; // "RIFF"
    static constexpr uint32_t kWaveId = 0x45564157; // "WAVE"
    static constexpr uint32_t kFormatId = 0x20746D66; // "fmt "
    static constexpr uint32_t kDataId = 0x61746164; // "data"

    uint32_t riffId = 0;
    uint32_t riffSize = 0;
    uint32_t waveId = 0;
    uint32_t formatId = 0;
    uint32_t formatSize = 0;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint32_t dataId = 0;   // id of the chunk the walk stopped at, "data" when found
    uint32_t dataSize = 0; // size of the data chunk in bytes

    // Little-endian, 44 bytes each way.
    static SoundHeader FromBytes(const uint8_t* bytes);
    void ToBytes(uint8_t* bytes) const;
    bool operator==(const SoundHeader& other) const;
    bool operator!=(const SoundHeader& other) const { return !(*this == other); }
};

// A canonical 16-bit PCM header for the given format and data size.
SoundHeader MakePcmSoundHeader(uint16_t channels, uint32_t samplesPerSecond, uint32_t dataSize);

// The header of a sound file whose bytes lie at [offset, offset + size) of an open file
// (a loose file or an archive member). Its first 44 bytes are taken as they stand, then
// the chunks after the format chunk are walked (four chunk headers at most, never past
// the file's end) to find "data"; without it the data size is 0. A ".ogg" that holds a
// plain Ogg Vorbis stream (no header of its own) gets a header describing its decoded
// 16-bit PCM, read with vorbisfile; a stream it cannot open gives an all-zero header.
SoundHeader ReadSoundHeader(const platform::ReadOnlyFile& file, uint64_t offset, uint32_t size, bool oggFile);

// The header describing the decoded 16-bit PCM of a plain Ogg Vorbis stream in memory;
// false when vorbisfile cannot open it or its length cannot be told.
bool DescribeOggStream(const void* data, size_t size, SoundHeader& header);

} // namespace Zestra
