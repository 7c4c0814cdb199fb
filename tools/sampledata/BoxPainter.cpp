#include "tools/sampledata/BoxPainter.h"

#include "framework/graphics/codecs/ImageLib.h"
#include "platform/SystemFonts.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sampledata {

namespace {

const std::pair<const char*, uint32_t> kRoleColours[] = {
    {"background", 0xFF3A5A78}, {"target", 0xFFE0A030},   {"pickable", 0xFF40B040}, {"hidden", 0xFFB050C0},
    {"usable", 0xFF30A0A0},     {"inventory", 0xFFD0C040}, {"panel", 0xFF606060},    {"button", 0xFF3070D0},
    {"text", 0xFFE8E8E8},       {"particle", 0xFFFFFFFF},  {"decor", 0xFF907050},
    {"closeup", 0xFF4A6A58}, // a close-up's background, set apart from the location's
};
const uint32_t kRimColour = 0xFFFFD850; // a light's glow
const int kRimWidth = 4;

// Each channel scaled by percent.
uint32_t Shade(uint32_t argb, int percent) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        int c = int((argb >> shift) & 0xFF) * percent / 100;
        out |= uint32_t(std::min(c, 255)) << shift;
    }
    return out;
}

bool IsLight(uint32_t argb) {
    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r * 299 + g * 587 + b * 114 > 128000;
}

