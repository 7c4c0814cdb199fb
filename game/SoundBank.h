#pragma once
// The game's sound effects by fixed effect id (0-169).
class TSoundBank {
public:
    // Reads the effects' sounds; once, from the game's start-up.
    void Load() {}
    void Play(int /*effect*/, bool /*loop*/) {}
    void Stop(int /*effect*/) {}
    // Stops every effect that was started looping.
    void StopLooping() {}
    // One of the three success effects (66, 67, 68), chosen at random.
    void PlayRandomSuccess() {}
};
