#pragma once
// The game's sound effects by fixed effect id (0-169). Every effect gets one sound of the
// engine at start-up, so that a play never reads a file: a play is a look-up and an
// engine call. Positional effects are placed on a circle around the listener at each play.
// Also the random ambient sounds that the scenes schedule on the game clock.
#include <map>
#include <vector>

// One record of the effect table.
struct TSoundEffect {
    int id;
    const char* file; // below "sounds\"
    float volume;
    bool positional;
};

constexpr int kSoundEffectCount = 170;
// The effects in id order (the id equals the position), then an end record whose file is
// null.
extern const TSoundEffect SoundEffectTable[kSoundEffectCount + 1];

struct TSoundBankEntry {
    int soundId = 0; // the engine's instance; 0 when its file could not be used
    float volume = 1.0f;
    bool looping = false; // set by the last play
    bool positional = false;
    int plays = 0; // how often it was asked to play since the bank was filled
};

class TSoundBank {
public:
    // Fills the bank from the table; once, from the game's start-up.
    void Load();
    // An id not in the bank does nothing.
    void Play(int effect, bool loop);
    void Stop(int effect);
    // Stops every effect whose last play was looping.
    void StopLooping();
    // One of the three success sounds (66 to 68), once.
    void PlayRandomSuccess();
    // Forgets the effects; the engine releases their sounds at its shutdown.
    void Clear() { entries_.clear(); }
    // Null for an id not in the bank.
    const TSoundBankEntry* Find(int effect) const;

private:
    std::map<int, TSoundBankEntry> entries_;
};

// One entry of an ambient-sound list that the main menu or a scene owns.
struct TAmbientSound {
    std::vector<int> ids;    // effects to choose from
    float nextPlayTime = 0;  // seconds of game time
    float minDelay = 0;
    float maxDelay = 0;
};

// Once per update by the list's owner: every entry whose time has come plays one of its
// effects and draws its next time between its two delays. The game clock stands still
// while the game is paused, and so do the entries.
void UpdateAmbientSounds(std::vector<TAmbientSound>& list);
