/*
 * Turns the two progress values into show flags: step 3 of the vines swaps shrubs and tree for the
 * fallen tree, and step 3 of the chest removes the spade.
 */
#include "game/scenes/chapter2/IslandRules.h"

TIslandView IslandView(int difficulty, bool searchHasWork, int vinesProgress, int searchProgress) {
    TIslandView view;
    const bool vinesOpen = vinesProgress < 3, sparkles = difficulty < 2;
    view.searchEntrance = searchHasWork;
    view.vinesEntrance = vinesOpen;
    view.searchSparkle = sparkles && searchHasWork;
    view.vinesSparkle = sparkles && vinesOpen;
    view.shrubs = vinesOpen;
    view.tree = vinesOpen;
    view.treeFallen = !vinesOpen;
    view.spade = searchProgress < 3;
    return view;
}
