/*
 * Produces 44-byte wave headers from wave files, from Ogg Vorbis streams or from plain format
 * values. ReadSoundHeader looks at the first bytes and either hands an Ogg stream to Describe or
 * walks the RIFF chunks to the data. Describe opens the stream with vorbisfile, whose callbacks
 * see nothing but the window an OggSource sets, and builds the result with MakePcmSoundHeader.
 * DescribeOggStream uses the same path for a stream in memory.
 */
#include "framework/files/SoundHeader.h"

#include "framework/files/ByteOrder.h"
#include "platform/ReadOnlyFile.h"

#include <algorithm>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace Zestra {

namespace {

// A window of bytes that vorbisfile reads through its callbacks.
struct OggSource {
    const platform::ReadOnlyFile* file = nullptr; // read from here at base ...
    uint64_t base = 0;
    const uint8_t* memory = nullptr; // ... or from memory
    uint64_t size = 0;
    uint64_t position = 0;
};

size_t OggRead(void* buffer, size_t elementSize, size_t count, void* source) {
    OggSource& s = *static_cast<OggSource*>(source);
    if (elementSize == 0)
        return 0;
    uint64_t want = uint64_t(elementSize) * count;
    // Limits the read to the window, so an archive member never runs into its neighbour: at
    // position 90 of 100 a request for 4096 bytes gets 10.
    uint64_t left = s.size - std::min(s.position, s.size);
    size_t n = size_t(std::min(want, left));
    size_t got = n;
    if (n == 0)
        return 0;
    if (s.memory)
        std::memcpy(buffer, s.memory + s.position, n);
    else
        got = s.file->ReadAt(s.base + s.position, buffer, n);
    s.position += got;
    return got / elementSize;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
    OggSource& s = *static_cast<OggSource*>(source);
    int64_t target;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = int64_t(s.position) + offset; break;
    case SEEK_END: target = int64_t(s.size) + offset; break;
    default: return -1;
    }
    if (target < 0)
        return -1;
    // A target past the end is held at the end, which keeps position within the window; one before
    // the start is refused without moving.
    s.position = std::min(uint64_t(target), s.size);
    return 0;
}

long OggTell(void* source) { return long(static_cast<OggSource*>(source)->position); }

bool Describe(OggSource& source, SoundHeader& header) {
    // The null entry is the close callback: the source belongs to the caller, and ov_clear must
    // not close it.
    ov_callbacks callbacks = {OggRead, OggSeek, nullptr, OggTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0)
        return false; // vorbisfile clears what it set up on failure
    bool ok = false;
    vorbis_info* info = ov_info(&vf, -1);
    ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (info && info->channels > 0 && info->channels <= 255 && info->rate > 0 && info->rate <= 0x7FFFFFFF &&
        frames >= 0) {
        uint64_t bytes = uint64_t(frames) * uint64_t(info->channels) * 2u;
        // Both limits protect 32-bit header fields: riffSize is the data size plus 36, and
        // bytesPerSecond is rate * channels * 2. One second of stereo at 44100 gives 176400 bytes.
        if (bytes <= 0xFFFFFFFFu - 36u && uint64_t(info->rate) * info->channels * 2u <= 0xFFFFFFFFu) {
            header = MakePcmSoundHeader(uint16_t(info->channels), uint32_t(info->rate), uint32_t(bytes));
            ok = true;
        }
    }
    // Needed after each successful open, also when the format was turned down, to free what
    // vorbisfile allocated.
    ov_clear(&vf);
    return ok;
}

} // namespace

// Needs kSize readable bytes at b. Fixed offsets make the result independent of struct padding and
// of the host's byte order.
SoundHeader SoundHeader::FromBytes(const uint8_t* b) {
    SoundHeader h;
    h.riffId = GetLe32(b + 0);
    h.riffSize = GetLe32(b + 4);
    h.waveId = GetLe32(b + 8);
    h.formatId = GetLe32(b + 12);
    h.formatSize = GetLe32(b + 16);
    h.formatTag = GetLe16(b + 20);
    h.channels = GetLe16(b + 22);
    h.samplesPerSecond = GetLe32(b + 24);
    h.bytesPerSecond = GetLe32(b + 28);
    h.blockAlign = GetLe16(b + 32);
    h.bitsPerSample = GetLe16(b + 34);
    h.dataId = GetLe32(b + 36);
    h.dataSize = GetLe32(b + 40);
    return h;
}

