#pragma once
// Sound files for the sample data and the tests: tones, wave files, Ogg Vorbis streams through
// libvorbisenc, and the game's ".ogg" form (the 44-byte header of the decoded PCM,
// then the Ogg stream).
#include <cstdint>
#include <string>
#include <vector>

namespace Zestra {
struct SoundHeader;
}

namespace sampledata {

// Interleaved 16-bit PCM of a sine, every channel alike.
std::vector<int16_t> Tone(int rate, double hz, double peak, double seconds, int channels);
// The bytes of 16-bit PCM, little-endian.
std::string PcmBytes(const std::vector<int16_t>& pcm);
// The 44 bytes of a header.
std::string HeaderBytes(const Zestra::SoundHeader& header);

// A 16-bit PCM wave file; a longer format chunk and extra chunks between it and "data"
// on request. With the defaults its first 44 bytes are the canonical header.
std::string MakeWav(const std::string& pcm, int channels, int rate, uint32_t formatSize = 16,
                    const std::string& extraChunks = std::string());
std::string MakeWav(const std::vector<int16_t>& pcm, int channels, int rate);

// A plain Ogg Vorbis stream.
std::string EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate);
// The game's ".ogg": the header of the decoded PCM, then the Ogg stream.
std::string MakeOggFile(const std::vector<int16_t>& pcm, int channels, int rate);
// The PCM of a plain Ogg Vorbis stream, decoded whole.
std::vector<int16_t> DecodeOgg(const std::string& ogg);

} // namespace sampledata
