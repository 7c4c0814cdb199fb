#include "framework/sound/MusicPlayer.h"

#include "framework/files/SoundHeader.h"
#include "framework/sound/OggMemoryReader.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundFiles.h"
#include "framework/sound/SoundStream.h"
#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace Zestra {

std::atomic<bool> g_audioPumpStop{false};

namespace {

// Wakes the pump from its sleep when it is to stop.
std::mutex g_pumpMutex;
std::condition_variable g_pumpWake;

void StopPump(platform::Thread& pump) {
    {
        std::lock_guard<std::mutex> lock(g_pumpMutex);
        g_audioPumpStop = true;
    }
    g_pumpWake.notify_all();
    pump.Join();
    g_audioPumpStop = false;
}

} // namespace

platform::CriticalSection& GetAudioLock() {
    // Keeps the pump's engine updates and main-window creation apart; the outermost lock.
    static platform::CriticalSection lock;
    return lock;
}

platform::CriticalSection& GetAmbienceLock() {
    // Guards the ambience player's tracks during its update; taken before the engine's.
    static platform::CriticalSection lock;
    return lock;
}

TrackPlayer::TrackPlayer(bool music, float fadeSeconds) : music_(music), fadeSeconds_(fadeSeconds) {}

TrackPlayer::~TrackPlayer() = default;

int TrackPlayer::Add(const std::string& name, float volume, bool restart) {
    TrackRecord track;
    if (!ReadSoundFile(name, track.data))
        return 0;
    SoundHeader header;
    size_t oggOffset = 0;
    if (!SplitOggFile(track.data.data(), track.data.size(), header, oggOffset))
        return 0;
    // Without a rate the track has no length and its frames no size.
    if (header.bytesPerSecond == 0 || header.samplesPerSecond == 0)
        return 0;
    track.size = int(track.data.size());
    track.length = float(double(header.dataSize) / header.bytesPerSecond);
    track.volume = volume;
    track.samplesPerSecond = header.samplesPerSecond;
    track.bits = uint8_t(header.bitsPerSample);
    track.stereo = header.channels == 2;
    track.restart = restart ? 1 : 0;
    tracks_.push_back(std::move(track));
    return int(tracks_.size());
}

int TrackPlayer::AddSilentTrack() {
    tracks_.emplace_back();
    return int(tracks_.size());
}

void TrackPlayer::StartTrack(uint16_t index, bool asNext) {
    const TrackRecord& track = tracks_[index - 1];
    if (track.data.empty()) { // a silent track has no sound
        (asNext ? nextId_ : currentId_) = 0;
        (asNext ? nextIndex_ : currentIndex_) = index;
        return;
    }
    double now = GetSoundRealTime();
    SetStreamFormat(int(track.samplesPerSecond), track.bits);
    uint32_t flags = SOUND_STREAM | SOUND_SMALL_ID | SOUND_NON_POSITIONAL | (track.stereo ? uint32_t(SOUND_STEREO_STREAM) : 0u);
    int id = CreateSound("MUSIC TRACK", flags);
    if (SoundInstance* inst = FindSound(id)) {
        inst->gainIndex = music_ ? 1 : 0;
        inst->priority = 20;
        inst->clockClass = 3;
        QueueLoopStart(id);
        QueueOggSegment(id, track.data.data(), track.data.size());
        QueueLoopEnd(id);
        inst->gain = 0.0f;
        if (!track.restart && track.length > 0) {
            StartSoundAt(id, SOUND_LOOPING, now - std::floor(now / track.length) * track.length);
        } else {
            // Its gain comes with the next Update, so its voice with the pump's next pass:
            // the track's own start is no lateness that would cut its beginning.
            inst->firstPassIsStart = true;
            StartSound(id, SOUND_LOOPING);
        }
    }
    if (asNext) {
        nextId_ = id;
        nextIndex_ = index;
    } else {
        currentId_ = id;
        currentIndex_ = index;
    }
}

