#pragma once
// Ogg Vorbis decoding from bytes held in memory, through vorbisfile's callbacks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zestra {

struct OggMemoryReader;
struct SoundHeader;

// Null when vorbisfile cannot open the bytes. The bytes must outlive the reader.
std::shared_ptr<OggMemoryReader> OpenOggMemory(const uint8_t* bytes, size_t size);
// Decodes up to count bytes of 16-bit signed little-endian PCM; returns the bytes delivered.
size_t ReadOggPcm(OggMemoryReader& reader, uint8_t* buffer, size_t count);
// Positions in frames of the decoded PCM, exact to the frame; Seek is false past the end.
bool SeekOggFrame(OggMemoryReader& reader, int64_t frame);
int64_t TellOggFrame(OggMemoryReader& reader);

// pcm = at most pcmLimit bytes decoded from the Ogg Vorbis stream; false (pcm empty) when
// it cannot be opened.
bool DecodeOggInMemory(std::vector<uint8_t>& pcm, const uint8_t* ogg, size_t size, size_t pcmLimit);

// An ".ogg" sound file is a 44-byte header describing the decoded PCM followed by the Ogg
// stream; a plain Ogg stream gets a header made from what it holds. False when neither fits.
bool SplitOggFile(const uint8_t* bytes, size_t size, SoundHeader& header, size_t& oggOffset);

} // namespace Zestra
