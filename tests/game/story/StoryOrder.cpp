#include "tests/game/story/StoryOrder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>

namespace testing_support {

// Named, not anonymous: the game's test files compile as one unit.
namespace story_order {

// Moves in the order preferred where the play stands.
using Preference = std::function<std::vector<size_t>(std::vector<size_t> allowed)>;

bool Playable(StoryCursor& play, const StoryMove& move) {
    for (const std::string& row : move.rows)
        if (!play.Take(row))
            return false;
    return true;
}

size_t EndMove(const StoryTable& table, const std::vector<StoryMove>& moves) {
    for (size_t m = 0; m < moves.size(); ++m)
        if (std::find(moves[m].rows.begin(), moves[m].rows.end(), table.end) != moves[m].rows.end())
            return m;
    throw std::invalid_argument("no move plays " + table.end);
}

// Depth first over the moves allowed at each point, preferred first; the move with the end
// only when nothing else is allowed. A choice that leads nowhere is taken back.
std::vector<size_t> Order(const StoryTable& table, const StorySearch& search, const std::vector<StoryMove>& moves,
                          const Preference& prefer) {
    const size_t end = EndMove(table, moves);
    struct Level {
        StoryCursor play;
        std::vector<bool> taken;
        std::vector<size_t> choices;
        size_t next;
    };
    std::vector<Level> levels;
    std::vector<size_t> order;
    auto open = [&](const StoryCursor& play, std::vector<bool> taken) {
        std::vector<size_t> allowed;
        for (size_t m = 0; m < moves.size(); ++m) {
            StoryCursor trial = play;
            if (!taken[m] && m != end && Playable(trial, moves[m]))
                allowed.push_back(m);
        }
        StoryCursor trial = play;
        std::vector<size_t> choices = allowed.empty() ? std::vector<size_t>{} : prefer(allowed);
        if (allowed.empty() && Playable(trial, moves[end]))
            choices = {end};
        levels.push_back({play, std::move(taken), std::move(choices), 0});
    };
    open(StoryCursor(search), std::vector<bool>(moves.size(), false));
    for (int budget = 200000; budget > 0; --budget) {
        Level& level = levels.back();
        if (level.next == level.choices.size()) {
            levels.pop_back();
            if (levels.empty())
                break;
            order.pop_back();
            continue;
        }
        const size_t m = level.choices[level.next++];
        StoryCursor play = level.play;
        Playable(play, moves[m]);
        order.push_back(m);
        if (m == end)
            return order;
        std::vector<bool> taken = level.taken;
        taken[m] = true;
        open(play, std::move(taken));
    }
    throw std::runtime_error("the moves do not reach " + table.end);
}

// The moves each row waits for: its "after" rows, the givers of what it needs or uses, the
// setters of the members it needs; and those that must come first though it does not wait
// for them: the rows through the places it closes, the rows that need what it uses up.
std::vector<std::vector<size_t>> Needed(const StoryTable& table, const std::vector<StoryMove>& moves) {
    std::map<std::string, size_t> moveOf;
    for (size_t m = 0; m < moves.size(); ++m)
        for (const std::string& row : moves[m].rows)
            moveOf[row] = m;
    std::vector<std::vector<size_t>> needed(moves.size());
    auto add = [&](size_t m, const std::string& row) {
        const auto at = moveOf.find(row);
        if (at != moveOf.end() && at->second != m &&
            std::find(needed[m].begin(), needed[m].end(), at->second) == needed[m].end())
            needed[m].push_back(at->second);
    };
    for (size_t m = 0; m < moves.size(); ++m)
        for (const std::string& id : moves[m].rows) {
            const StoryStep* row = table.Find(id);
            if (!row)
                throw std::invalid_argument("no row " + id);
            for (const std::string& before : row->after)
                add(m, before);
            for (const StoryStep& giver : table.steps) {
                bool gives = false;
                for (const auto* list : {&row->needs, &row->uses})
                    for (const std::string& item : *list)
                        gives = gives || std::count(giver.gives.begin(), giver.gives.end(), item) > 0;
                for (const StoryMember& member : row->needsMembers)
                    for (const StoryMember& set : giver.sets)
                        gives = gives ||
                                (set.state == member.state && set.name == member.name && set.value >= member.value);
                if (gives)
                    add(m, giver.id);
                bool first = false;
                for (const StoryGate& gate : row->closes)
                    for (const StoryPlace& place : giver.through)
                        first = first || (place.state == gate.place.state && place.name == gate.place.name);
                for (const std::string& item : row->uses)
                    for (const auto* list : {&giver.needs, &giver.needsOneOf})
                        first = first || std::count(list->begin(), list->end(), item) > 0;
                if (first)
                    add(m, giver.id);
            }
        }
    return needed;
}

} // namespace story_order

std::vector<size_t> LatestStoryOrder(const StoryTable& table, const StorySearch& search,
                                     const std::vector<StoryMove>& moves) {
    using namespace story_order;
    const std::vector<std::vector<size_t>> needed = Needed(table, moves);
    // Each move ranked right after the moves it waits for, from the end backwards: the
    // first move that needs a move pulls it in.
    std::vector<size_t> rank(moves.size(), moves.size());
    size_t next = 0;
    std::vector<bool> seen(moves.size(), false);
    std::function<void(size_t)> visit = [&](size_t m) {
        if (seen[m])
            return;
        seen[m] = true;
        for (size_t before : needed[m])
            visit(before);
        rank[m] = next++;
    };
    const size_t end = EndMove(table, moves);
    for (size_t before : needed[end])
        visit(before);
    // Then the moves nothing needs, in the table's order.
    for (size_t m = 0; m < moves.size(); ++m)
        if (m != end && !seen[m])
            rank[m] = next++;
    return Order(table, search, moves, [&](std::vector<size_t> allowed) {
        std::stable_sort(allowed.begin(), allowed.end(), [&](size_t a, size_t b) { return rank[a] < rank[b]; });
        return allowed;
    });
}

std::vector<size_t> SeededStoryOrder(const StoryTable& table, const StorySearch& search,
                                     const std::vector<StoryMove>& moves, unsigned seed) {
    std::mt19937 draw(seed);
    return story_order::Order(table, search, moves, [&](std::vector<size_t> allowed) {
        std::shuffle(allowed.begin(), allowed.end(), draw);
        return allowed;
    });
}

std::vector<std::string> StoryRowsOf(const std::vector<StoryMove>& moves, const std::vector<size_t>& order,
                                     const std::vector<size_t>& reloadsAfter) {
    std::vector<std::string> rows;
    for (size_t k = 0; k < order.size(); ++k) {
        rows.insert(rows.end(), moves[order[k]].rows.begin(), moves[order[k]].rows.end());
        if (std::count(reloadsAfter.begin(), reloadsAfter.end(), k))
            rows.push_back("reload");
    }
    return rows;
}

} // namespace testing_support
