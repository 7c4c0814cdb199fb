#pragma once
// The happy paths of the first chapter's scenes as driver steps, for each scene's own
// test and for the chapter's run from the first location to its end.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The camp on its first visit, entered and with its items in the inventory (raw gas,
// lighter, shovel, wire cutter, crane handle, knife): the story told, then close-up 2
// (two digs, the chest key), close-up 3 (gas, lighter, the lantern, the three fastenings;
// the tent opens) and close-up 1 (handle set and turned, the rope cut, the crystal shard).
std::vector<DriverStep> CampPath();

// The excavation's first search, entered from the camp: the four shards onto the
// amphora, the sling onto its handle, the scutch onto the tablet, every listed object,
// the found window's OK; back in the camp.
std::vector<DriverStep> ExcavationSearch1Path();

// The excavation's second search, entered from the camp once the range finder has
// reached its state 2: the stone and the sword moved, the antlers put on the deer, every
// listed object, the found window's OK; back in the camp.
std::vector<DriverStep> ExcavationSearch2Path();

// The forest edge on its first visit, entered from the camp: the boy vanishes, then
// close-up 1 (the shovel) and close-up 2 (the dead bird, the stale bread).
std::vector<DriverStep> ForestEdgeFirstVisitPath();
// The forest edge with the lantern carried: the path lit, into the forest (state 14).
std::vector<DriverStep> ForestEdgeIntoForestPath();
// The forest edge on to the swamp (state 12).
std::vector<DriverStep> ForestEdgeToSwampPath();

// The swamp with the stale bread, rusty saber, empty teapot and saw carried: close-up 1
// (the bread to the skeleton, the lighter; the saber for the musket), close-up 2 (the wire
// cutter; the teapot filled with gas), then the fallen tree sawn through twice (the planks).
std::vector<DriverStep> SwampPath();
// The swamp out to the plank ford (state 13), back to the forest edge (state 11) and,
// once the tree is cut, on to the village (state 40).
std::vector<DriverStep> SwampToPlankFordPath();
std::vector<DriverStep> SwampToForestEdgePath();
std::vector<DriverStep> SwampToVillagePath();

// The ruins (state 18) as the second tester, who carries the granted items and for whom
// the entry marks the tent's clue found and the third chapter's maze solved: the three
// close-ups done, then down to the rings lock (state 19).
std::vector<DriverStep> RuinsPath();

// The rings lock (state 19) as the second tester: three hatchet blows, the three
// bas-relief pieces, each ring turned half round by its grip; the door opens into the
// cave (state 33).
std::vector<DriverStep> RingsLockPath();

} // namespace testing_support
