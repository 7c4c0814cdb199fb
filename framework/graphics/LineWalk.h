#pragma once
// The line stepping that memory images and surface images share.
#include <algorithm>
#include <cmath>
#include <utility>

namespace Zestra {

// Bresenham between truncated end points, never leaving their bounding box; plot gets
// every pixel once. With fractionalStart the error starts from the fraction of the start
// point's minor coordinate, as the display surfaces' lines do.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, Plot plot, bool fractionalStart = false) {
    const bool xMajor = std::fabs(x2 - x1) > std::fabs(y2 - y1);
    double ma = xMajor ? x1 : y1, mb = xMajor ? x2 : y2; // major
    double na = xMajor ? y1 : x1, nb = xMajor ? y2 : x2; // minor
    if (mb < ma) {
        std::swap(ma, mb);
        std::swap(na, nb);
    }
    const int minorStep = nb < na ? -1 : 1;
    const double major = mb - ma, minor = std::fabs(nb - na);
    const double minorLow = std::min(na, nb), minorHigh = std::max(na, nb);
    const int grow = int(2 * minor), stepGrow = int(2 * (minor - major));
    int e = fractionalStart ? int((na - double(int(na))) * grow + int(2 * minor - major)) : int(2 * minor - major);
    int m = int(na);
    auto put = [&](int majorPos, int minorPos) {
        if (xMajor)
            plot(majorPos, minorPos);
        else
            plot(minorPos, majorPos);
    };
    put(int(ma), m);
    for (int n = int(ma + 1); double(n) <= mb; ++n) {
        if (e <= 0) {
            e += grow;
        } else {
            m += minorStep;
            e += stepGrow;
            if (double(m) < minorLow || double(m) > minorHigh)
                break;
        }
        put(n, m);
    }
}

} // namespace Zestra
