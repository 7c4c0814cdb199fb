/*
 * Works out the value of one track at a given frame. Evaluate finds the keys on either side of the
 * frame, turns the position between them into a fraction t, and passes the two value texts to the
 * linear or the Hermite routines. These parse the texts, blend them by property type (1 int, 2
 * colour, 3 float) and either write text again or return a number. The text routines get their int
 * and float results from the number routines, so both forms agree.
 */
#include "engine/anim/AnimationTrack.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Truncation toward zero; values past the int range saturate instead of overflowing.
int Truncate(float v) {
    // Only NaN differs from itself; converting it to int would be undefined.
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2 to the 31st, so whatever passes this test fits an
    // int.
    if (v >= 2147483520.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return int(-2147483647 - 1);
    return int(v);
}

// Base 0 accepts a 0x prefix, which is the form WriteColor produces; plain digits are read as
// decimal.
uint32_t ParseColor(const char* text) { return uint32_t(std::strtoul(text, nullptr, 0)); }

int Channel(uint32_t color, int shift) { return int((color >> shift) & 0xff); }

void WriteInt(int v, char* out) { std::snprintf(out, kAnimTextSize, "%d", v); }
void WriteColor(uint32_t v, char* out) { std::snprintf(out, kAnimTextSize, "0x%08x", unsigned(v)); }
void WriteFloat(float v, char* out) { std::snprintf(out, kAnimTextSize, "%1.5f", double(v)); }

// One component of the spline; before and after are used when present.
float Hermite(float p0, float p1, const float* before, const float* after, float wB, float wA, float t) {
    float d = p1 - p0;
    float t0 = 0, t1 = 0;
    if (before)
        t0 = wB * (p1 - *before);
    if (after)
        t1 = wA * (*after - p0);
    // A missing tangent is chosen so that the curve has no bend at that end. It is derived from
    // the other tangent, so the known one must be computed first. With p0 0, p1 10 and after 20 at
    // weight 0.5, t1 is 10 and t0 becomes 0.5 * (30 - 10) = 10, a straight line.
    if (!before)
        t0 = 0.5f * (3 * d - t1);
    if (!after)
        t1 = 0.5f * (3 * d - t0);
    float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0 + t2 * (3 - 2 * t) * p1 + (t3 - 2 * t2 + t) * t0 + (t3 - t2) * t1;
}

void CopyValue(const std::string& value, char* out) {
    // Longer values are cut to 259 bytes to leave room for the terminator.
    size_t n = value.size() < size_t(kAnimTextSize - 1) ? value.size() : size_t(kAnimTextSize - 1);
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
}

} // namespace

double InterpolateLinearNumber(const char* from, int propertyType, const char* to, float t) {
    if (propertyType == 1) {
        int a = std::atoi(from), b = std::atoi(to);
        // The difference is taken in 64 bits because two distant ints could overflow. The fraction
        // is dropped toward zero: 10 to 15 at t 0.5 gives 12, and -3 to 0 gives -1.
        return Truncate(float(int64_t(b) - a) * t + float(a));
    }
    float a = float(std::atof(from)), b = float(std::atof(to));
    return a + (b - a) * t;
}

void InterpolateLinear(const char* from, int propertyType, const char* to, float t, char out[kAnimTextSize]) {
    switch (propertyType) {
    case 1:
        WriteInt(int(InterpolateLinearNumber(from, propertyType, to, t)), out);
        break;
    case 2: {
        uint32_t a = ParseColor(from), b = ParseColor(to), result = 0;
        // Each byte is blended on its own, so no channel carries into its neighbour: 0x00 to 0xff
        // at t 0.5 gives 0x7f.
        for (int shift = 24; shift >= 0; shift -= 8) {
            int ca = Channel(a, shift), cb = Channel(b, shift);
            result |= uint32_t(Truncate(float(cb - ca) * t + float(ca)) & 0xff) << shift;
        }
        WriteColor(result, out);
        break;
    }
    case 3:
        WriteFloat(float(InterpolateLinearNumber(from, propertyType, to, t)), out);
        break;
    default:
        out[0] = '\0';
        break;
    }
}

double InterpolateHermiteNumber(const char* from, int propertyType, const char* before, const char* to,
                                const char* after, float wB, float wA, float t) {
    if (propertyType == 1) {
        float p0 = float(std::atoi(from)), p1 = float(std::atoi(to));
        // A missing neighbour is passed on as a null pointer, since 0 is also a valid key value.
        float b = before ? float(std::atoi(before)) : 0, a = after ? float(std::atoi(after)) : 0;
        return Truncate(Hermite(p0, p1, before ? &b : nullptr, after ? &a : nullptr, wB, wA, t));
    }
    float p0 = float(std::atof(from)), p1 = float(std::atof(to));
    float b = before ? float(std::atof(before)) : 0, a = after ? float(std::atof(after)) : 0;
    return Hermite(p0, p1, before ? &b : nullptr, after ? &a : nullptr, wB, wA, t);
}

