#pragma once
// The colour and rectangle value types that drawing passes around.
#include <cstdint>

namespace Zestra {

struct Color {
    int r = 0, g = 0, b = 0, a = 255;

    Color() = default;
    Color(int red, int green, int blue, int alpha = 255) : r(red), g(green), b(blue), a(alpha) {}
    // From a packed ARGB word.
    static Color FromARGB(uint32_t argb) {
        return Color(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
    }
    uint32_t ToARGB() const {
        return (uint32_t(a & 0xFF) << 24) | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
    }
    bool Equals(const Color& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator==(const Color& other) const { return Equals(other); }
    bool operator!=(const Color& other) const { return !Equals(other); }

    // 255, 255, 255, 255: the tint that means no tint.
    static const Color White;
};

inline const Color Color::White{255, 255, 255, 255};

struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;

    IntRect() = default;
    IntRect(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}

    // Left and top are the larger ones, right and bottom the smaller; a negative width or
    // height gives all zeros, a zero one keeps its position.
    IntRect IntersectWith(const IntRect& other) const {
        int left = x > other.x ? x : other.x;
        int top = y > other.y ? y : other.y;
        int right = x + width < other.x + other.width ? x + width : other.x + other.width;
        int bottom = y + height < other.y + other.height ? y + height : other.y + other.height;
        if (right - left < 0 || bottom - top < 0)
            return IntRect();
        return IntRect(left, top, right - left, bottom - top);
    }
    // Larger than any image: what limits nothing.
    static IntRect Everything() { return IntRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29); }
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const IntRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const IntRect& o) const { return !(*this == o); }
};

} // namespace Zestra