void TrackPlayer::PlayTrack(uint16_t index) {
    if (index == 0 || index > tracks_.size())
        return;
    if (nextIndex_ != 0 && index == nextIndex_)
        return;
    // Ambience may fade back to the current track while another fades in; music may not.
    if (index == currentIndex_ && (music_ || nextIndex_ == 0))
        return;
    double fade = tracks_[index - 1].restart ? 1.0 : fadeSeconds_;
    if (currentIndex_ == 0) {
        fadeEnd_ = 0;
        fadeLength_ = 0;
        StartTrack(index, false);
        return;
    }
    if (nextIndex_ != 0) {
        ReleaseSound(currentId_);
        currentId_ = nextId_;
        currentIndex_ = nextIndex_;
        nextId_ = 0;
        nextIndex_ = 0;
    }
    fadeLength_ = fade;
    fadeEnd_ = GetSoundRealTime() + fade;
    StartTrack(index, true);
}

void TrackPlayer::Update() {
    double now = GetSoundRealTime();
    if (fadeEnd_ != 0 && fadeEnd_ < now) {
        ReleaseSound(currentId_);
        currentId_ = nextId_;
        currentIndex_ = nextIndex_;
        nextId_ = 0;
        nextIndex_ = 0;
        fadeEnd_ = 0;
    }
    SoundInstance* current = FindSound(currentId_);
    float currentVolume = currentIndex_ ? tracks_[currentIndex_ - 1].volume : 0.0f;
    if (fadeEnd_ <= now) {
        if (current)
            current->gain = std::max(currentVolume, 0.0f);
        return;
    }
    double r = std::clamp((fadeEnd_ - now) / fadeLength_, 0.0, 1.0);
    if (current)
        current->gain = std::max(float(currentVolume * r), 0.0f);
    if (SoundInstance* next = FindSound(nextId_)) {
        float nextVolume = tracks_[nextIndex_ - 1].volume;
        next->gain = std::max(float((1.0 - r) * nextVolume), 0.0f);
    }
}

void TrackPlayer::ReleaseSounds() {
    ReleaseSound(currentId_);
    ReleaseSound(nextId_);
    currentId_ = nextId_ = 0;
    currentIndex_ = nextIndex_ = 0;
    fadeEnd_ = fadeLength_ = 0;
}

void TrackPlayer::Clear() {
    ReleaseSounds();
    tracks_.clear();
}

AmbiencePlayer::AmbiencePlayer() : TrackPlayer(false, 2.0f) {}
// Each player's own Clear: a subclass's override would not run from a destructor.
AmbiencePlayer::~AmbiencePlayer() { TrackPlayer::Clear(); }

int AmbiencePlayer::AddTrack(const std::string& name, float volume) { return Add(name, volume, false); }

void AmbiencePlayer::Update() {
    platform::AutoLock lock(GetAmbienceLock());
    TrackPlayer::Update();
}

MusicPlayer::MusicPlayer() : TrackPlayer(true, 5.0f) {}
MusicPlayer::~MusicPlayer() { MusicPlayer::Clear(); }

int MusicPlayer::AddTrack(const std::string& name, float volume, bool restart) { return Add(name, volume, restart); }

void MusicPlayer::StartAudioPump() {
    if (pump_.Running())
        return;
    g_audioPumpStop = false;
    pump_.Start(AudioPumpThreadProc);
}

void MusicPlayer::Clear() {
    if (pump_.Running())
        StopPump(pump_);
    TrackPlayer::Clear();
}

void AudioPumpThreadProc() {
    const double kPeriod = 0.1;
    const auto kShortest = std::chrono::milliseconds(10), kLongest = std::chrono::milliseconds(100);
    auto sleep = std::chrono::duration<double>(kShortest);
    for (;;) {
        // Paced on wall time: a hand-stepped test clock must move only when its test moves it.
        // It sleeps until the engine's update is next due (the main thread's updates keep
        // putting that off), not less than 10 ms nor more than 0.1 s.
        {
            std::unique_lock<std::mutex> lock(g_pumpMutex);
            if (g_pumpWake.wait_for(lock, sleep, [] { return g_audioPumpStop.load(); }))
                return;
        }
        double now = GetSoundRealTime();
        platform::AutoLock lock(GetAudioLock());
        if (now > GetSoundEngineLastUpdate() + kPeriod)
            UpdateSoundEngine();
        const double due = GetSoundEngineLastUpdate() + kPeriod - now;
        sleep = std::clamp(std::chrono::duration<double>(due), std::chrono::duration<double>(kShortest),
                           std::chrono::duration<double>(kLongest));
    }
}

} // namespace Zestra