void InterpolateHermite(const char* from, int propertyType, const char* before, const char* to, const char* after,
                        float wB, float wA, float t, char out[kAnimTextSize]) {
    switch (propertyType) {
    case 1:
        WriteInt(int(InterpolateHermiteNumber(from, propertyType, before, to, after, wB, wA, t)), out);
        break;
    case 2: {
        uint32_t c0 = ParseColor(from), c1 = ParseColor(to);
        uint32_t cb = before ? ParseColor(before) : 0, ca = after ? ParseColor(after) : 0;
        uint32_t result = 0;
        for (int shift = 24; shift >= 0; shift -= 8) {
            float b = float(Channel(cb, shift)), a = float(Channel(ca, shift));
            float v = Hermite(float(Channel(c0, shift)), float(Channel(c1, shift)), before ? &b : nullptr,
                              after ? &a : nullptr, wB, wA, t);
            // The spline can overshoot its keys. Unclamped, a value such as -3 or 260 would set
            // bits in other channels.
            v = v < 0 ? 0 : v > 255 ? 255 : v;
            result |= uint32_t(int(v)) << shift;
        }
        WriteColor(result, out);
        break;
    }
    case 3:
        WriteFloat(float(InterpolateHermiteNumber(from, propertyType, before, to, after, wB, wA, t)), out);
        break;
    default:
        out[0] = '\0';
        break;
    }
}

bool AnimationTrack::Evaluate(int frame, int ms, char out[kAnimTextSize], bool* atKey, int* keyFlags,
                              double* number, bool* numbered) const {
    if (numbered)
        *numbered = false;
    if (frame < 0 || keys.empty())
        return false;
    // upper_bound gives the first key after the frame, so the one before it is in effect, even
    // when the frame lies exactly on it.
    auto next = keys.upper_bound(frame);
    if (next == keys.begin())
        return false; // before the first key
    auto prev = std::prev(next);
    *atKey = frame == prev->first;
    *keyFlags = prev->second.flags;
    // Past the last key or on a hold, the stored text is copied unchanged, without being parsed
    // and formatted again.
    if (next == keys.end() || (prev->second.flags & kAnimKeyHold)) {
        CopyValue(prev->second.value, out);
        return true;
    }
    // Differences of frames in 64 bits: keys may lie anywhere in the int range.
    const int64_t p = prev->first, n = next->first;
    // With keys at 10 and 20, frame 15 and 0 milliseconds give t 0.5.
    float t = (float(ms) * 0.001f + float(frame - p)) / float(n - p);
    const bool asNumber = number && numbered && (propertyType == 1 || propertyType == 3) &&
                          (controllerType == kAnimLinear || controllerType == kAnimHermite);
    if (asNumber)
        *numbered = true;
    if (controllerType == kAnimLinear) {
        if (asNumber)
            *number = InterpolateLinearNumber(prev->second.value.c_str(), propertyType, next->second.value.c_str(), t);
        else
            InterpolateLinear(prev->second.value.c_str(), propertyType, next->second.value.c_str(), t, out);
        return true;
    }
    if (controllerType != kAnimHermite)
        return false;
    const AnimationKey* before = nullptr;
    float wB = 0.5f, wA = 0.5f;
    if (prev != keys.begin()) {
        auto b = std::prev(prev);
        // A held key does not lead into prev, so it must not shape the slope there.
        if (!(b->second.flags & kAnimKeyHold)) {
            before = &b->second;
            // Scales the slope, measured from the earlier key to next, to the length of this
            // segment: keys at 0, 10 and 30 give 20 / 30.
            wB = float(n - p) / float(n - b->first);
        }
    }
    const AnimationKey* after = nullptr;
    auto a = std::next(next);
    // When next holds, the curve ends there and the key after it has no influence.
    if (!(next->second.flags & kAnimKeyHold) && a != keys.end()) {
        after = &a->second;
        wA = float(n - p) / float(a->first - p);
    }
    const char* const from = prev->second.value.c_str();
    const char* const to = next->second.value.c_str();
    const char* const beforeText = before ? before->value.c_str() : nullptr;
    const char* const afterText = after ? after->value.c_str() : nullptr;
    // Without neighbours Hermite would have no known tangent to derive the others from and would
    // not give a straight line, so the linear routines take over.
    if (!before && !after && asNumber)
        *number = InterpolateLinearNumber(from, propertyType, to, t);
    else if (!before && !after)
        InterpolateLinear(from, propertyType, to, t, out);
    else if (asNumber)
        *number = InterpolateHermiteNumber(from, propertyType, beforeText, to, afterText, wB, wA, t);
    else
        InterpolateHermite(from, propertyType, beforeText, to, afterText, wB, wA, t, out);
    return true;
}
