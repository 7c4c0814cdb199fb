#pragma once
// Every order the story table allows, searched over abstract states (the steps done, and
// which members a save has dropped; what is carried, the members and the closed places
// follow from them) from a new game. A step that competes with no other step left for an
// item, a place or a way out is taken at once without branching; the search branches only
// where steps compete. With reloads, every state also has an edge to the game as a save
// keeps it: the members no save keeps are dropped.
#include "tests/game/story/StoryTable.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class StorySearch {
public:
    StorySearch(const StoryTable& table, bool reloads);
    ~StorySearch();
    StorySearch(const StorySearch&) = delete;
    StorySearch& operator=(const StorySearch&) = delete;

    // How many steps of the order can be taken one after the other from a new game ("reload"
    // for a reload); the order's length when all of them can.
    size_t Playable(const std::vector<std::string>& order) const;

    // One play with no search: from a new game each step drawn from all the steps the table
    // allows then (and, with reloads, now and then a reload), until none is left.
    std::vector<std::string> RandomPlay(unsigned seed) const;

    // Steps that a claim below is about: they are never taken without branching.
    void Watch(const std::string& step);
    void Run();

    size_t States() const;
    // Whether the end can be reached from every state searched.
    bool EndAlwaysReachable() const;
    // The shortest order of steps ("reload" for a reload) from a new game into a state from
    // which the end cannot be reached; empty when there is none.
    std::vector<std::string> ShortestDeadOrder() const;
    // Whether in every state searched in which the second step is done the first is too.
    bool AlwaysBefore(const std::string& first, const std::string& second) const;
    // Whether in every state searched in which the step waits for nothing but one of its
    // "one of" items, one of them is carried.
    bool OneOfAlwaysCarried(const std::string& step) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "a, b, reload, c"
std::string DescribeOrder(const std::vector<std::string>& order);

} // namespace testing_support
