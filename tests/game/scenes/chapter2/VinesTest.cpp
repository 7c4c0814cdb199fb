// The vines puzzle's rules without a game: which vines cross, the levels' start and
// solved positions, where a point put down lands, and the level a saved game resumes.
#include "game/scenes/chapter2/Vines.h"
#include "tests/game/scenes/chapter2/Screen_10P1Paths.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vines_test {

// Fills positions from the front and leaves the rest at zero, so vine point number n sits at index
// n - 1. The list must not be longer than TVinePositions, as nothing checks it.
TVinePositions At(std::initializer_list<hxPoint2> points) {
    TVinePositions positions{};
    size_t i = 0;
    for (const hxPoint2& p : points)
        positions[i++] = p;
    return positions;
}

// Point numbers count from 1. Widgets are named r1, r2 and so on, from the size before each push.
std::vector<TVineRope> Ropes(std::initializer_list<std::pair<int, int>> pairs) {
    std::vector<TVineRope> ropes;
    for (const auto& [a, b] : pairs)
        ropes.push_back({a, b, "r" + std::to_string(ropes.size() + 1)});
    return ropes;
}

// In the parallel row the directions are (100, 0) and (100, 0.0000005); their cross product is
// 0.00005, below 0.0001, so the vines stay unlit although they nearly overlap.
TEST(VinesCrossing, JudgesEachVineAgainstTheVinesSharingNoPoint) {
    const struct {
        const char* what;
        TVinePositions at;
        std::vector<TVineRope> ropes;
        // Empty means each vine is judged. A false entry keeps that vine itself unlit, yet it can
        // still light another that crosses it.
        std::vector<bool> judged;
        std::vector<bool> lit;
    } cases[] = {
        {"an X", At({{0, 0}, {100, 100}, {0, 100}, {100, 0}}), Ropes({{1, 2}, {3, 4}}), {}, {true, true}},
        {"apart", At({{0, 0}, {100, 0}, {0, 50}, {100, 50}}), Ropes({{1, 2}, {3, 4}}), {}, {false, false}},
        {"sharing a point, lying over each other", At({{0, 0}, {100, 0}, {50, 0}}), Ropes({{1, 2}, {1, 3}}), {},
         {false, false}},
        {"an end on the other", At({{0, 0}, {100, 0}, {50, 0}, {50, 80}}), Ropes({{1, 2}, {3, 4}}), {},
         {true, true}},
        {"ends meeting", At({{0, 0}, {100, 0}, {100, 0}, {100, 80}}), Ropes({{1, 2}, {3, 4}}), {}, {true, true}},
        {"parallel within 0.0001", At({{0, 0}, {100, 0}, {50, 0}, {150, 0.0000005f}}), Ropes({{1, 2}, {3, 4}}), {},
         {false, false}},
        {"no widget: not judged, still crossed", At({{0, 0}, {100, 100}, {0, 100}, {100, 0}}), Ropes({{1, 2}, {3, 4}}),
         {false, true}, {false, true}},
        {"a point out of range crosses nothing", At({{0, 0}, {100, 100}, {0, 100}, {100, 0}}),
         Ropes({{1, 7}, {3, 4}}), {}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TVinesVerdict verdict = VinesCrossing(c.ropes, c.at, c.judged);
        EXPECT_EQ(verdict.lit, c.lit);
        // Solved is expected exactly when no vine is lit, so the row with point 7 out of range
        // counts as solved.
        EXPECT_EQ(verdict.solved, c.lit == std::vector<bool>(c.lit.size(), false));
    }
    EXPECT_TRUE(VinesCrossing({}, TVinePositions{}).solved);
}

// The layout's points lie on a circle in number order; the moves of the happy path end
// each level without a crossing and keep one until their last.
TEST(VinesCrossing, TheLevelsStartTangledAndTheirMovesUntangleThemAtTheLast) {
    // startLit holds one value per vine in the order of VineRopes: six, seven and eight for the
    // three levels.
    const struct {
        int level;
        std::vector<bool> startLit;
    } levels[] = {
        {1, {true, false, true, true, true, false}},
        {2, {false, true, true, false, true, true, true}},
        {3, {true, true, false, true, true, true, true, true}},
    };
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        const int n = VinePointCount(l.level);
        TVinePositions at{};
        for (int k = 0; k < n; ++k) {
            // Point 1 lies at the top, (480, 150), and the numbers run clockwise with y growing
            // downward; a quarter turn gives (660, 330). Rounding puts the points on whole pixels.
            const float angle = 6.2831853f * float(k) / float(n);
            at[size_t(k)] = {std::round(480 + 180 * std::sin(angle)), std::round(330 - 180 * std::cos(angle))};
        }
        const std::vector<TVineRope> ropes = VineRopes(l.level);
        ASSERT_EQ(ropes.size(), l.startLit.size());
        // Checks the naming by the last vine, for example rope_6_lvl1 on level 1.
        EXPECT_EQ(ropes.back().widget, "rope_" + std::to_string(ropes.size()) + "_lvl" + std::to_string(l.level));
        EXPECT_EQ(VinesCrossing(ropes, at).lit, l.startLit);
        const std::vector<testing_support::VineMove>& moves = testing_support::VinesSolvingMoves(l.level);
        ASSERT_EQ(int(moves.size()), n);
        for (size_t m = 0; m < moves.size(); ++m) {
            at[size_t(moves[m].point - 1)] = {float(moves[m].x), float(moves[m].y)};
            // Each move is applied on top of those before it, and solved must stay false until the
            // last. Reordered moves that untangle the level early would fail here.
            EXPECT_EQ(VinesCrossing(ropes, at).solved, m + 1 == moves.size()) << "after move " << m;
        }
    }
    // Levels 0 and 4 lie outside the three played above and must give no points and no vines.
    EXPECT_EQ(VinePointCount(0), 0);
    EXPECT_TRUE(VineRopes(4).empty());
}