// The text broken at blanks into lines no wider than width; a word wider than the whole
// line stands alone on its line, or is broken between its letters where breakWords says
// so (a narrow box keeps all of its name readable, a few letters a line).
std::vector<std::string> Wrap(const std::string& text, int width, platform::FontFace& face, bool breakWords = false) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t blank = text.find(' ', at);
        std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
        at = blank == std::string::npos ? text.size() : blank + 1;
        if (word.empty())
            continue;
        while (breakWords && word.size() > 1 && face.TextWidth(word) > width) {
            size_t fits = 1;
            while (fits + 1 < word.size() && face.TextWidth(word.substr(0, fits + 1)) <= width)
                ++fits;
            if (!line.empty())
                lines.push_back(line);
            lines.push_back(word.substr(0, fits));
            line.clear();
            word = word.substr(fits);
        }
        std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && face.TextWidth(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

const int kSmallestText = 7, kLargestText = 24;
const uint32_t kMarkColour = 0xFFD02020; // a pointer on a knob or a lens
const uint32_t kBarColour = 0xFFF4F0D8;  // a bar along a side: bright metal
const float kPi = 3.14159265f;
const float kRingHole = 0.72f; // a ring's clear middle, of its radius

// The angle of a point seen from the middle, in degrees counter-clockwise from the right
// (y grows downwards), 0 to 360.
float AngleOf(float dx, float dy) {
    float degrees = std::atan2(-dy, dx) * 180.0f / kPi;
    return degrees < 0 ? degrees + 360.0f : degrees;
}

bool InSector(float angle, float from, float to) {
    for (float turn : {0.0f, 360.0f})
        if (angle + turn >= from && angle + turn <= to)
            return true;
    return false;
}

// Whether the polygon (x, y pairs) holds the point: crossings of a ray to the right.
bool InPolygon(const std::vector<std::pair<float, float>>& polygon, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto [xi, yi] = polygon[i];
        const auto [xj, yj] = polygon[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

std::vector<std::pair<float, float>> Star() {
    std::vector<std::pair<float, float>> points;
    for (int k = 0; k < 10; ++k) {
        const float r = k % 2 ? 0.42f : 1.0f, a = kPi / 2 + float(k) * kPi / 5;
        points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return points;
}

// Whether a shape of the glyphs covers the point (u, v), both -1 to 1, v upwards.
bool GlyphCovers(const std::string& glyph, float u, float v) {
    const float au = std::fabs(u), av = std::fabs(v);
    if (glyph == "circle")
        return u * u + v * v <= 1.0f;
    if (glyph == "square")
        return au <= 0.8f && av <= 0.8f;
    if (glyph == "diamond")
        return au + av <= 1.0f;
    if (glyph == "cross")
        return (au <= 0.28f && av <= 1.0f) || (av <= 0.28f && au <= 1.0f);
    if (glyph == "triangle")
        return InPolygon({{0.0f, 1.0f}, {-0.95f, -0.8f}, {0.95f, -0.8f}}, u, v);
    // A plank: long and narrow, across or on either diagonal.
    if (glyph == "bar" || glyph == "slash" || glyph == "backslash") {
        const float turn = glyph == "bar" ? 0.0f : glyph == "slash" ? kPi / 4 : -kPi / 4;
        const float along = u * std::cos(turn) + v * std::sin(turn), across = v * std::cos(turn) - u * std::sin(turn);
        return std::fabs(along) <= 1.15f && std::fabs(across) <= 0.22f;
    }
    if (glyph == "star") {
        static const std::vector<std::pair<float, float>> star = Star();
        return InPolygon(star, u, v);
    }
    if (glyph == "turn") {
        // A band bent over the top, a head at each end pointing on round: turned either way.
        const float r = std::sqrt(u * u + v * v), a = std::atan2(v, u) * 180.0f / kPi;
        if (r >= 0.62f && r <= 0.86f && a >= -5.0f && a <= 185.0f)
            return true;
        auto at = [](float radius, float degrees) {
            return std::pair{radius * std::cos(degrees * kPi / 180), radius * std::sin(degrees * kPi / 180)};
        };
        return InPolygon({at(0.42f, -5.0f), at(1.06f, -5.0f), at(0.74f, -50.0f)}, u, v) ||
               InPolygon({at(0.42f, 185.0f), at(1.06f, 185.0f), at(0.74f, 230.0f)}, u, v);
    }
    return false;
}

// The shape drawn over the area in the colour, its edges smoothed by four by four samples.
void DrawGlyph(const std::string& glyph, uint32_t rgb, uint32_t* origin, int stride, int x0, int y0, int w, int h) {
    const float size = float(std::min(w, h)) * 0.4f; // of the shape's half
    const float cx = float(x0) + float(w) / 2, cy = float(y0) + float(h) / 2;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    covered += GlyphCovers(glyph, (float(x) + (float(sx) + 0.5f) / 4 - cx) / size,
                                           (cy - float(y) - (float(sy) + 0.5f) / 4) / size);
            uint32_t& p = origin[size_t(y) * size_t(stride) + size_t(x)];
            if (covered && (p >> 24))
                p = platform::BlendCoverage(p, rgb, covered * 255 / 16);
        }
}

} // namespace

uint32_t RoleColour(const std::string& role) {
    for (const auto& [name, colour] : kRoleColours)
        if (role == name)
            return colour;
    return 0xFF907050;
}

BoxPainter::BoxPainter() : service_(std::make_unique<platform::FreeTypeFontService>()) {}

BoxPainter::~BoxPainter() = default;

platform::FontFace& BoxPainter::Face(int pixelHeight) {
    auto& face = faces_[pixelHeight];
    if (!face) {
        platform::FontRequest request;
        request.face = "DejaVu Sans";
        request.pixelHeight = pixelHeight;
        face = service_->CreateFace(request);
    }
    return *face;
}

std::unique_ptr<ImageLib::Image> BoxPainter::Paint(const BoxSpec& spec) {
    const int w = spec.width, h = spec.height, frames = std::max(1, spec.frames);
    auto image = std::make_unique<ImageLib::Image>();
    image->Allocate(w * frames, h);
    const int stride = w * frames;
    if (spec.inset > 0 && 2 * spec.inset < std::min(w, h)) {
        // The smaller box painted alone, then laid in the middle of each clear frame.
        BoxSpec inner = spec;
        inner.width -= 2 * spec.inset;
        inner.height -= 2 * spec.inset;
        inner.inset = 0;
        const std::unique_ptr<ImageLib::Image> box = Paint(inner);
        std::fill(image->pixels.get(), image->pixels.get() + image->PixelCount(), 0u);
        for (int f = 0; f < frames; ++f)
            for (int y = 0; y < inner.height; ++y)
                std::copy_n(box->pixels.get() + size_t(y) * size_t(box->width) + size_t(f * inner.width),
                            inner.width,
                            image->pixels.get() + size_t(y + spec.inset) * size_t(stride) + size_t(f * w + spec.inset));
        return image;
    }
    const uint32_t base =
        !spec.backdrop.empty() ? Shade(RoleColour(spec.backdrop), 80) : spec.fill ? spec.fill : RoleColour(spec.role);
    const int corner = spec.transparentCorners ? std::min(w, h) / 4 : 0;
    // A particle's picture is a ring: what it marks stays visible through it.
    const bool ring = spec.role == "particle";

    for (int f = 0; f < frames; ++f) {
        // Frames step their shade so that each one can be told apart, unless each has its
        // colour or its shape; a gauge's frames differ by how far they are filled.
        const bool ownColours = !spec.fills.empty() || !spec.glyphs.empty();
        const uint32_t frameBase =
            spec.fills.empty() ? base : spec.fills[std::min(size_t(f), spec.fills.size() - 1)];
        uint32_t fill = frames > 1 && !spec.meter && !ownColours ? Shade(frameBase, 100 - 40 * f / frames) : frameBase;
        const uint32_t border = spec.backdrop.empty() ? Shade(fill, 55) : fill;
        const int filled = spec.meter && frames > 1 ? (w * f + (frames - 1) / 2) / (frames - 1) : w;
        uint32_t* origin = image->pixels.get() + f * w;
        for (int y = 0; y < h; ++y) {
            uint32_t* row = origin + size_t(y) * size_t(stride);
            for (int x = 0; x < w; ++x) {
                bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                row[x] = edge ? border : x < filled ? fill : Shade(fill, 30);
            }
            if (spec.rim) {
                const int dy = std::min(y, h - 1 - y);
                for (int x = 0; x < w; ++x)
                    row[x] = std::min({x, w - 1 - x, dy}) < kRimWidth ? kRimColour : 0;
            }
            if (ring) {
                const float dy = (float(y) + 0.5f) / float(h) * 2 - 1;
                for (int x = 0; x < w; ++x) {
                    const float dx = (float(x) + 0.5f) / float(w) * 2 - 1, d = dx * dx + dy * dy;
                    row[x] = d <= 1 && d >= 0.49f ? fill : 0;
                }
            }
            if (corner > 0) {
                // A corner triangle is cut away where the distance to the corner's sides adds
                // up to less than its size.
                int dy = std::min(y, h - 1 - y);
                for (int x = 0; x < w; ++x)
                    if (std::min(x, w - 1 - x) + dy < corner)
                        row[x] = 0;
            }
        }
        const uint32_t ink = IsLight(fill) ? 0x000000 : 0xFFFFFF;
        const platform::PixelTarget whole{origin, w, h, stride};
        if (!spec.shape.empty())
            Round(spec, border, whole);
        DrawDial(spec, ink, whole);
        // Every frame is the same thing in another state: the same words on each, unless
        // each has its own.
        const std::string& text =
            spec.texts.empty() ? spec.text : spec.texts[std::min(size_t(f), spec.texts.size() - 1)];
        const int band = text.empty() ? 0 : std::clamp(h / 5, 14, 32);
        if (!spec.glyphs.empty()) {
            const std::string& glyph = spec.glyphs[std::min(size_t(f), spec.glyphs.size() - 1)];
            DrawGlyph(glyph, ink, origin, stride, 0, 0, w, h - band);
        }
        if (!text.empty() && !spec.meter) {
            if (spec.glyphs.empty())
                DrawCaption(text, ink, whole);
            else // the words in a band under the shape
                DrawCaption(text, ink, platform::PixelTarget{origin + size_t(h - band) * size_t(stride), w, band, stride},
                            band * 2 / 3);
        }
        DrawBars(spec.bars, w, h, origin, stride);
        if (spec.clear) {
            // The words alone: what is still the box's fill or border goes.
            for (int y = 0; y < h; ++y)
                for (uint32_t *p = origin + size_t(y) * size_t(stride), *end = p + w; p != end; ++p)
                    if (*p == fill || *p == border)
                        *p = 0;
        }
    }
    return image;
}

void BoxPainter::Round(const BoxSpec& spec, uint32_t border, const platform::PixelTarget& target) {
    // Distances are measured on the circle the box's ellipse is stretched from.
    const float radius = float(std::min(target.width, target.height)) / 2;
    const float hole = spec.shape == "ring" ? radius * kRingHole : -1.0f;
    for (int y = 0; y < target.height; ++y) {
        uint32_t* row = target.pixels + size_t(y) * size_t(target.pitch);
        for (int x = 0; x < target.width; ++x) {
            const float dx = (float(x) + 0.5f) / float(target.width) * 2 - 1;
            const float dy = (float(y) + 0.5f) / float(target.height) * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy) * radius;
            if (spec.rim)
                row[x] = r <= radius && r > radius - kRimWidth ? kRimColour : 0;
            else if (r > radius || r < hole)
                row[x] = 0;
            else if (r > radius - 2 || (hole > 0 && r < hole + 2))
                row[x] = border;
            if (spec.hasWindow && row[x] && r >= std::max(hole, radius * 0.75f) &&
                InSector(AngleOf(dx, dy), spec.windowFrom, spec.windowTo))
                row[x] = kRimColour;
        }
    }
}

void BoxPainter::DrawDial(const BoxSpec& spec, uint32_t rgb, const platform::PixelTarget& target) {
    const float cx = float(target.width) / 2, cy = float(target.height) / 2;
    const float radius = std::min(cx, cy);
    if (!spec.dial.empty()) {
        platform::FontFace& face = Face(std::clamp(int(radius / 4.5f), 9, 20));
        for (const auto& [words, degrees] : spec.dial) {
            const float a = degrees * kPi / 180;
            // In from the edge by the words' half extent that way: wide words at the sides
            // stay whole.
            const float half = std::fabs(std::cos(a)) * float(face.TextWidth(words)) / 2 +
                               std::fabs(std::sin(a)) * float(face.Height()) / 2 + 3;
            const float at = radius - std::max(float(face.Height()) * 0.8f, half);
            const float x = cx + at * std::cos(a), y = cy - at * std::sin(a);
            face.DrawText(words, int(x) - face.TextWidth(words) / 2, int(y) - face.Height() / 2, rgb, target);
        }
    }
    for (const auto& [degrees, share] : spec.marks) {
        // A bar across the ring's band, or from near the middle of a knob toward its edge.
        const float a = degrees * kPi / 180, ux = std::cos(a), uy = -std::sin(a);
        const float from = spec.shape == "ring" ? radius * kRingHole : radius * 0.2f;
        const float to = std::max(from, (radius - 1) * share);
        const float half = std::clamp(radius / 14, 1.5f, 5.0f);
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) {
                const float px = float(x) + 0.5f - cx, py = float(y) + 0.5f - cy;
                const float along = px * ux + py * uy, across = std::fabs(px * uy - py * ux);
                uint32_t& p = target.pixels[size_t(y) * size_t(target.pitch) + size_t(x)];
                if (along >= from && along <= to && across <= half && (p >> 24))
                    p = kMarkColour;
            }
    }
}

