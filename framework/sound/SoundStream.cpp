#include "framework/sound/SoundStream.h"

#include "framework/files/SoundHeader.h"
#include "framework/sound/OggMemoryReader.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundEngineState.h"
#include "framework/sound/SoundVoices.h"
#include "platform/SoundDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace Zestra {

namespace {

std::mutex g_formatMutex; // guards g_format
StreamFormat g_format;

SoundInstance* FindStream(int id) {
    SoundInstance* inst = FindSound(id);
    return inst && (inst->flags & SOUND_STREAM) ? inst : nullptr;
}

void Append(int id, StreamSegment segment) {
    platform::AutoLock lock(GetSoundEngineLock());
    if (SoundInstance* inst = FindStream(id))
        inst->segments.push_back(std::move(segment));
}

// Frames of a duration, rounded to the nearest.
int64_t Frames(double seconds, int rate) { return int64_t(std::floor(seconds * rate + 0.5)); }

// Writes into the two pieces of a locked ring region in turn.
class RingWriter {
public:
    RingWriter(SoundVoice& voice, void* p1, uint32_t n1, void* p2, uint32_t n2) : voice_(voice) {
        piece_[0] = static_cast<uint8_t*>(p1);
        piece_[1] = static_cast<uint8_t*>(p2);
        size_[0] = p1 ? n1 : 0;
        size_[1] = p2 ? n2 : 0;
    }
    void Fill(uint8_t value, size_t bytes) {
        EachRun(bytes, [value](uint8_t* at, size_t n) { std::memset(at, value, n); });
    }
    // Decodes straight into the region, so a fill needs no buffer of its own; what the
    // reader (none: null) cannot deliver is `silence`.
    void Decode(OggMemoryReader* reader, uint8_t silence, size_t bytes) {
        EachRun(bytes, [&reader, silence](uint8_t* at, size_t n) {
            size_t got = reader ? ReadOggPcm(*reader, at, n) : 0;
            if (got < n) {
                std::memset(at + got, silence, n - got);
                reader = nullptr;
            }
        });
    }

private:
    // Hands the next `bytes` of the region to `write` in runs, advancing the ring's write
    // position past each.
    template <typename Write>
    void EachRun(size_t bytes, Write&& write) {
        while (bytes > 0 && index_ < 2) {
            size_t room = size_[index_] - used_;
            if (room == 0) {
                ++index_;
                used_ = 0;
                continue;
            }
            size_t n = std::min(room, bytes);
            write(piece_[index_] + used_, n);
            used_ += n;
            bytes -= n;
            voice_.writePosition = int((uint32_t(voice_.writePosition) + n) % kStreamRingBytes);
        }
    }

    SoundVoice& voice_;
    uint8_t* piece_[2];
    size_t size_[2];
    int index_ = 0;
    size_t used_ = 0;
};

// Renders the segment queue into the ring, counting in whole frames so that what is
// written and what the decoders have delivered never part: every clip plays each of its
// frames once per pass, and a seam comes exactly at a clip's end.
struct Renderer {
    SoundInstance* inst;
    RingWriter& writer;
    int rate, bytesPerFrame;
    double ringDuration;
    int64_t skip, remaining;  // frames of the queue to pass over, frames to write
    // Set after the ring was rewound: a decoder within 0.1 s of where the stream resumes
    // goes on from where it is, and the stream's place in the queue follows it (shift).
    bool adopt = false;
    int64_t shift = 0;

    enum Result { Filled, LoopFinished, QueueEnded };

    uint8_t SilenceByte() const {
        int channels = (inst->flags & SOUND_STEREO_STREAM) ? 2 : 1;
        return bytesPerFrame / channels == 1 ? 0x80 : 0;
    }

    // Writes count frames of the clip from frame `from`; what its decoder cannot deliver
    // there is silence.
    void WriteClip(StreamSegment& clip, int64_t from, int64_t count) {
        if (count <= 0)
            return;
        OggMemoryReader* reader = clip.reader.get();
        if (reader && TellOggFrame(*reader) != from && !SeekOggFrame(*reader, from))
            reader = nullptr;
        writer.Decode(reader, SilenceByte(), size_t(count) * size_t(bytesPerFrame));
    }

    // The first clip a rewound ring reaches keeps its decoder's place when that lies
    // within 0.1 s of the stream's: a stream that got its voice a moment late starts at
    // the decoder's frame, and its later seams still fall on the clip's end.
    void Adopt(StreamSegment& clip) {
        adopt = false;
        if (!clip.reader)
            return;
        int64_t at = TellOggFrame(*clip.reader);
        if (at >= 0 && at <= clip.frames && std::llabs(at - skip) <= Frames(0.1, rate)) {
            shift += at - skip;
            skip = at;
        }
    }

    // Walks the queue from index `first` at the given depth; `end` receives the index of the
    // loop end that finished a loop.
    Result Walk(size_t first, int repeat, int depth, size_t& end) {
        std::vector<StreamSegment>& segments = inst->segments;
        size_t i = first;
        int64_t iterationSkip = skip, iterationRemaining = remaining;
        for (;;) {
            if (i >= segments.size()) {
                if (depth > 0)
                    return QueueEnded;
                Silence();
                return Filled;
            }
            StreamSegment& s = segments[i];
            switch (s.kind) {
            case StreamSegment::LoopStart: {
                size_t loopEnd = 0;
                Result r = Walk(i + 1, s.repeatCount, depth + 1, loopEnd);
                if (r == Filled)
                    return Filled;
                i = r == QueueEnded ? segments.size() : loopEnd + 1;
                break;
            }
            case StreamSegment::LoopEnd:
                if (depth == 0) {  // a loop end without its start
                    ++i;
                    break;
                }
                --repeat;
                // A pass that neither skipped nor wrote anything would repeat forever.
                if (repeat < 1 || (skip == iterationSkip && remaining == iterationRemaining)) {
                    end = i;
                    return LoopFinished;
                }
                iterationSkip = skip;
                iterationRemaining = remaining;
                i = first;
                break;
            case StreamSegment::OggClip: {
                int64_t length = s.frames;
                if (skip >= length) {
                    skip -= length;
                    ++i;
                    break;
                }
                if (adopt)
                    Adopt(s);
                int64_t left = length - skip;
                if (remaining <= left) {
                    WriteClip(s, skip, remaining);
                    skip += remaining;
                    remaining = 0;
                    return Filled;
                }
                WriteClip(s, skip, left);
                remaining -= left;
                skip = 0;
                ++i;
                break;
            }
            default:
                ++i;
                break;
            }
        }
    }

