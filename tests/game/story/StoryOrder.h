#pragma once
// Orders of play the story table allows, drawn over moves: rows of the table that one
// visit to a scene plays one after the other. The latest order takes each move just
// before the first move that needs it, and the moves nothing needs after all the others;
// a seeded order takes, move by move, one drawn from those the table allows then. Both take
// the move with the table's end only when no other is allowed.
#include "tests/game/story/StorySearch.h"
#include "tests/game/story/StoryTable.h"

#include <string>
#include <vector>

namespace testing_support {

struct StoryMove {
    std::string id;
    std::vector<std::string> rows;
};

// Indexes into moves, from a new game to the move with the table's end; throws when the
// moves cannot reach it.
std::vector<size_t> LatestStoryOrder(const StoryTable& table, const StorySearch& search,
                                     const std::vector<StoryMove>& moves);
std::vector<size_t> SeededStoryOrder(const StoryTable& table, const StorySearch& search,
                                     const std::vector<StoryMove>& moves, unsigned seed);

// The rows of the moves in the order, "reload" after each move whose place in the order
// is in reloadsAfter.
std::vector<std::string> StoryRowsOf(const std::vector<StoryMove>& moves, const std::vector<size_t>& order,
                                     const std::vector<size_t>& reloadsAfter = {});

} // namespace testing_support
