#pragma once
// Chroma keys as the image cache compares them. The record itself lives with the memory
// images that decode video frames through it.
#include "framework/graphics/ChromaKey.h"

// Two keys are the same key when their set-up is equal.
inline bool SameChromaKeySetup(const hxChromaKey& a, const hxChromaKey& b) {
    return a.keyRed == b.keyRed && a.keyGreen == b.keyGreen && a.keyBlue == b.keyBlue && a.keyAlpha == b.keyAlpha &&
           a.threshold == b.threshold && a.alphaAdjust == b.alphaAdjust;
}