    void Silence() {
        writer.Fill(SilenceByte(), size_t(remaining) * size_t(bytesPerFrame));
        remaining = 0;
        if (double(skip) / rate > ringDuration + 0.1) {
            StopSound(inst);
            if (inst->voice >= 0)
                StopVoice(inst->voice);
        }
    }
};

} // namespace

StreamFormat GetStreamFormat() {
    std::lock_guard<std::mutex> lock(g_formatMutex);
    return g_format;
}

void SetStreamFormat(int samplesPerSecond, int bitsPerSample) {
    std::lock_guard<std::mutex> lock(g_formatMutex);
    g_format.samplesPerSecond = samplesPerSecond;
    g_format.bitsPerSample = bitsPerSample;
}

void QueueLoopStart(int id) {
    StreamSegment s;
    s.kind = StreamSegment::LoopStart;
    s.repeatCount = kLoopRepeatCount;
    Append(id, std::move(s));
}

void QueueLoopEnd(int id) {
    StreamSegment s;
    s.kind = StreamSegment::LoopEnd;
    Append(id, std::move(s));
}

void QueueOggSegment(int id, const uint8_t* bytes, size_t size) {
    platform::AutoLock lock(GetSoundEngineLock());
    SoundInstance* inst = FindStream(id);
    if (!inst || inst->bytesPerFrame <= 0)
        return;
    SoundHeader header;
    size_t oggOffset = 0;
    if (!SplitOggFile(bytes, size, header, oggOffset))
        return;
    StreamSegment s;
    s.kind = StreamSegment::OggClip;
    s.dataSize = header.dataSize;
    s.frames = header.dataSize / uint32_t(inst->bytesPerFrame);
    s.reader = OpenOggMemory(bytes + oggOffset, size - oggOffset);
    if (!s.reader)
        return;
    inst->segments.push_back(std::move(s));
}

void FeedStream(SoundInstance* inst, bool restart) {
    platform::AutoLock lock(GetSoundEngineLock());
    if (!inst || !(inst->flags & SOUND_PLAYING) || inst->voice < 0)
        return;
    SoundVoice& voice = GetSoundVoice(inst->voice);
    if (inst->segments.empty()) {
        StopSound(inst);
        StopVoice(inst->voice);
        return;
    }
    int rate = inst->samplesPerSecond, bpf = inst->bytesPerFrame;
    if (!voice.buffer || rate <= 0 || bpf <= 0)
        return;
    double ringDuration = double(kStreamRingBytes) / (double(bpf) * rate);
    // The stream follows what the device really plays, not the clock: a device whose clock
    // runs slower or faster than ours neither skips nor repeats. It rewinds to the clock's
    // place only on a start or a regained voice, or when the device ran past what was
    // written (an underrun). A look more than half a ring after the last one counts as an
    // underrun: the ring is held half full, and the cursor may have gone round.
    double now = GetSoundRealTime();
    uint32_t play = voice.buffer->GetCurrentPosition() % kStreamRingBytes;
    uint32_t write = uint32_t(voice.writePosition) % kStreamRingBytes;
    uint32_t played = (play + kStreamRingBytes - inst->streamCursor) % kStreamRingBytes;
    uint32_t written = (write + kStreamRingBytes - inst->streamCursor) % kStreamRingBytes;
    bool rewound = restart || played > written || now - inst->streamLookTime > ringDuration / 2;
    inst->streamLookTime = now;
    double fill;
    if (rewound) {
        double elapsed = GetSoundClock(inst->clockClass) - inst->startTime;
        voice.buffer->SetCurrentPosition(0);
        voice.writePosition = 0;
        inst->streamCursor = 0;
        inst->streamPosition = Frames(elapsed, rate);
        inst->positioned = true;
        fill = 0.4 * ringDuration;
    } else {
        inst->streamCursor = play;
        uint32_t ahead = (write + kStreamRingBytes - play) % kStreamRingBytes;
        if (ahead >= kStreamRingBytes / 2)
            return;
        fill = double(kStreamRingBytes / 2 - ahead) / (double(bpf) * rate);
    }

    int64_t frames = Frames(fill, rate);
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    bool locked = false;
    for (int attempt = 0; attempt < 3 && !locked; ++attempt) {
        locked = frames > 0 && voice.buffer->Lock(uint32_t(voice.writePosition), uint32_t(frames * bpf), &p1, &n1, &p2, &n2);
        if (!locked)
            frames = int64_t(frames * 0.7);
    }
    if (!locked)
        return;

    // The locked region less one frame.
    int64_t count = frames - 1;
    RingWriter writer(voice, p1, n1, p2, n2);
    Renderer renderer{inst, writer, rate, bpf, ringDuration, inst->streamPosition, count, rewound, 0};
    size_t unused = 0;
    renderer.Walk(0, 0, 0, unused);
    voice.buffer->Unlock();
    inst->streamPosition += renderer.shift + count;
}

} // namespace Zestra
