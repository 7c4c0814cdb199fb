#pragma once
// The engine's clocks: seconds since the program started on the performance counter,
// and the pausable game clock that stands still while the game is paused. Every timed
// behaviour reads one of them. The counter follows the platform's clock source, so
// tests step both by hand; inside, times are kept as doubles so that long sessions keep
// their precision, and the double forms are what the sound engine is given.

// Takes the counter's start (the program entry, before anything reads the clock) and
// resets the pause state.
void hxStartClock();

// Seconds since the start.
float hxGetTime();
double hxGetTimeSeconds();
// hxGetTime less the time spent paused; while paused, the value at the moment of pausing.
float hxGetGameTime();
double hxGetGameTimeSeconds();
// A second pause keeps the first; resuming a running clock does nothing.
void hxPauseGameTime(bool pause);
// The last value given to hxPauseGameTime.
bool hxIsGameTimePaused();

// The sound engine's real-time and game clocks follow these two clocks.
void hxInstallSoundClocks();
