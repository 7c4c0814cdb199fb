#pragma once
// The vines puzzle's rules: the three levels' points and vines, which vines cross, where a
// dropped point lands, and the level a saved game resumes.
#include "engine/ui/hxMath.h"

#include <array>
#include <string>
#include <vector>

constexpr int kVinePoints = 6, kVineLevels = 3;
// The level after the last: every vine is untangled.
constexpr int kVinesDone = kVineLevels + 1;

// A vine between two points of its level, numbered from 1.
struct TVineRope {
    int first = 0;
    int second = 0;
    std::string widget; // "rope_3_lvl2"
};

// Entry k holds point k + 1, in play-area coordinates.
using TVinePositions = std::array<hxPoint2, kVinePoints>;

// 5 or 6 for levels 1 to 3, else 0.
int VinePointCount(int level);
// "point_3_lvl2", "rope_3_lvl2"
std::string VinePointName(int point, int level);
std::string VineRopeName(int rope, int level);
// The level's vines in their fixed order; none outside 1 to 3.
std::vector<TVineRope> VineRopes(int level);

struct TVinesVerdict {
    std::vector<bool> lit; // per vine: it crosses another
    bool solved = true;    // no two vines cross
};
// Vines that share a point never cross; a vine touching another's end does, unless the
// two are parallel. A vine whose judged entry is false (it has no widget) is not judged
// itself, yet still crosses the others (an empty judged judges every vine).
TVinesVerdict VinesCrossing(const std::vector<TVineRope>& ropes, const TVinePositions& positions,
                            const std::vector<bool>& judged = {});

// Where a point put down at a play-area position lands: on the play area above the game
// menu's panel (x 0 to 1023, y 0 to 639), where it can be picked up again.
hxPoint2 VineDropPosition(float x, float y);
constexpr int kVineRightmost = 1023, kVineLowest = 639;

// The level a full load resumes, from the progress word, the restored targets and whether
// the restored win animation runs on: 0 untouched; kVinesDone once the vines are off the
// tree; while untangling, the level whose first point is a target, with the saved
// positions, else the end of the untangling when the win runs on, else level 1 afresh.
struct TVinesResume {
    int level = 0;
    bool savedPositions = false;
};
TVinesResume LevelOfRegistry(int progress, const std::vector<std::string>& targets, bool winResumes);
