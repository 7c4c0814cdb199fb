#pragma once
// The story as data: one row per step the game needs from a new game to its end, each with
// the items it needs, uses up and gives, the scene members it needs and sets, and the
// one-time gates it closes. Items are the inventory's widget names, members the names the
// scenes' saved elements keep them under, so a run can check a row against the real game.
//
// What it leaves out. The scenes save 406 members; the table names 96 of them and the one
// no save keeps (the ritual's "SelectedPlace"): every member a row needs, and one or more
// each row sets where another row comes after it, closes a place or begins or ends the
// caves' enclosure. The scenes hide or remove 61 close-ups' and ways' targets at some time
// (most only until they open); the table names 8 of them (and 2 other targets) as the
// places its rows pass through or close, and the whole game's ways (WholeGameWays) the ways
// that open and 4 more that go. The rest cannot change an order: a member or a target no row needs
// is set and read within what one move of the runs plays (a close-up opened and shut, an
// animation played, a puzzle's pieces, an item's own taken or used mark, which the table
// has as the item), and a way that opens is walked only once the rows it waits for are
// played. The whole game's runs play the moves in three orders and check every row's
// items and members, the places and the members kept through a load against the game.
#include <string>
#include <vector>

namespace testing_support {

// A scene's member: before a step it must be at least the value; after a step it is the value.
// A member no save keeps is named as the scene names it ("SelectedPlace").
struct StoryMember {
    int state = 0;
    std::string name;
    int value = 1;
};

// Something in a scene a step needs to be there: a target, a close-up's target or a way.
struct StoryPlace {
    int state = 0;
    std::string name;
};

enum class StoryGateKind {
    kTargetRemoved,     // a target removed for good
    kCloseUpEmptied,    // a close-up closed for good, its target gone
    kWayWhileFalse,     // a way shown only while a member the step sets is false
    kWayLeadsElsewhere, // a way that stays but leads elsewhere once the step is taken
    kNotSaved,          // a member the step sets that a save does not keep (name: the member)
};

// Closed once by a step and never opened again; a step that needs the place cannot be taken
// after it (the step that closes a place needs it open itself). A place two steps empty
// together is closed by the later of them: each names the other as its partner.
struct StoryGate {
    StoryGateKind kind = StoryGateKind::kTargetRemoved;
    StoryPlace place;
    std::vector<std::string> with = {}; // steps that must be done too before it closes
};

struct StoryStep {
    int state = 0;                       // the scene the step is played in
    std::string id;                      // "45:saw": the state, then a short name
    std::vector<std::string> after;      // steps of the story that come first
    std::vector<std::string> needs;      // carried, kept
    std::vector<std::string> needsOneOf; // one of them carried, kept
    std::vector<std::string> uses;       // carried, used up (one use of an item of several)
    std::vector<std::string> gives;
    std::vector<StoryMember> needsMembers; // members at least so before the step
    std::vector<StoryMember> sets;         // members so after it
    std::vector<StoryPlace> through;       // places that must still be there
    std::vector<StoryGate> closes;
};

// An item that serves several uses before it leaves the inventory.
struct StoryCharges {
    std::string item;
    int uses = 1;
};

// A stretch of the story during which the player cannot leave a group of scenes: from the
// step that shuts them in until the step that opens the way out.
struct StoryEnclosure {
    std::string from;
    std::string until;
    std::vector<int> states;
};

struct StoryTable {
    std::vector<StoryStep> steps; // in the story's order
    std::vector<StoryCharges> charges;
    std::vector<StoryEnclosure> enclosures;
    std::string end; // the step that ends the story

    const StoryStep* Find(const std::string& id) const;
    StoryStep* Find(const std::string& id);
};

// The game as it is built.
const StoryTable& GameStory();

// Changed copies, each a rule as first written, before the game's own repair.
// The hill's firewood taken after the second saw stroke closes the saw's close-up for good.
StoryTable WithFirewoodClosingTheSaw(StoryTable table);
// The forest's way into the maze leads to the clearing once the caves have fallen in, though
// the ruins behind the maze may still hold the crane handle.
StoryTable WithTheMazeClosedByTheRockfall(StoryTable table);
// The range-finder's "all controls right" is lost to a save before the win comes.
StoryTable WithRangeFinderWinNotSaved(StoryTable table);
// The key put into the clock's locker is lost to a save before it is turned.
StoryTable WithLockerKeyNotSaved(StoryTable table);

} // namespace testing_support
