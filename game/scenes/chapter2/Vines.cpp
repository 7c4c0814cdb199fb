/*
 * Works out the puzzle's answers from what the caller passes in and keeps no state between calls.
 * VineRopes turns one row of the level table into ropes with widget names, and VinesCrossing tests
 * those ropes pair by pair against the point positions. LevelOfRegistry relies on the same point
 * naming to recognise a level among the restored targets.
 */
#include "game/scenes/chapter2/Vines.h"

#include <algorithm>

namespace {

struct Pair {
    int first, second;
};
const std::vector<Pair> kLevels[kVineLevels] = {
    {{1, 4}, {1, 2}, {5, 2}, {5, 3}, {4, 2}, {4, 3}},
    {{1, 2}, {5, 2}, {6, 3}, {3, 4}, {6, 4}, {1, 5}, {1, 4}},
    {{1, 3}, {1, 5}, {1, 6}, {6, 2}, {2, 4}, {3, 6}, {4, 6}, {2, 5}},
};

bool ValidPoint(int point) { return point >= 1 && point <= kVinePoints; }

bool SharePoint(const TVineRope& a, const TVineRope& b) {
    return a.first == b.first || a.first == b.second || a.second == b.first || a.second == b.second;
}

bool Cross(const TVineRope& a, const TVineRope& b, const TVinePositions& at) {
    // Points count from 1 and positions from 0, so a point 0 would turn into a huge index in the
    // size_t cast below.
    if (!ValidPoint(a.first) || !ValidPoint(a.second) || !ValidPoint(b.first) || !ValidPoint(b.second))
        return false;
    hxPoint2 meet;
    return IntersectSegments(at[size_t(a.first - 1)], at[size_t(a.second - 1)], at[size_t(b.first - 1)],
                             at[size_t(b.second - 1)], &meet);
}

} // namespace

int VinePointCount(int level) {
    if (level < 1 || level > kVineLevels)
        return 0;
    return level == 1 ? 5 : 6;
}

std::string VinePointName(int point, int level) {
    return "point_" + std::to_string(point) + "_lvl" + std::to_string(level);
}

std::string VineRopeName(int rope, int level) {
    return "rope_" + std::to_string(rope) + "_lvl" + std::to_string(level);
}

std::vector<TVineRope> VineRopes(int level) {
    std::vector<TVineRope> ropes;
    if (level < 1 || level > kVineLevels)
        return ropes;
    const std::vector<Pair>& pairs = kLevels[level - 1];
    // The widget number is the pair's index plus 1, so reordering a row renames its vines: in
    // level 2 the third pair, 6 and 3, is "rope_3_lvl2".
    for (size_t i = 0; i < pairs.size(); ++i)
        ropes.push_back({pairs[i].first, pairs[i].second, VineRopeName(int(i) + 1, level)});
    return ropes;
}

TVinesVerdict VinesCrossing(const std::vector<TVineRope>& ropes, const TVinePositions& positions,
                            const std::vector<bool>& judged) {
    TVinesVerdict verdict;
    verdict.lit.assign(ropes.size(), false);
    for (size_t r = 0; r < ropes.size(); ++r) {
        // A judged list shorter than ropes leaves the vines past its end judged.
        if (r < judged.size() && !judged[r])
            continue;
        // Runs over unjudged vines too and stops at the first crossing, since one is enough to
        // light the vine.
        for (size_t s = 0; s < ropes.size() && !verdict.lit[r]; ++s)
            if (s != r && !SharePoint(ropes[r], ropes[s]) && Cross(ropes[r], ropes[s], positions))
                verdict.lit[r] = true;
        if (verdict.lit[r])
            verdict.solved = false;
    }
    return verdict;
}

hxPoint2 VineDropPosition(float x, float y) {
    // Each axis is limited on its own: a drop at (1100, 300) lands at (1023, 300).
    return {std::clamp(x, 0.0f, float(kVineRightmost)), std::clamp(y, 0.0f, float(kVineLowest))};
}

TVinesResume LevelOfRegistry(int progress, const std::vector<std::string>& targets, bool winResumes) {
    if (progress <= 0)
        return {};
    if (progress >= 2)
        return {kVinesDone, false};
    // Progress is 1 from here on. The search goes upward, so the lowest level with its first point
    // among the targets wins.
    for (int level = 1; level <= kVineLevels; ++level)
        if (std::find(targets.begin(), targets.end(), VinePointName(1, level)) != targets.end())
            return {level, true};
    return winResumes ? TVinesResume{kVinesDone, false} : TVinesResume{1, false};
}
