/*
 * Draws text with a face obtained from the platform's font service, keeping the request (name,
 * pixel height, charset, styles) so that a copy can ask for a face of its own. Init must run
 * before measuring or drawing, since both go through that face. DrawString takes y as the baseline
 * and picks one of two routes: a DDImage off the 3D road has its pixels read, written on and put
 * back, while other targets get a temporary image with alpha. Both routes lay down the shadow
 * first, then the text, doubling each when simulated bold is on.
 */
#include "framework/graphics/fonts/SysFont.h"

#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/SystemFonts.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zestra {

// Works on magnitudes and puts the sign back last, so halves round alike on both sides: MulDiv(-5,
// 1, 2) takes (5 + 1) / 2 = 3 and returns -3.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    // The product is formed in 64 bits, as two ints can overflow 32 before the division brings the
    // result back down.
    int64_t p = int64_t(a) * b;
    bool negative = (p < 0) != (c < 0);
    int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -int64_t(c) : c;
    int64_t q = (ap + ac / 2) / ac;
    return int(negative ? -q : q);
}

SysFont::SysFont() = default;

SysFont::SysFont(DisplayInfo* application, const std::string& faceName_, int pointSize, int charset_) {
    Init(application, faceName_, pointSize, charset_, false, false, false, true);
}

SysFont::SysFont(const SysFont& other)
    : Font(other), app(other.app), faceName(other.faceName), pixelHeight(other.pixelHeight),
      charset(other.charset), bold(other.bold), italic(other.italic), underline(other.underline) {
    CreateFace(); // metrics are copied, not measured again
}

SysFont::~SysFont() = default;

// Also clears shadow and simulatedBold, so a caller that wants either sets it after this call.
void SysFont::Init(DisplayInfo* application, const std::string& faceName_, int pointSize, int charset_,
                   bool bold_, bool italic_, bool underline_, bool useScreenResolution) {
    app = application;
    int perInch = useScreenResolution ? platform::GetFontService().PixelsPerInch() : 96;
    // A point is 1/72 inch: 10 points at 96 pixels per inch give (960 + 36) / 72 = 13 pixels.
    pixelHeight = MulDiv(pointSize, perInch, 72);
    faceName = faceName_;
    charset = charset_;
    bold = bold_;
    italic = italic_;
    underline = underline_;
    // Reads the fields set above and must come before the metrics, which are taken from the new
    // face.
    CreateFace();
    ascent = face->Ascent();
    height = face->Height();
    shadow = simulatedBold = false;
}

void SysFont::CreateFace() {
    platform::FontRequest request;
    request.face = faceName;
    request.pixelHeight = pixelHeight;
    request.bold = bold;
    request.italic = italic;
    request.underline = underline;
    request.charset = charset;
    face = platform::GetFontService().CreateFace(request);
}

Font* SysFont::Duplicate() const { return new SysFont(*this); }

int SysFont::StringWidth(const std::string& text) const { return face->TextWidth(text); }

void SysFont::DrawString(Graphics* graphics, int x, int y, const std::string& text, const Color& color,
                         const IntRect&) {
    if (graphics->image == &gEmptyImage)
        return;
    if (DDImage* surfaceImage = dynamic_cast<DDImage*>(graphics->image)) {
        if (!surfaceImage->OnDirect3DRoad()) {
            DrawOnSurface(surfaceImage, graphics, x, y, text, color);
            return;
        }
        // The 3D device owns the screen: the text is rendered in memory and drawn as an
        // image where, and as, the surface would show it (untinted, one pixel lower, with
        // room for the shadow and bold offsets).
        const int w = StringWidth(text);
        if (w <= 0 || height <= 0)
            return;
        // The changes go to a copy, leaving the caller's colorize flag and draw mode as they were.
        Graphics plain(*graphics);
        plain.SetColorizeImages(false);
        plain.SetDrawMode(0);
        // Shadow and bold each reach one pixel right, and only the shadow reaches down, hence 2
        // and 1.
        DrawThroughMemory(&plain, x, y - ascent + 1, text, color, w + 2, height + 1);
        return;
    }
    DrawThroughMemory(graphics, x, y - ascent, text, color, StringWidth(text), height);
}

