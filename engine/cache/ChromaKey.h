#pragma once
// The chroma key a video texture's frames are decoded with: a key colour made
// transparent, how wide a range of hues it takes and how fast keyed pixels fade.
// The first six fields are the set-up; the rest are derived from them before a frame
// is keyed.

struct hxChromaKey {
    int keyRed = 255;
    int keyGreen = 0;
    int keyBlue = 255;
    int keyAlpha = 0;
    float threshold = 0.5f;
    float alphaAdjust = 1.0f;

    float acceptAngle = 0.0f;
    int keyLuma = 0;
    int keyCb = 0;
    int keyCr = 0;
    int keyLuma2 = 0;
    int tanAngle256 = 0;
    int cotAngle256 = 0;
    int alphaScale = 0;
};

// Two keys are the same key when their set-up is equal.
inline bool SameChromaKeySetup(const hxChromaKey& a, const hxChromaKey& b) {
    return a.keyRed == b.keyRed && a.keyGreen == b.keyGreen && a.keyBlue == b.keyBlue && a.keyAlpha == b.keyAlpha &&
           a.threshold == b.threshold && a.alphaAdjust == b.alphaAdjust;
}
