#include "framework/graphics/ChromaKey.h"

#include <algorithm>
#include <cmath>

void SetChromaKey(hxChromaKey* key) {
    const double r = key->keyRed, g = key->keyGreen, b = key->keyBlue;
    int luma = int(0.299 * r + 0.587 * g + 0.114 * b);
    luma = std::clamp(luma, 0, 255);
    key->keyLuma = key->keyLuma2 = luma;

    double cb = (b - luma) * 0.565, cr = (r - luma) * 0.713;
    double length = std::sqrt((cb * cb + cr * cr) / 16384.0);
    // A nearly grey key keeps its raw differences; a saturated one gets a direction of length 128.
    double f = length < 0.1 ? 1.0 : 1.0 / length;
    key->keyCb = std::clamp(int(f * cb), -128, 127);
    key->keyCr = std::clamp(int(f * cr), -128, 127);

    // The set-up comes from data files: out-of-range values (NaN included) are held in range.
    float angle = key->threshold * 84.0f + 1.0f;
    key->acceptAngle = angle >= 1.0f ? std::min(angle, 85.0f) : 1.0f;
    double t = std::tan(key->acceptAngle * 0.017452778);
    key->tanAngle256 = int(t * 256.0);
    key->cotAngle256 = int(256.0 / std::max(t, 0.001));
    // Held where distance x scale stays inside an int (distance < 512); past 65280 / 1 a
    // pixel is cleared anyway, so the bound changes no picture.
    double scale = key->alphaAdjust * 588.8;
    key->alphaScale = scale >= -4194304.0 ? int(std::min(scale, 4194304.0)) : -4194304;
}
