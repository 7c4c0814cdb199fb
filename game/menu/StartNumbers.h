#pragma once
// The start numbers of "-screen": the scenes' own ids (100 + the location number for a
// location, that times ten plus k for its searches and puzzles), each with the game state
// the main menu's Play enters in place of loading the saved game.
#include <string>

// The state of a start number; 0 for a number of no scene.
int StateOfStartNumber(int number);
// The start numbers with their scenes, one line per location with its searches and
// puzzles, then the end screens.
std::string StartNumberList();
