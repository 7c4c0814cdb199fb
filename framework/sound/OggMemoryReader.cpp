/*
 * Lets vorbisfile decode a stream held in memory by giving it callbacks over a byte range and a
 * cursor. OpenOggMemory builds the reader that the read, seek and tell functions share, so a read
 * continues from wherever the last read or seek left the decoder. DecodeOggInMemory runs the same
 * path up to a limit, on the Ogg part that SplitOggFile locates.
 */
#include "framework/sound/OggMemoryReader.h"

#include "framework/files/SoundHeader.h"
#include "framework/sound/SampleCache.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Zestra {

struct OggMemoryReader {
    OggVorbis_File file{};
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    bool open = false;

    ~OggMemoryReader() {
        // A failed open has already been cleared by vorbisfile, so only an opened file is cleared
        // here.
        if (open)
            ov_clear(&file);
    }
};

namespace {

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
    auto* r = static_cast<OggMemoryReader*>(source);
    if (size == 0 || count == 0)
        return 0;
    size_t wanted = size * count;
    // Dividing back reveals a product that wrapped; the request then becomes the largest value and
    // is cut to the bytes left.
    if (wanted / size != count)
        wanted = SIZE_MAX;
    size_t n = std::min(wanted, r->size - r->position);
    std::memcpy(buffer, r->data + r->position, n);
    r->position += n;
    // vorbisfile asks for bytes (size 1); a larger item size gets whole items only.
    return n / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<OggMemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_CUR ? ogg_int64_t(r->position) : whence == SEEK_END ? ogg_int64_t(r->size) : 0;
    ogg_int64_t target = base + offset;
    // Keeps the cursor within 0 and size, since ReadCallback subtracts it from size without a
    // check.
    r->position = size_t(std::clamp<ogg_int64_t>(target, 0, ogg_int64_t(r->size)));
    return 0;
}

long TellCallback(void* source) { return long(static_cast<OggMemoryReader*>(source)->position); }

} // namespace

std::shared_ptr<OggMemoryReader> OpenOggMemory(const uint8_t* bytes, size_t size) {
    auto reader = std::make_shared<OggMemoryReader>();
    reader->data = bytes;
    reader->size = bytes ? size : 0;
    // There is no close callback because the bytes stay the caller's. The reader's address is the
    // callbacks' source, so it must not move while open.
    ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
    if (ov_open_callbacks(reader.get(), &reader->file, nullptr, 0, callbacks) != 0)
        return nullptr;
    reader->open = true;
    return reader;
}

size_t ReadOggPcm(OggMemoryReader& reader, uint8_t* buffer, size_t count) {
    size_t done = 0;
    int section = 0;
    while (done < count) {
        // ov_read takes an int and may deliver less than asked, hence the 1 MiB cap and the loop.
        int want = int(std::min<size_t>(count - done, 1 << 20));
        long n = ov_read(&reader.file, reinterpret_cast<char*>(buffer + done), want, 0, 2, 1, &section);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

bool SeekOggFrame(OggMemoryReader& reader, int64_t frame) { return ov_pcm_seek(&reader.file, frame) == 0; }

int64_t TellOggFrame(OggMemoryReader& reader) { return ov_pcm_tell(&reader.file); }

bool DecodeOggInMemory(std::vector<uint8_t>& pcm, const uint8_t* ogg, size_t size, size_t pcmLimit) {
    pcm.clear();
    auto reader = OpenOggMemory(ogg, size);
    if (!reader)
        return false;
    // Grows with what is decoded, so a header cannot make it allocate more than the stream holds.
    const size_t piece = 1 << 16;
    size_t total = 0;
    while (total < pcmLimit) {
        size_t want = std::min(piece, pcmLimit - total);
        // With a limit of 100000 and a long stream, the passes ask for 65536 and then 34464 bytes.
        pcm.resize(total + want);
        size_t n = ReadOggPcm(*reader, pcm.data() + total, want);
        total += n;
        if (n < want)
            break;
    }
    pcm.resize(total);
    return true;
}

bool SplitOggFile(const uint8_t* bytes, size_t size, SoundHeader& header, size_t& oggOffset) {
    if (!bytes)
        return false;
    if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
        oggOffset = 0;
        return DescribeOggStream(bytes, size, header);
    }
    if (size < SoundHeader::kSize)
        return false;
    header = ParseWavHeader(bytes, size);
    oggOffset = SoundHeader::kSize;
    return true;
}

} // namespace Zestra
