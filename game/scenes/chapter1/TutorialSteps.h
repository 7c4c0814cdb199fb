#pragma once
// The first chapter's tutorial as its scenes show it: a scene's steps are (text, target
// widget) pairs shown one at a time in the tutorial window while the first location's
// tutorial runs.
#include <string>
#include <utility>
#include <vector>

using TTutorialSteps = std::vector<std::pair<std::string, std::string>>;

// Step index of the list in the tutorial window (unless the player has turned the
// tutorial off). Presses may run past the last step and a saved game may hold any index:
// an index outside the list, or a step without a target, closes the window.
void ShowTutorialStepOf(const TTutorialSteps& steps, int index);

// The tutorial window fades out, unless it is closed already.
void CloseTutorialWindow();

// The first location has started its tutorial.
bool FirstLocationTutorialRuns();