void SoundHeader::ToBytes(uint8_t* b) const {
    SetLe32(b + 0, riffId);
    SetLe32(b + 4, riffSize);
    SetLe32(b + 8, waveId);
    SetLe32(b + 12, formatId);
    SetLe32(b + 16, formatSize);
    SetLe16(b + 20, formatTag);
    SetLe16(b + 22, channels);
    SetLe32(b + 24, samplesPerSecond);
    SetLe32(b + 28, bytesPerSecond);
    SetLe16(b + 32, blockAlign);
    SetLe16(b + 34, bitsPerSample);
    SetLe32(b + 36, dataId);
    SetLe32(b + 40, dataSize);
}

bool SoundHeader::operator==(const SoundHeader& o) const {
    // Comparing the serialised forms covers every field without touching padding bytes.
    uint8_t a[kSize], b[kSize];
    ToBytes(a);
    o.ToBytes(b);
    return std::memcmp(a, b, kSize) == 0;
}

SoundHeader MakePcmSoundHeader(uint16_t channels, uint32_t samplesPerSecond, uint32_t dataSize) {
    SoundHeader h;
    h.riffId = SoundHeader::kRiffId;
    // RIFF sizes leave out the first 8 bytes, so 44 - 8 = 36 header bytes count. The caller keeps
    // dataSize small enough for the sum to fit 32 bits.
    h.riffSize = 36 + dataSize;
    h.waveId = SoundHeader::kWaveId;
    h.formatId = SoundHeader::kFormatId;
    h.formatSize = 16;
    h.formatTag = 1;
    h.channels = channels;
    h.samplesPerSecond = samplesPerSecond;
    h.blockAlign = uint16_t(channels * 2);
    // Uses blockAlign, which must be set first: 2 channels at 44100 give 4 and 176400.
    h.bytesPerSecond = samplesPerSecond * h.blockAlign;
    h.bitsPerSample = 16;
    h.dataId = SoundHeader::kDataId;
    h.dataSize = dataSize;
    return h;
}

SoundHeader ReadSoundHeader(const platform::ReadOnlyFile& file, uint64_t offset, uint32_t size, bool oggFile) {
    // Zeroed first, so fields beyond the end of a short file read as 0.
    uint8_t raw[SoundHeader::kSize] = {};
    size_t got = file.ReadAt(offset, raw, std::min<size_t>(SoundHeader::kSize, size));
    if (oggFile && got >= 4 && std::memcmp(raw, "OggS", 4) == 0) {
        OggSource source;
        source.file = &file;
        source.base = offset;
        source.size = size;
        SoundHeader header;
        if (Describe(source, header))
            return header;
        return SoundHeader();
    }

    SoundHeader header = SoundHeader::FromBytes(raw);
    // The format chunk's content starts at 20, after 12 bytes of RIFF header and 8 of chunk
    // header; a formatSize of 16 puts the next chunk at 36. 64 bits keep a huge size from wrapping
    // back into the file.
    uint64_t position = 20 + uint64_t(header.formatSize);
    uint32_t id = 0, chunkSize = 0;
    bool found = false;
    for (int i = 0; i < 4 && position + 8 <= size; ++i) {
        uint8_t chunk[8];
        if (file.ReadAt(offset + position, chunk, 8) != 8)
            break;
        id = GetLe32(chunk);
        chunkSize = GetLe32(chunk + 4);
        if (id == SoundHeader::kDataId) {
            found = true;
            break;
        }
        position += 8 + uint64_t(chunkSize);
    }
    header.dataId = id;
    header.dataSize = found ? chunkSize : 0;
    // A wave file's data lies in the file; an ".ogg" header counts decoded bytes.
    if (found && !oggFile)
        header.dataSize = uint32_t(std::min<uint64_t>(chunkSize, size - (position + 8)));
    return header;
}

// The bytes are read in place and must stay valid during the call; header is left unchanged on
// failure.
bool DescribeOggStream(const void* data, size_t size, SoundHeader& header) {
    OggSource source;
    source.memory = static_cast<const uint8_t*>(data);
    source.size = size;
    return Describe(source, header);
}

} // namespace Zestra
