#pragma once
// The pick serves three caves: two strokes in the mummy cave, one on the dynamite cave's
// stalagmite and one on the crystal cave's stalactite. Whichever cave uses it last keeps
// it; every earlier use puts it back in the inventory.

// After a use of the pick: the pick has done all its work and leaves the inventory.
bool PickLeaves(int mummyStrokes, bool dynamiteUsed, bool crystalUsed);
