#pragma once
// The pick serves three caves: two strokes on the mummy cave's crack, one on the dynamite
// cave's stalagmite, one on the crystal cave's stalactite. After each use the cave asks
// whether that was the last one; only then does the pick leave the inventory.

inline bool PickLeaves(int mummyStrokes, bool dynamiteUsed, bool crystalUsed) {
    return mummyStrokes >= 2 && dynamiteUsed && crystalUsed;
}
