/*
 * Joins the three caves' conditions; more than two strokes also pass.
 */
#include "game/scenes/chapter2/PickRule.h"

bool PickLeaves(int mummyStrokes, bool dynamiteUsed, bool crystalUsed) {
    return mummyStrokes >= 2 && dynamiteUsed && crystalUsed;
}
