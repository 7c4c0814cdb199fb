#pragma once
// The chroma key of a video texture: the key colour and how widely and how softly it
// keys, plus the integer terms the keyed frame conversion works with.

struct hxChromaKey {
    // Set-up: two keys are the same key when these six are equal.
    int keyRed = 255, keyGreen = 0, keyBlue = 255, keyAlpha = 0; // the alpha does not key
    float threshold = 0.5f;   // width of the keyed range of hues, 0 narrowest
    float alphaAdjust = 1.0f; // how fast keyed pixels fade with their distance from the key

    // Derived by SetChromaKey.
    float acceptAngle = 0; // degrees
    int keyLuma = 0;
    int keyCb = 0, keyCr = 0; // the key's colour-difference direction, -128..127
    int keyLuma2 = 0;         // the same luma; the conversion reads this one
    int tanAngle256 = 0;
    int cotAngle256 = 0;
    int alphaScale = 0;
};

// Fills the derived fields from the set-up fields.
void SetChromaKey(hxChromaKey* key);

// Two keys are the same key when their set-up is equal.
inline bool SameChromaKeySetup(const hxChromaKey& a, const hxChromaKey& b) {
    return a.keyRed == b.keyRed && a.keyGreen == b.keyGreen && a.keyBlue == b.keyBlue && a.keyAlpha == b.keyAlpha &&
           a.threshold == b.threshold && a.alphaAdjust == b.alphaAdjust;
}
