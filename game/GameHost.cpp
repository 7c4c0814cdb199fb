/*
 * Holds the global game pointer and a difficulty query that tolerates null.
 */
#include "game/GameHost.h"

GameHost* gGameHost = nullptr;

int CurrentDifficulty() { return gGameHost ? gGameHost->Difficulty() : 1; }
