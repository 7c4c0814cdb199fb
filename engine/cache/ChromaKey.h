#pragma once
// The chroma key record lives with the memory image that keys video frames with it;
// the cache adds how two keys compare.
#include "framework/graphics/ChromaKey.h"

// Two keys are the same key when their set-up is equal.
inline bool SameChromaKeySetup(const hxChromaKey& a, const hxChromaKey& b) {
    return a.keyRed == b.keyRed && a.keyGreen == b.keyGreen && a.keyBlue == b.keyBlue && a.keyAlpha == b.keyAlpha &&
           a.threshold == b.threshold && a.alphaAdjust == b.alphaAdjust;
}
