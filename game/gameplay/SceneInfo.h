#pragma once
// What names a scene of the story and what its frame registers for it: its state, class,
// number part, node of the hint graph, kind, which objects list it counts in, and the
// close names of a location's close-ups. A scene class is made from its row
// (game/scenes/StoryScenes.h); the frame derives every name from it.
#include <string>

enum class TSceneKind { kLocation, kPuzzle, kSearch };

struct TSceneInfo {
    int state;             // 23
    const char* className; // "TScreen_08"
    const char* number;    // "08", "08P1": the scene is "Screen_08", saved as "Screen_08_State"
    int sceneId;           // its node of the hint graph: 108
    TSceneKind kind;
    bool pictureList; // its found objects are counted in the picture list, else the text list
    int closeNames;   // a location's close names, "S08_ZOOM1_CLOSE" and on; some bound to nothing
};

// "S08_ZOOM1_CLOSE" for k 0 of the location "08".
std::string CloseName(const TSceneInfo& info, int k);
// "s_08P1_skip" for a puzzle; empty for the other kinds.
std::string SkipName(const TSceneInfo& info);
