#include "tools/sampledata/BoxPainter.h"

#include "framework/graphics/codecs/ImageLib.h"
#include "platform/SystemFonts.h"

#include <algorithm>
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
    const uint32_t base = spec.fill ? spec.fill : RoleColour(spec.role);
    const int corner = spec.transparentCorners ? std::min(w, h) / 4 : 0;
    // A particle's picture is a ring: what it marks stays visible through it.
    const bool ring = spec.role == "particle";

    for (int f = 0; f < frames; ++f) {
        // Frames step their shade so that each one can be told apart; a gauge's frames
        // differ by how far they are filled.
        uint32_t fill = frames > 1 && !spec.meter ? Shade(base, 100 - 40 * f / frames) : base;
        uint32_t border = Shade(fill, 55);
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
        if (!spec.text.empty() && !spec.meter) {
            // Every frame is the same thing in another state: the same words on each.
            DrawCaption(spec.text, IsLight(fill) ? 0x000000 : 0xFFFFFF, platform::PixelTarget{origin, w, h, stride});
        }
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

void BoxPainter::DrawCaption(const std::string& text, uint32_t rgb, const platform::PixelTarget& target) {
    // The largest size at which the wrapped lines fit, down to the smallest readable one;
    // clear of the rim a light over the same box draws, unless only a word cut in two
    // would fit there.
    const int height = target.height;
    std::vector<std::string> lines;
    int size = kSmallestText;
    for (const int margin : {kRimWidth + 1, 2}) {
        const int room = std::max(1, target.width - 2 * margin);
        bool fits = false;
        for (size = std::clamp(height / 3, kSmallestText, kLargestText); !fits && size >= kSmallestText; --size) {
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
