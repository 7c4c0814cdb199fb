#pragma once
// Numbers that come from data files, kept inside the range of an int: values past it
// saturate instead of overflowing, and a NaN counts as 0.
#include <climits>
#include <cstdint>

namespace Zestra {

// Truncation toward zero, saturated.
inline int SaturateToInt(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return int(v);
}

inline int SaturateToInt(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }

inline int AddSaturated(int a, int b) { return SaturateToInt(int64_t(a) + b); }

} // namespace Zestra
