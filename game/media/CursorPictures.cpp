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

// Inside an ellipse about (cx, cy) with half-axes a along (ux, uy) and b across it.
bool InEllipse(float x, float y, float cx, float cy, float ux, float uy, float a, float b) {
    const float along = (x - cx) * ux + (y - cy) * uy, across = (x - cx) * uy - (y - cy) * ux;
    return along * along / (a * a) + across * across / (b * b) <= 1;
}

// Two footprints walking from the centre toward (dx, dy), the front toe the hot spot: the
// last drawn pixel on the way out along its axis.
platform::CursorPicture Footsteps(int dx, int dy) {
    const float length = std::sqrt(float(dx * dx + dy * dy));
    const float ux = float(dx) / length, uy = float(dy) / length;
    auto foot = [ux, uy](float x, float y, float along, float aside) {
        // Its sole toward the toe, its heel behind; aside moves it across the way.
        const float cx = along * ux - aside * uy, cy = along * uy + aside * ux;
        return InEllipse(x, y, cx + 7.0f * ux, cy + 7.0f * uy, ux, uy, 6.0f, 4.2f) ||
               InEllipse(x, y, cx - 1.0f * ux, cy - 1.0f * uy, ux, uy, 3.2f, 3.2f);
    };
    auto inside = [foot](float x, float y) { return foot(x, y, 0, 0) || foot(x, y, -13.0f, 8.5f); };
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

// Whether (x, y) lies inside the polygon of n corners (even-odd rule).
bool InPolygon(float x, float y, const float (*corners)[2], int n) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float xi = corners[i][0], yi = corners[i][1], xj = corners[j][0], yj = corners[j][1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

// The plain pointer: an arrow leaning left, its tip in the top left corner.
platform::CursorPicture Pointer() {
    static const float corners[][2] = {{0.2f, 0.2f}, {0.2f, 23}, {6, 18}, {10.5f, 27},
                                       {14.5f, 25}, {10, 16.5f}, {17, 16.5f}};
    return Draw([](float x, float y) { return InPolygon(x + kSize / 2, y + kSize / 2, corners, 7); }, 0, 0);
}

// Two chevrons pointing to the side (-1 left, 1 right), the outer tip the hot spot.
platform::CursorPicture Scroll(int side) {
    auto chevron = [](float along, float across, float tip) {
        const float edge = tip - 0.9f * std::fabs(across);
        return std::fabs(across) <= 9 && along <= edge && along >= edge - 4;
    };
    auto inside = [side, chevron](float x, float y) {
        const float along = x * float(side);
        return chevron(along, y, 14) || chevron(along, y, 5);
    };
    return Draw(inside, side < 0 ? 2 : kSize - 3, kSize / 2);
}

bool InRing(float x, float y, float cx, float cy, float inner, float outer) {
    const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d2 >= inner * inner && d2 <= outer * outer;
}

// Going back is no walk in a direction (it leaves a close-up, a search or a panel too): an
// arrow that turns back, over the top and down the left, its head's tip the hot spot.
platform::CursorPicture TurnBack() {
    auto inside = [](float x, float y) {
        const bool arc = y <= 0 && InRing(x, y, 2, 0, 5, 10.5f);
        const bool leg = x >= 7 && x <= 12.5f && y >= 0 && y <= 11;
        const bool stem = x >= -8.5f && x <= -3 && y >= 0 && y <= 3;
        const bool head = y >= 3 && y <= 12.5f && std::fabs(x + 5.75f) <= (12.5f - y) * 0.8f;
        return arc || leg || stem || head;
    };
    platform::CursorPicture picture = Draw(inside, 0, 0);
    // The lowest drawn pixel of the head's middle column.
    picture.hotX = 10;
    for (int y = 0; y < kSize; ++y)
        if (picture.argb[y * kSize + picture.hotX] == kFill)
            picture.hotY = y;
    return picture;
}

} // namespace

platform::CursorPicture MakeCursorPicture(int id) {
    switch (id) {
    case 107: return Footsteps(0, -1);  // go forward
    case 108: return TurnBack();        // go back
    case 111: return Footsteps(-1, 0);  // go left
    case 115: return Footsteps(1, 0);   // go right
    case 117: return Footsteps(1, -1);  // go forward right
    case 113: return Footsteps(-1, -1); // go forward left
    case 116: return Footsteps(1, 1);   // go back right
    case 112: return Footsteps(-1, 1);  // go back left
    case 110: // action: a gear of eight teeth with a dot at its centre
        return Draw(
            [](float x, float y) {
                const float turn = std::atan2(y, x) * 4 / 3.14159265f; // eight teeth a round
                const bool tooth = turn - std::floor(turn) < 0.5f;
                return InRing(x, y, 0, 0, 5.5f, 10) || (tooth && InRing(x, y, 0, 0, 9, 13.5f)) ||
                       InRing(x, y, 0, 0, 0, 2.5f);
            },
            16, 16);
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

platform::CursorPicture MakeCursorKindPicture(int kind) {
    // Kind 1 to 14: the program's cursor of the kind, 0 where it shows the Windows arrow.
    static const int kIds[] = {0, 110, 0, 0, 108, 107, 111, 115, 117, 113, 116, 112, 114, 109};
    switch (kind) {
    case 1: return Pointer();
    case 3: return Scroll(-1);
    case 4: return Scroll(1);
    default: return kind >= 1 && kind <= 14 ? MakeCursorPicture(kIds[kind - 1]) : platform::CursorPicture();
    }
}

void AddGameCursors(platform::WindowService& window) {
    for (int id = 107; id <= 117; ++id)
        window.AddCursorResource(id, MakeCursorPicture(id));
}
