#pragma once
// The station yard as pure rules: the work left in its three close-ups (the outhouse, the
// water pipe, the cab), whether the yard or a scene beyond it has work for the hint graph,
// and what the hint does. The yard scene applies the answers; tests read them as tables.
#include "game/gameplay/SceneHint.h"

#include <functional>

struct TYardProgress {
    bool zoom1 = false, zoom2 = false, zoom3 = false;
    bool switched = false; // the point switch
    // The outhouse: the bar sawn, the door, the newspaper, the cabinet and its four tools.
    bool sawUsed = false, doorOpened = false, gazetteRead = false, cabinetOpened = false;
    bool jackTaken = false, hammerTaken = false, sawHandleTaken = false, oilerTaken = false;
    // The pipe: cloth, oil, clamp, then the valve.
    bool clothUsed = false, pipeOiled = false, clampUsed = false, waterStarted = false;
    // The cab: the skeleton, the clamp to take, the lever oiled, coal, the fire, the yoke.
    bool skeletonSeen = false, clampTaken = false, leverOiled = false, coalUsed = false, fireStarted = false;
    bool yokeUsed = false;
};

// Whether the inventory holds the item (its widget name).
using TYardHolds = std::function<bool(const char* item)>;
// Whether the scene of that state has work (asked from the yard, or on the same search).
using TYardAsk = std::function<bool(int state)>;

constexpr int kYardHallState = 48, kYardUnderTrainState = 31, kYardPuzzleState = 32;

// The outhouse's work (its conditions 1 to 8 in order), the pipe's (1 to 4).
bool OuthouseWork(const TYardProgress& p, const TYardHolds& holds);
bool PipeWork(const TYardProgress& p, const TYardHolds& holds);
// The cab's (1 to 7): the control puzzle is asked once the skeleton has shown the way.
bool CabWork(const TYardProgress& p, const TYardHolds& holds, const TYardAsk& ask);
// The yard's open work in the hint graph: the switch, the station hall and the way under
// the train, then its close-ups.
bool YardWork(const TYardProgress& p, const TYardHolds& holds, const TYardAsk& ask);

// The hint once no pickable took it; ask tells whether a neighbour has work from here.
TSceneHint YardHint(const TYardProgress& p, const TYardHolds& holds, const TYardAsk& ask);
