#pragma once
// Music and ambience: each player keeps a list of tracks (Ogg files held whole in memory)
// and plays one at a time as a looping stream, cross-fading to the next. The music player
// also owns the audio pump, the thread that updates the sound engine every 0.1 s.
#include "platform/Thread.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Zestra {

struct TrackRecord {
    std::vector<uint8_t> data;  // the whole file: 44-byte header + Ogg Vorbis
    int size = 0;
    float length = 0;           // seconds: header data size / bytes per second
    float volume = 0;
    uint32_t samplesPerSecond = 0;
    uint8_t bits = 0;
    uint8_t stereo = 0;
    uint8_t restart = 0;        // 1: start from the beginning, cross-fade in 1 s
};

// What both players share; the two differ in fade length, gain table and locking.
class TrackPlayer {
public:
    virtual ~TrackPlayer();

    // 1-based; 0 or a number past the last track does nothing.
    void PlayTrack(uint16_t index);
    // Once per fixed update: ends a finished cross-fade and sets the gains.
    virtual void Update();
    virtual void Clear();

    int GetTrackCount() const { return int(tracks_.size()); }
    // A silent track in the next place, so that the tracks after a missing file keep
    // their numbers; playing it fades the current track out.
    int AddSilentTrack();
    const TrackRecord& GetTrack(int index) const { return tracks_.at(size_t(index)); }

    int CurrentSound() const { return currentId_; }
    uint16_t CurrentTrack() const { return currentIndex_; }
    int NextSound() const { return nextId_; }
    uint16_t NextTrack() const { return nextIndex_; }

protected:
    TrackPlayer(bool music, float fadeSeconds);
    int Add(const std::string& name, float volume, bool restart);
    // Releases the players' own sounds, which read the tracks' bytes.
    void ReleaseSounds();

private:
    void StartTrack(uint16_t index, bool asNext);

    bool music_;
    float fadeSeconds_;
    std::vector<TrackRecord> tracks_;
    int currentId_ = 0, nextId_ = 0;
    uint16_t currentIndex_ = 0, nextIndex_ = 0;
    double fadeEnd_ = 0, fadeLength_ = 0;
};

class AmbiencePlayer : public TrackPlayer {
public:
    AmbiencePlayer();
    ~AmbiencePlayer() override;
    // The track count after adding; 0 when the file is missing or not a sound.
    int AddTrack(const std::string& name, float volume);
    void Update() override;
};

class MusicPlayer : public TrackPlayer {
public:
    MusicPlayer();
    ~MusicPlayer() override;
    int AddTrack(const std::string& name, float volume, bool restart);
    // Starts the audio pump unless it runs.
    void StartAudioPump();
    bool AudioPumpRunning() const { return pump_.Running(); }
    // Stops and joins the pump first.
    void Clear() override;

private:
    platform::Thread pump_;
};

// The pump's body: until the stop flag is set, updates the engine under the audio lock once
// 0.1 s have passed since its last update, looking again when that is next due (at least
// every 0.1 s, at most every 10 ms).
void AudioPumpThreadProc();
extern std::atomic<bool> g_audioPumpStop;
// Taken by the pump around each engine update, and by the main window's re-creation.
platform::CriticalSection& GetAudioLock();
// Taken by the ambience player's update.
platform::CriticalSection& GetAmbienceLock();

} // namespace Zestra
