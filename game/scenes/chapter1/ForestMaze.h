#pragma once
// The forest maze's fixed rules: the walk of 20 positions with its go and back arrows,
// the names of the arrow widgets and their animations, and the texts the walk and the
// wrong ways answer with. Pure, so the scene and its tests share them.
#include <array>
#include <string>
#include <vector>

namespace ForestMaze {

constexpr int kPositions = 20;
constexpr int kStart = 0;
constexpr int kGoal = 5;

// For each position the positions its go arrows lead to, in order.
using GoLists = std::array<std::vector<int>, kPositions>;
// For each position the position its back arrow leads to (one entry or none).
using BackLists = std::array<std::vector<int>, kPositions>;
GoLists MakeGoLists();
BackLists MakeBackLists();

// A position read from outside (a save): one outside 0..19 is the start.
int BoundPosition(int position);

// "Target_%02d", "Target_Back_%02d", "screen\Screen_05_p2\go_%02d.xml",
// "screen\Screen_05_p2\back_%02d.xml".
std::string GoWidget(int position);
std::string BackWidget(int position);
std::string GoAnimation(int position);
std::string BackAnimation(int position);

// The position of a go widget's name (a "Target_" name whose 8th and 9th characters are
// digits, the number read from the 8th on), else -1. The number may lie outside 1..19.
int GoWidgetPosition(const std::string& name);
// Whether the name is a back widget's ("Target_Back_" with digits as 13th and 14th).
bool IsBackWidget(const std::string& name);

// The message that follows a go animation at that position, chosen by a random value
// (0..32767); empty outside 1..19.
std::string WanderMessage(int position, int random);
// The message of a wrong-way arrow, chosen by a random value.
std::string WrongWayMessage(int random);

} // namespace ForestMaze
