#pragma once
// Streams: a stream instance carries a queue of segments (loop starts and ends, Ogg clips
// held in memory) that is decoded piece by piece into its voice's ring as it plays.
#include <cstddef>
#include <cstdint>

namespace Zestra {

struct SoundInstance;

// The format the next stream instance is created with (44100 Hz, 16 bits at start).
struct StreamFormat {
    int samplesPerSecond = 44100;
    int bitsPerSample = 16;
};
StreamFormat GetStreamFormat();
void SetStreamFormat(int samplesPerSecond, int bitsPerSample);

constexpr int kLoopRepeatCount = 32000;

// Each appends to the stream instance with that id; other ids add nothing.
void QueueLoopStart(int id);
void QueueLoopEnd(int id);
// A clip is a 44-byte header followed by an Ogg Vorbis stream; the bytes stay the caller's
// and must live as long as the instance. A clip whose Ogg part cannot be opened is dropped.
void QueueOggSegment(int id, const uint8_t* bytes, size_t size);

// Keeps the ring of a playing stream instance filled; called by the voice update.
void FeedStream(SoundInstance* instance, bool restart);

} // namespace Zestra
