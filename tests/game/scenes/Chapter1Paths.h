#pragma once
// The happy paths of the first chapter's scenes as driver steps, for each scene's own
// test and for the chapter's run from the first location to its end.
#include "tests/game/scenes/DriverSteps.h"

#include <functional>
#include <string>
#include <utility>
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

// The arrow board's turns that make its start the solution: piece widget, presses.
const std::vector<std::pair<std::string, int>>& ArrowBoardSolvingTurns();
// The arrow board, entered with the chest key carried: the turns, the red button, the
// board played out, the key in the lock, the lid, the chains, the bas-relief piece; back
// at the cart.
std::vector<DriverStep> ArrowBoardPath();

// The plank ford, entered with both bundles of planks carried: the bundles on the bank,
// nine planks each turned for its place and laid, the island searched, the crystal shard
// taken; back at the swamp.
std::vector<DriverStep> PlankFordPath();

// The celtic cross's moves that solve its board: from cell, to cell.
const std::vector<std::pair<std::string, std::string>>& CelticCrossSolvingMoves();
// The celtic cross, entered with the trowel and the snowflake carried: three digs, the
// snowflake, the twelve moves, the picklock; back in the forest.
std::vector<DriverStep> CelticCrossPath();

// The forest with the bee hollow (state 14), in its parts as the story visits them: the
// bunny taken; the hollow lit with the lantern and its honey taken in the bowl (both
// carried); on into the maze.
std::vector<DriverStep> ForestBunnyPath();
std::vector<DriverStep> ForestHoneyPath();
std::vector<DriverStep> ForestToMazePath();

// Under the tree (state 17), entered from the forest. Search 1: the box lid opened, the
// claw put on the paw, the nail pulled with the pliers, every listed object, the found
// window's OK; back in the forest (state 14). Search 2 (once the wrench has been used in
// the tent): the nail scratches the heart, the nuts go on the leaf, every listed object,
// the OK; back in the forest.
std::vector<DriverStep> UnderTreeSearch1Path();
std::vector<DriverStep> UnderTreeSearch2Path();

// The forest maze (state 16) with the piece of coal carried: the smeared map drawn on,
// the walk from position 0 to 5, on to the ruins (state 18).
std::vector<DriverStep> MazePath();

// The ruins (state 18) as the second tester, who carries the granted items and for whom
// the entry marks the tent's clue found and the third chapter's maze solved: the three
// close-ups done, then down to the rings lock (state 19).
std::vector<DriverStep> RuinsPath();

// The rings lock (state 19) as the second tester: three hatchet blows, the three
// bas-relief pieces, each ring turned half round by its grip; the door opens into the
// cave (state 33).
std::vector<DriverStep> RingsLockPath();

// The tent's hidden objects (state 22), entered from the tent. Search 1: both little
// doors opened, the pliers from behind door 2 used on the hook, every listed object, the
// found window's OK; back in the tent (state 20). Search 2 (once the tin opener has been
// taken on the hill): the rag on the blot, the three stars put on the epaulette in the
// order 2, 3, 1, every listed object, the OK; back in the tent.
std::vector<DriverStep> TentSearch1Path();
std::vector<DriverStep> TentSearch2Path();

} // namespace testing_support

namespace testing_support {

// ---- the first location (state 7) ----

// What the player answers to the tutorial's offer at the end of the demonic cart: at
// difficulty 1 it is offered, at 2 and 3 it is not.
enum class TutorialAnswer { kAccept, kDecline, kNotOffered };

// From the first fade-in: the colonel walks in and tells his story, the demonic cart
// passes, and the tutorial's offer is answered.
std::vector<DriverStep> FirstLocationOpeningPath(TutorialAnswer answer);
// After the opening with the tutorial accepted: its ten steps to the camp (state 9). Once
// step k should be showing, a step "tutorial step k" runs atStep (when given) with k.
std::vector<DriverStep> FirstLocationTutorialPath(std::function<void(GameDriver&, int step)> atStep = nullptr);
// After the opening without the tutorial: the wheel taken and put back on the cart in
// close-up 2, which closes by itself; the cart rolls aside.
std::vector<DriverStep> FirstLocationWheelPath();
// Once the way is free: close-up 3's chest, into the arrow board (state 8).
std::vector<DriverStep> FirstLocationChestPath();
// Once the way is free: to the camp (state 9).
std::vector<DriverStep> FirstLocationToCampPath();
// With the slingshot in the inventory: the teapot shot down and taken.
std::vector<DriverStep> FirstLocationTeapotPath();
// With the wooden bars in the inventory: the ladder mended in close-up 1, then up the
// hill (state 45).
std::vector<DriverStep> FirstLocationHillPath();

} // namespace testing_support

namespace testing_support {

// The colonel's tent (state 20) on its first visit, with the wrench and the magnifying
// glass carried: the arrival, close-up 3 (the bucket with sand, then the secret note; it
// closes), close-up 2 (the wrench on the nuts, the wooden bars; it closes), close-up 1
// (the peg, the note hung on it and read with the glass), closed.
std::vector<DriverStep> TentPath();

// The safe (state 21) with the seal ring carried: the ring into the lock and turned, the
// twelve pieces bottom before top for slots 1 to 6, the opened safe's bas-relief piece
// taken; back in the tent.
std::vector<DriverStep> SafePath();

} // namespace testing_support
