#include "game/media/CursorPictures.h"

#include <cmath>
#include <functional>

namespace {

const int kSize = 32;
const uint32_t kFill = 0xffffffff, kOutline = 0xff000000, kGlass = 0x60c0e0ff;

// A shape given by which pixel centres (relative to the picture's centre) it covers,
// white with a black outline one pixel wide around it.
platform::CursorPicture Draw(const std::function<bool(float x, float y)>& inside, int hotX, int hotY) {
    platform::CursorPicture picture;
    picture.width = picture.height = kSize;
    picture.hotX = hotX;
    picture.hotY = hotY;
    std::vector<bool> mask(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            mask[y * kSize + x] = inside(float(x) + 0.5f - kSize / 2, float(y) + 0.5f - kSize / 2);
    picture.argb.assign(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (mask[y * kSize + x]) {
                picture.argb[y * kSize + x] = kFill;
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && mask[ny * kSize + nx])
                        picture.argb[y * kSize + x] = kOutline;
                }
        }
    return picture;
}

// An arrow from the centre toward (dx, dy), its tip the hot spot: the last drawn pixel
// on the way out along its axis.
platform::CursorPicture Arrow(int dx, int dy) {
    const float length = std::sqrt(float(dx * dx + dy * dy));
    const float ux = float(dx) / length, uy = float(dy) / length;
    const float tip = 14;
    auto inside = [ux, uy, tip](float x, float y) {
        const float along = x * ux + y * uy; // toward the tip
        const float across = std::fabs(x * uy - y * ux);
        const bool head = along >= 2 && along <= tip && across <= (tip - along) * 0.75f;
        const bool shaft = along >= -13 && along < 2 && across <= 4;
        return head || shaft;
    };
    platform::CursorPicture picture = Draw(inside, 0, 0);
    for (int step = 0;; ++step) {
        const int x = kSize / 2 + dx * step, y = kSize / 2 + dy * step;
        if (x < 0 || y < 0 || x >= kSize || y >= kSize || !picture.argb[y * kSize + x])
            break;
        picture.hotX = x;
        picture.hotY = y;
    }
    return picture;
}

bool InRing(float x, float y, float cx, float cy, float inner, float outer) {
    const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d2 >= inner * inner && d2 <= outer * outer;
}

} // namespace

platform::CursorPicture MakeCursorPicture(int id) {
    switch (id) {
    case 107: return Arrow(0, -1);  // go forward
    case 108: return Arrow(0, 1);   // go back
    case 111: return Arrow(-1, 0);  // go left
    case 115: return Arrow(1, 0);   // go right
    case 117: return Arrow(1, -1);  // go forward right
    case 113: return Arrow(-1, -1); // go forward left
    case 116: return Arrow(1, 1);   // go back right
    case 112: return Arrow(-1, 1);  // go back left
    case 110: // action: a ring with a dot at its centre
        return Draw([](float x, float y) { return InRing(x, y, 0, 0, 6, 11) || InRing(x, y, 0, 0, 0, 2.5f); }, 16, 16);
    case 114: { // zoom: a lens of tinted glass on a handle, the lens's centre the hot spot
        platform::CursorPicture picture = Draw(
            [](float x, float y) {
                const float along = (x - 3) + (y - 3), across = std::fabs((x - 3) - (y - 3));
                return InRing(x, y, -3, -3, 6, 9) || (along >= 0 && along <= 22 && across <= 3);
            },
            13, 13);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (!picture.argb[y * kSize + x] && InRing(float(x) - 16, float(y) - 16, -3.5f, -3.5f, 0, 6))
                    picture.argb[y * kSize + x] = kGlass;
        return picture;
    }
    case 109: // hand: a palm with four fingers, the index fingertip the hot spot
        return Draw(
            [](float x, float y) {
                const float px = x + 16, py = y + 16;
                if (px >= 8 && px < 24 && py >= 14 && py < 29)
                    return true;
                const int fingerTops[4] = {5, 3, 4, 7};
                for (int i = 0; i < 4; ++i)
                    if (px >= 8 + 4 * i && px < 11 + 4 * i && py >= fingerTops[i] && py < 15)
                        return true;
                return false;
            },
            13, 3);
    default: return platform::CursorPicture();
    }
}

void AddGameCursors(platform::WindowService& window) {
    for (int id = 107; id <= 117; ++id)
        window.AddCursorResource(id, MakeCursorPicture(id));
}
