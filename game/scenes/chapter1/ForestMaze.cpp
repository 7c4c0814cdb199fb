/*
 * Keeps the walk in one table, kNodes, indexed by position, and derives from it both the arrow
 * lists and the choice of wandering text. MakeGoLists and MakeBackLists copy the table out for a
 * caller, while the name functions turn a position into a widget or file name and GoWidgetPosition
 * turns a clicked name back into a number. That number is not bounded here, so a caller must check
 * it before using it as an index.
 */
#include "game/scenes/chapter1/ForestMaze.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace ForestMaze {

namespace {

struct Node {
    std::vector<int> go;
    int back; // -1: none
};

// The shortest way is 0, 1, 2, 3, 4, 5; everything else ends in a dead end.
const Node kNodes[kPositions] = {
    {{1, 11}, -1}, {{2, 6}, 0}, {{8, 3}, 1}, {{4}, 2},   {{9, 5}, 3},   {{}, -1},      {{7}, 1},
    {{}, 6},       {{}, 2},     {{10}, 4},   {{}, 9},    {{12}, 0},     {{13, 14}, 11}, {{}, 12},
    {{15, 16}, 12}, {{}, 14},   {{17}, 14},  {{18, 19}, 16}, {{}, 17},  {{}, 17},
};

// The longest name, a back animation's, stays well under 64 characters even with an 11-character
// int, and snprintf would cut rather than overrun.
std::string Numbered(const char* format, int position) {
    char text[64];
    std::snprintf(text, sizeof text, format, position);
    return text;
}

// The index is tested first, so short names are simply no match; the cast is needed because
// isdigit is undefined for negative char values.
bool Digit(const std::string& name, size_t index) {
    return index < name.size() && std::isdigit(static_cast<unsigned char>(name[index]));
}

} // namespace

GoLists MakeGoLists() {
    GoLists lists;
    for (int i = 0; i < kPositions; ++i)
        lists[i] = kNodes[i].go;
    return lists;
}

BackLists MakeBackLists() {
    BackLists lists;
    // Positions 0 and 5 have -1 and so keep an empty list.
    for (int i = 0; i < kPositions; ++i)
        if (kNodes[i].back >= 0)
            lists[i].push_back(kNodes[i].back);
    return lists;
}

int BoundPosition(int position) { return position >= 0 && position < kPositions ? position : kStart; }

std::string GoWidget(int position) { return Numbered("Target_%02d", position); }
std::string BackWidget(int position) { return Numbered("Target_Back_%02d", position); }
std::string GoAnimation(int position) { return Numbered("screen\\Screen_05_p2\\go_%02d.xml", position); }
std::string BackAnimation(int position) { return Numbered("screen\\Screen_05_p2\\back_%02d.xml", position); }

// "Target_07" gives 7; "Target_Back_07" gives -1, since its character at index 7 is a letter.
int GoWidgetPosition(const std::string& name) {
    if (name.find("Target_") == std::string::npos || !Digit(name, 7) || !Digit(name, 8))
        return -1;
    // Bounded: a long run of digits must not overflow.
    return int(std::strtol(name.substr(7, 4).c_str(), nullptr, 10));
}

bool IsBackWidget(const std::string& name) {
    return name.find("Target_Back_") != std::string::npos && Digit(name, 12) && Digit(name, 13);
}

std::string WanderMessage(int position, int random) {
    static const char* const kOnTheWay[] = {
        "What looms in there? Could not discern...",
        "Where am I? I don't want to get lost.",
        "I feel I am close to the ruins.",
    };
    static const char* const kSideBranch[] = {
        "I think I've already been here... but... something changed...",
        "What a strange forest, I think I've already walked here...",
        "I think I am lost. It would be better to chek the map.",
        "Creepy... something is watching at me.",
        "What a strange feeling... the forest is... alive?!",
    };
    if (position < 1 || position >= kPositions)
        return std::string();
    // Tested before the dead ends because the goal, 5, has no go arrows either and would otherwise
    // get the dead-end text.
    if (position <= kGoal)
        return kOnTheWay[random % 3];
    if (kNodes[position].go.empty())
        return "What a strange forest. I am lost and in dead end - maybe, it would be better to go back and choose "
               "another way.";
    // Left for side positions that lead on, such as 6 or 11; random must not be negative, or the
    // remainder would index before the array.
    return kSideBranch[random % 5];
}

std::string WrongWayMessage(int random) {
    static const char* const kTexts[] = {
        ("What a strange forest, I think I've already walked here, but something changed... Without drawing a map I "
         "definitly won't reach the ruins in such a fog..."),
        "I think I am lost. It would be better to go back and try to mark my way on the map with coal piece.",
        "Creepy... something is watching at me. I'd better not go to the deep forest without marking my way on a map.",
    };
    return kTexts[random % 3];
}

} // namespace ForestMaze
