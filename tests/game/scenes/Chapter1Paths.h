#pragma once
// The happy paths of the first chapter's scenes as driver steps, each from its scene's
// fade-in to the state it leads on to, for the scenes' own tests and the chapter's run.
#include "tests/support/DriverSteps.h"

#include <vector>

namespace chapter1_paths {

// The ruins (state 18) as the second tester, who carries the granted items and for whom
// the entry marks the tent's clue found and the maze in the third chapter solved: the
// three close-ups done, then down to the rings lock (state 19).
std::vector<testing_support::DriverStep> RuinsPath();
// The rings lock (state 19) as the second tester: three hatchet blows, the three
// bas-relief pieces, each ring turned half round by its grip; the door opens into the
// cave (state 33).
std::vector<testing_support::DriverStep> RingsLockPath();

} // namespace chapter1_paths