// Both limits are inclusive, x from 0 to 1023 and y from 0 to 639: a drop at (500, 760) lands at
// (500, 639), while (1023, 639) stays put.
TEST(VineDropPosition, StaysOnThePlayAreaAboveTheGameMenu) {
    const struct {
        float x, y, wantX, wantY;
    } drops[] = {{-100, 300, 0, 300}, {500, 760, 500, 639}, {1200, -5, 1023, 0}, {1023, 639, 1023, 639}};
    for (const auto& d : drops) {
        const hxPoint2 p = VineDropPosition(d.x, d.y);
        EXPECT_EQ(p.x, d.wantX) << d.x;
        EXPECT_EQ(p.y, d.wantY) << d.y;
    }
}

// With progress 1, a restored point target decides first: point_1_lvl3 gives level 3 with saved
// positions even when winResumes is true. Without such a target, winResumes chooses between
// kVinesDone and level 1. Progress 0 gives level 0, and 2 or 3 gives kVinesDone.
TEST(LevelOfRegistry, FollowsTheProgressWordAndTheRestoredTargets) {
    const struct {
        int progress;
        std::vector<std::string> targets;
        bool winResumes;
        int level;
        bool saved;
    } cases[] = {
        {0, {"Target_Back", "Target_use_glove"}, false, 0, false},
        {1, {"Target_Back", "point_1_lvl2", "point_2_lvl2"}, false, 2, true},
        {1, {"Target_Back", "point_1_lvl3"}, true, 3, true},
        {1, {"Target_Back"}, true, kVinesDone, false},
        {1, {"Target_Back"}, false, 1, false},
        {2, {"Target_Back", "Target_use_hatchet"}, false, kVinesDone, false},
        {3, {}, false, kVinesDone, false},
    };
    for (const auto& c : cases) {
        const TVinesResume resume = LevelOfRegistry(c.progress, c.targets, c.winResumes);
        EXPECT_EQ(resume.level, c.level) << c.progress;
        EXPECT_EQ(resume.savedPositions, c.saved) << c.progress;
    }
}

} // namespace vines_test