void BoxPainter::DrawBars(const std::vector<std::string>& bars, int w, int h, uint32_t* origin, int stride) {
    // An eighth of the side thick: bars of neighbours meet edge to edge as one segment.
    const int thick = std::max(2, std::min(w, h) / 8);
    for (const std::string& side : bars)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool on = side == "right"  ? x >= w - thick
                                : side == "left" ? x < thick
                                : side == "top"  ? y < thick
                                                 : y >= h - thick;
                if (on)
                    origin[size_t(y) * size_t(stride) + size_t(x)] = kBarColour;
            }
}

void BoxPainter::DrawCaption(const std::string& text, uint32_t rgb, const platform::PixelTarget& target, int largest) {
    // The largest size at which the wrapped lines fit, down to the smallest readable one;
    // clear of the rim a light over the same box draws, unless only a word cut in two
    // would fit there.
    const int height = target.height;
    std::vector<std::string> lines;
    int size = kSmallestText;
    for (const int margin : {kRimWidth + 1, 2}) {
        const int room = std::max(1, target.width - 2 * margin);
        bool fits = false;
        const int start = largest > 0 ? largest : height / 3;
        for (size = std::clamp(start, kSmallestText, kLargestText); !fits && size >= kSmallestText; --size) {
            platform::FontFace& face = Face(size);
            lines = Wrap(text, room, face);
            fits = int(lines.size()) * face.Height() <= height;
            for (const std::string& line : lines)
                fits = fits && face.TextWidth(line) <= room;
        }
        ++size;
        if (fits)
            break;
        if (margin == 2)
            lines = Wrap(text, room, Face(size), true);
    }
    platform::FontFace& face = Face(size);
    int y = (height - int(lines.size()) * face.Height()) / 2;
    for (const std::string& line : lines) {
        face.DrawText(line, (target.width - face.TextWidth(line)) / 2, y, rgb, target);
        y += face.Height();
    }
}

} // namespace sampledata
