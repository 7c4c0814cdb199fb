/*
 * Draws text as plain boxes, blends coverage into pixels and hands out the font service in force.
 * A face derives its measures from one size, so measuring and drawing agree. DrawText sends each
 * pixel through Plot, which clips it and then blends it.
 */
#include "platform/SystemFonts.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<FontService*> g_installed{nullptr};

inline uint32_t MoveToward(uint32_t dst, uint32_t rgb, int coverage) {
    uint32_t out = dst & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        int d = int((dst >> shift) & 0xFF), c = int((rgb >> shift) & 0xFF);
        // Integer division truncates toward zero, so the 127 takes the sign of the difference to
        // round to nearest both ways: at coverage 128, 0 toward 255 gives 128 and 255 toward 0
        // gives 127. Coverage 255 lands exactly on c.
        int v = d + ((c - d) * coverage + (c >= d ? 127 : -127)) / 255;
        out |= uint32_t(v) << shift;
    }
    return out;
}

class BoxFace : public FontFace {
public:
    explicit BoxFace(const FontRequest& r) : request_(r), size_(r.pixelHeight > 0 ? r.pixelHeight : 0) {}
    int Ascent() const override { return size_; }
    int Height() const override { return size_ * 5 / 4; }
    int TextWidth(const std::string& text) override { return int(text.size()) * Advance(); }
    void DrawText(const std::string& text, int x, int y, uint32_t rgb, const PixelTarget& t) override {
        int boxWidth = size_ / 2;
        for (size_t i = 0; i < text.size(); ++i) {
            int left = x + int(i) * Advance();
            if (text[i] != ' ') {
                for (int row = 0; row < size_; ++row)
                    for (int col = 0; col < boxWidth; ++col)
                        Plot(t, left + col, y + row, rgb, col == boxWidth - 1 ? 128 : 255);
            }
            // The line spans the whole advance, not just the box, so it joins up between
            // characters and runs under blanks.
            if (request_.underline)
                for (int col = 0; col < Advance(); ++col)
                    Plot(t, left + col, y + size_, rgb, 255);
        }
    }
    std::string FamilyName() const override { return "Headless Boxes"; }

private:
    int Advance() const { return size_ / 2 + 1; }
    static void Plot(const PixelTarget& t, int px, int py, uint32_t rgb, int coverage) {
        if (px < 0 || py < 0 || px >= t.width || py >= t.height)
            return;
        uint32_t& p = t.pixels[size_t(py) * size_t(t.pitch) + size_t(px)];
        p = MoveToward(p, rgb, coverage);
    }
    FontRequest request_;
    int size_;
};

} // namespace

uint32_t BlendCoverage(uint32_t dst, uint32_t rgb, int coverage) { return MoveToward(dst, rgb, coverage); }

std::unique_ptr<FontFace> HeadlessFontService::CreateFace(const FontRequest& request) {
    return std::make_unique<BoxFace>(request);
}

FontService& GetFontService() {
    static FreeTypeFontService real;
    FontService* installed = g_installed.load();
    return installed ? *installed : real;
}

// Only the pointer is kept: the caller still owns the service and must keep it alive until
// another, or null, replaces it.
void SetFontService(FontService* service) { g_installed.store(service); }

} // namespace platform
