/*
 * Holds the fixed table of story scenes and finds a row by game state. The table is built on the
 * first call and lives until the program ends, so references to its rows stay valid. StoryScene
 * relies on the rows standing in state order without gaps, because it computes the index instead
 * of searching.
 */
#include "game/scenes/StoryScenes.h"

namespace {

constexpr TSceneKind L = TSceneKind::kLocation, P = TSceneKind::kPuzzle, H = TSceneKind::kSearch;
constexpr bool kPictures = true, kText = false;

} // namespace

// A row inserted or dropped in the middle shifts the later ones, and StoryScene would then answer
// with the wrong scene.
const std::vector<TSceneInfo>& StoryScenes() {
    // state, class, number part, hint-graph id, kind, objects list, close names
    static const std::vector<TSceneInfo> rows = {
        {23, "TScreen_08", "08", 108, L, kPictures, 3},     {24, "TScreen_08P1", "08P1", 1081, P, kPictures, 0},
        {25, "TScreen_09", "09", 109, L, kPictures, 2},     {26, "TScreen_10", "10", 110, L, kPictures, 2},
        {27, "TScreen_10P1", "10P1", 1101, P, kText, 0},    {28, "TScreen_10H1", "10H1", 1102, H, kText, 0},
        {29, "TScreen_11", "11", 111, L, kPictures, 3},     {30, "TScreen_12", "12", 112, L, kPictures, 3},
        {31, "TScreen_12H1", "12H1", 1122, H, kText, 0},    {32, "TScreen_12P1", "12P1", 1121, P, kText, 0},
        {33, "TScreen_13", "13", 113, L, kText, 3},         {34, "TScreen_14", "14", 114, L, kPictures, 3},
        {35, "TScreen_15", "15", 115, L, kPictures, 2},     {36, "TScreen_15P1", "15P1", 1151, P, kText, 0},
        {37, "TScreen_16", "16", 116, L, kPictures, 2},     {38, "TScreen_16H1", "16H1", 1161, H, kText, 0},
        {39, "TScreen_16P1", "16P1", 1162, P, kText, 0},    {40, "TScreen_17", "17", 117, L, kPictures, 3},
        {41, "TScreen_18", "18", 118, L, kPictures, 3},     {42, "TScreen_18P1", "18P1", 1181, P, kText, 0},
        {43, "TScreen_18H1", "18H1", 1182, H, kText, 0},    {44, "TScreen_19", "19", 119, L, kPictures, 0},
        {45, "TScreen_20", "20", 120, L, kPictures, 2},     {46, "TScreen_20P1", "20P1", 1201, P, kPictures, 0},
        {47, "TScreen_21", "21", 121, L, kPictures, 2},     {48, "TScreen_22", "22", 122, L, kPictures, 2},
        {49, "TScreen_22P1", "22P1", 1221, P, kPictures, 0},
    };
    return rows;
}

// State 30 gives index 30 - 23 = 7, the row of TScreen_12. State 22 or 50 gets the row of 23, so a
// caller that must tell them apart has to check the state itself.
const TSceneInfo& StoryScene(int state) {
    const std::vector<TSceneInfo>& rows = StoryScenes();
    return state >= kFirstStoryState && state <= kLastStoryState ? rows[size_t(state - kFirstStoryState)] : rows.front();
}