void SysFont::DrawThroughMemory(Graphics* graphics, int x, int top, const std::string& text, const Color& color,
                                int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    const size_t count = size_t(w) * size_t(h);
    std::vector<uint32_t> white(count, 0x00FFFFFF), black(count, 0);
    const uint32_t rgb = uint32_t(color.r & 0xFF) << 16 | uint32_t(color.g & 0xFF) << 8 | uint32_t(color.b & 0xFF);
    for (std::vector<uint32_t>* pixels : {&white, &black}) {
        platform::PixelTarget target{pixels->data(), w, h, w};
        auto write = [&](int px, int py, uint32_t colour) {
            face->DrawText(text, px, py, colour, target);
            if (simulatedBold)
                face->DrawText(text, px + 1, py, colour, target);
        };
        if (shadow)
            write(1, 1, 0);
        write(0, 0, rgb);
    }

    // Covered pixels are equal on both backgrounds, untouched ones keep their background;
    // the rest give coverage and colour per channel.
    std::vector<uint32_t> out(count);
    // With coverage a, black shows k = c * a / 255 and white shows k + 255 - a, so a = k - wv +
    // 255. For k = 100 and wv = 227, a is 128 and the colour is 100 * 255 / 128 = 199.
    for (size_t i = 0; i < count; ++i) {
        uint32_t W = white[i] & 0xFFFFFF, K = black[i] & 0xFFFFFF;
        if (W == K) {
            out[i] = W | 0xFF000000u;
            continue;
        }
        if (W == 0xFFFFFF && K == 0) {
            out[i] = 0;
            continue;
        }
        int alpha = 255;
        uint32_t pixel = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            int k = int((K >> shift) & 0xFF), wv = int((W >> shift) & 0xFF);
            int a = k - wv + 255;
            int v = a ? k * 255 / a : 0;
            pixel |= uint32_t(v & 0xFF) << shift;
            // The image has one alpha per pixel, so where the channels' coverage differs the
            // smallest is kept.
            alpha = std::min(alpha, a);
        }
        out[i] = pixel | uint32_t(alpha & 0xFF) << 24;
    }
    // Without an owner of its own the font borrows the target's, which is found only when that is
    // a MemoryImage.
    const auto* target = dynamic_cast<const MemoryImage*>(graphics->image);
    MemoryImage image(app ? app : target ? target->app : nullptr);
    image.SetBits(out.data(), w, h, true);
    graphics->DrawImage(&image, x, top);
}

void SysFont::DrawOnSurface(DDImage* image, Graphics* graphics, int x, int y, const std::string& text,
                            const Color& color) {
    if (!image->CreateSurface())
        return;
    // On a surface the text lies one pixel lower than in memory: its top row is at
    // y - ascent + 1.
    const float fx = float(x) + graphics->translateX, fy = float(y - ascent + 1) + graphics->translateY;
    const int tx = int(fx), ty = int(fy);
    const int w = StringWidth(text), h = height;
    // The text's box with room for the shadow and bold offsets, cut to the clip and the image.
    IntRect area = IntRect(tx, ty, std::max(w, 0) + 2, std::max(h, 0) + 1)
                       .IntersectWith(graphics->clip)
                       .IntersectWith(IntRect(0, 0, image->GetWidth(), image->GetHeight()));
    // Empty text still has a box two pixels wide, so w and h are tested apart from the area.
    if (area.width <= 0 || area.height <= 0 || w <= 0 || h <= 0) {
        image->FreeMemoryForms();
        return;
    }
    std::vector<uint32_t> pixels(size_t(area.width) * size_t(area.height));
    // The present pixels are fetched first because the text is drawn over them and the whole area
    // is written back.
    if (!image->ReadSurfaceArea(area, pixels.data()))
        return;
    platform::PixelTarget target{pixels.data(), area.width, area.height, area.width};
    const uint32_t rgb = uint32_t(color.r & 0xFF) << 16 | uint32_t(color.g & 0xFF) << 8 | uint32_t(color.b & 0xFF);
    auto write = [&](float px, float py, uint32_t colour) {
        // The buffer begins at the area's corner: text at x 10 with the area starting at 15 is
        // drawn at -5.
        face->DrawText(text, int(px) - area.x, int(py) - area.y, colour, target);
        if (simulatedBold)
            face->DrawText(text, int(px + 1) - area.x, int(py) - area.y, colour, target);
    };
    if (shadow)
        write(fx + 1, fy + 1, 0);
    write(fx, fy, rgb);
    image->WriteSurfaceArea(area, pixels.data());
}

} // namespace Zestra
