#pragma once
// Every order the story table allows, searched over abstract states (the steps done, and
// which members a save has dropped; what is carried, the members and the closed places
// follow from them) from a new game. A step that competes with no other step left for an
// item, a place or a way out is taken at once without branching; the search branches only
// where steps compete. With reloads, every state also has an edge to the game as a save
// keeps it: the members no save keeps are dropped.
#include "tests/game/story/StoryTable.h"

#include <memory>
#include <optional>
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
    // which the end cannot be reached; none when there is none, an empty order when a new
    // game is already stuck.
    std::optional<std::vector<std::string>> ShortestDeadOrder() const;
    // Whether in every state searched in which the second step is done the first is too.
    bool AlwaysBefore(const std::string& first, const std::string& second) const;
    // Whether in every state searched in which the step waits for nothing but one of its
    // "one of" items, one of them is carried.
    bool OneOfAlwaysCarried(const std::string& step) const;

private:
    friend class StoryCursor;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One play of the table, step by step from a new game: what it allows now, the members as
// it holds them and its places.
class StoryCursor {
public:
    explicit StoryCursor(const StorySearch& search);
    ~StoryCursor();
    StoryCursor(const StoryCursor& other);
    StoryCursor& operator=(const StoryCursor& other);

    bool Allows(const std::string& step) const;
    // False, the play unchanged, when the table does not allow the step now.
    bool Take(const std::string& step);
    // The game as a save keeps it.
    void Reload();
    bool Done(const std::string& step) const;
    bool Ended() const;

    struct Member {
        int state = 0;
        std::string name;
        int value = 0;     // the highest value a step taken has set; 0 when none has
        bool saved = true; // false for those no save keeps
    };
    // Every member the table names.
    std::vector<Member> Members() const;

    struct Place {
        int state = 0;
        std::string name;
        bool closed = false;
        StoryGateKind closedBy = StoryGateKind::kTargetRemoved; // when closed
        // A step not yet taken that passes through it (or closes it) is allowed now.
        bool needed = false;
    };
    // Every place the table names.
    std::vector<Place> Places() const;

private:
    struct Play;
    const StorySearch::Impl* impl_;
    std::unique_ptr<Play> play_;
};

// "a, b, reload, c"
std::string DescribeOrder(const std::vector<std::string>& order);
// The shortest dead order described: "none", "a new game is already stuck", or the order.
std::string DescribeDeadOrder(const std::optional<std::vector<std::string>>& order);

} // namespace testing_support
