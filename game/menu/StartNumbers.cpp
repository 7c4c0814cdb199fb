/*
 * Finds the game state for a start number and prints the table of numbers as text, both from the
 * same table.
 */
#include "game/menu/StartNumbers.h"

#include <algorithm>

namespace {

// The lookup takes the first match, so numbers must stay unique. States need not rise with the
// numbers: 1121 gives 32 and 1122 gives 31.
const struct {
    int number;
    int state;
    const char* scene;
} kStartNumbers[] = {
    {101, 7, "Screen_01"},    {1011, 8, "Screen_01P1"},  {102, 9, "Screen_02"},    {1021, 10, "Screen_02H1"},
    {103, 11, "Screen_03"},   {104, 12, "Screen_04"},    {1041, 13, "Screen_04P1"}, {105, 14, "Screen_05"},
    {1051, 15, "Screen_05P1"}, {1052, 16, "Screen_05P2"}, {1053, 17, "Screen_05H1"}, {106, 18, "Screen_06"},
    {1061, 19, "Screen_06P1"}, {107, 20, "Screen_07"},    {1071, 21, "Screen_07P1"}, {1072, 22, "Screen_07H1"},
    {108, 23, "Screen_08"},   {1081, 24, "Screen_08P1"}, {109, 25, "Screen_09"},    {110, 26, "Screen_10"},
    {1101, 27, "Screen_10P1"}, {1102, 28, "Screen_10H1"}, {111, 29, "Screen_11"},    {112, 30, "Screen_12"},
    {1121, 32, "Screen_12P1"}, {1122, 31, "Screen_12H1"}, {113, 33, "Screen_13"},    {114, 34, "Screen_14"},
    {115, 35, "Screen_15"},   {1151, 36, "Screen_15P1"}, {116, 37, "Screen_16"},    {1161, 38, "Screen_16H1"},
    {1162, 39, "Screen_16P1"}, {117, 40, "Screen_17"},    {118, 41, "Screen_18"},    {1181, 42, "Screen_18P1"},
    {1182, 43, "Screen_18H1"}, {119, 44, "Screen_19"},    {120, 45, "Screen_20"},    {1201, 46, "Screen_20P1"},
    {121, 47, "Screen_21"},   {122, 48, "Screen_22"},    {1221, 49, "Screen_22P1"}, {1, 51, "the game's end"},
    {2, 50, "the demo's end"}, {99, 50, "the demo's end"},
};

} // namespace

int StateOfStartNumber(int number) {
    for (const auto& entry : kStartNumbers)
        if (entry.number == number)
            return entry.state;
    // No entry has state 0, so callers can take it as no such start number.
    return 0;
}

std::string StartNumberList() {
    std::string list, line;
    // The table lists each location before its searches and puzzles: a number below
    // 1000 begins a line.
    for (const auto& entry : kStartNumbers) {
        if (entry.number < 1000 && !line.empty()) {
            list += line + "\n";
            line.clear();
        }
        // Pads to the next multiple of 18, but by at least two spaces. After the 15 characters of
        // "  101 Screen_01" the next entry begins at column 18; a line of 17 would be padded to
        // 19.
        if (!line.empty())
            line.resize(std::max<size_t>(line.size() + 2, (line.size() + 17) / 18 * 18), ' ');
        line += (line.empty() ? "  " : "") + std::to_string(entry.number) + " " + entry.scene;
    }
    // The loop stores a line only when the next one begins, so the last is added here.
    return list + line + "\n";
}
