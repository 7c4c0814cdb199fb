// The real system-font service: fontconfig picks the file, FreeType renders it.
#include "platform/SystemFonts.h"
#include "platform/TextEncoding.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <mutex>

namespace platform {

namespace {

// fontconfig's configuration is one for the process: services on several threads take
// turns with it, and the last one to go frees it. Never destroyed, as a service may
// outlive the other statics.
struct Fontconfig {
    std::mutex lock; // guards users and every fontconfig call
    int users = 0;
};
// The first call creates the object, and the language makes that initialisation thread-safe.
Fontconfig& TheFontconfig() {
    static Fontconfig* fontconfig = new Fontconfig;
    return *fontconfig;
}

} // namespace

// One FreeType library for all faces; FreeType wants face creation and use serialised.
struct FreeTypeFontService::State {
    std::mutex lock; // guards the library and every face; taken before fontconfig's
    FT_Library library = nullptr;
    bool fontconfigReady = false; // counted among fontconfig's users
    // Runs when the last owner, service or face, lets go of the state, so no face made from the
    // library is left by then.
    ~State() {
        if (library)
            FT_Done_FreeType(library);
        if (fontconfigReady) {
            Fontconfig& fc = TheFontconfig();
            std::lock_guard<std::mutex> guard(fc.lock);
            if (--fc.users == 0)
                FcFini(); // frees the configuration; the next match loads it again
        }
    }
};

namespace {

// Faces share the library; the state outlives every face made from it.
class FreeTypeFace : public FontFace {
public:
    // Takes ownership of the face, which may be null: the metrics then stay 0, text measures 0
    // wide and drawing does nothing.
    FreeTypeFace(std::shared_ptr<FreeTypeFontService::State> state, FT_Face face, const FontRequest& request,
                 std::string family)
        : state_(std::move(state)), face_(face), request_(request), family_(std::move(family)) {
        if (!face_)
            return;
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(request.pixelHeight > 0 ? request.pixelHeight : 1));
        const FT_Size_Metrics& m = face_->size->metrics;
        // FreeType gives metrics in 1/64 pixel, with the descender negative. Both parts are
        // rounded up so that no row is cut off: an ascender of 912 (14.25 pixels) gives 15, a
        // descender of -224 (3.5 pixels) gives 4, and the height is 19.
        ascent_ = int((m.ascender + 63) >> 6);
        height_ = ascent_ + int((-m.descender + 63) >> 6);
        // Bold and italic are imitated only when the matched font file lacks the style itself;
        // otherwise they would be applied twice.
        emboldenBold_ = request.bold && !(face_->style_flags & FT_STYLE_FLAG_BOLD);
        slantItalic_ = request.italic && !(face_->style_flags & FT_STYLE_FLAG_ITALIC);
    }
    ~FreeTypeFace() override {
        // The guard is released at the end of this body, before the state_ member goes, so the
        // mutex is never destroyed while held, even when this is the last owner.
        std::lock_guard<std::mutex> guard(state_->lock);
        if (face_)
            FT_Done_Face(face_);
    }
    int Ascent() const override { return ascent_; }
    int Height() const override { return height_; }
    int TextWidth(const std::string& text) override {
        std::lock_guard<std::mutex> guard(state_->lock);
        int width = 0;
        for (unsigned char c : text)
            if (LoadGlyph(c, false))
                width += int((face_->glyph->advance.x + 32) >> 6);
        return width;
    }
    void DrawText(const std::string& text, int x, int y, uint32_t rgb, const PixelTarget& t) override {
        std::lock_guard<std::mutex> guard(state_->lock);
        int penX = x;
        // The caller's y is the top of the line, while glyphs are placed from the baseline.
        int baseline = y + ascent_;
        for (unsigned char c : text) {
            if (!LoadGlyph(c, true))
                continue;
            FT_GlyphSlot slot = face_->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            // bitmap_left and bitmap_top are offsets from the pen position; the second counts
            // upwards, hence the subtraction. Glyphs may reach beyond the target on any side, so
            // rows and columns are clipped below.
            int left = penX + slot->bitmap_left, top = baseline - slot->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row) {
                int py = top + int(row);
                if (py < 0 || py >= t.height)
                    continue;
                // The glyph's pitch counts bytes, the target's counts pixels.
                const unsigned char* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
                uint32_t* dst = t.pixels + size_t(py) * size_t(t.pitch);
                for (unsigned col = 0; col < bm.width; ++col) {
                    int px = left + int(col);
                    if (px >= 0 && px < t.width && src[col])
                        dst[px] = BlendCoverage(dst[px], rgb, src[col]);
                }
            }
            int advance = int((slot->advance.x + 32) >> 6);
            // Drawn glyph by glyph over the full advance, so neighbouring pieces join into one
            // line that also runs under spaces.
            if (request_.underline)
                Underline(penX, advance, baseline, rgb, t);
            penX += advance;
        }
    }
    std::string FamilyName() const override { return family_; }

private:
    // Fills the face's single glyph slot, overwriting the previous character, so the caller must
    // hold the state's lock and finish with the slot before the next call. FreeType functions
    // return non-zero on failure.
    bool LoadGlyph(unsigned char c, bool render) {
        if (!face_)
            return false;
        // A character the font lacks gives index 0, the font's own missing-glyph shape, which is
        // loaded like any other.
        FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(Cp1252ToCodePoint(c)));
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL))
            return false;
        // Slant and weight change the outline and the advance, so they come before rendering, and
        // are applied when only measuring too.
        if (slantItalic_)
            FT_GlyphSlot_Oblique(face_->glyph);
        if (emboldenBold_)
            FT_GlyphSlot_Embolden(face_->glyph);
        if (render && FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL))
            return false;
        return true;
    }
    void Underline(int x, int width, int baseline, uint32_t rgb, const PixelTarget& t) {
        // The font's underline values are in font units; y_scale turns them into 1/64 pixels and
        // the shift into pixels. A position below the baseline is negative in the font and is
        // negated because rows here grow downwards: a scaled -96 gives row baseline + 1. Thin
        // lines are kept at one pixel or more.
        int thickness = int(FT_MulFix(face_->underline_thickness, face_->size->metrics.y_scale) >> 6);
        int position = int(-FT_MulFix(face_->underline_position, face_->size->metrics.y_scale) >> 6);
        if (thickness < 1)
            thickness = 1;
        for (int py = baseline + position; py < baseline + position + thickness; ++py)
            for (int px = x; px < x + width; ++px)
                if (px >= 0 && py >= 0 && px < t.width && py < t.height)
                    t.pixels[size_t(py) * size_t(t.pitch) + size_t(px)] =
                        BlendCoverage(t.pixels[size_t(py) * size_t(t.pitch) + size_t(px)], rgb, 255);
    }

    std::shared_ptr<FreeTypeFontService::State> state_;
    FT_Face face_;
    FontRequest request_;
    std::string family_;
    int ascent_ = 0, height_ = 0;
    bool emboldenBold_ = false, slantItalic_ = false;
};

} // namespace

FreeTypeFontService::FreeTypeFontService() : state_(std::make_shared<State>()) {
    // A failed start leaves the library null, and CreateFace then returns faces without a font.
    if (FT_Init_FreeType(&state_->library))
        state_->library = nullptr;
}

// Faces still alive keep the state; the library goes with the last of them.
FreeTypeFontService::~FreeTypeFontService() = default;

// Works in two steps, fontconfig choosing a file and FreeType opening it. The result is never
// null: when either step fails, the caller gets a face that draws nothing and has an empty family
// name.
std::unique_ptr<FontFace> FreeTypeFontService::CreateFace(const FontRequest& request) {
    std::string file, family;
    int index = 0;
    {
        Fontconfig& fc = TheFontconfig();
        std::lock_guard<std::mutex> guard(state_->lock);
        std::lock_guard<std::mutex> fcGuard(fc.lock);
        // A service is counted once, at its first successful start, to match the single decrement
        // in ~State. A failed start is tried again at the next face.
        if (!state_->fontconfigReady && FcInit() == FcTrue) {
            state_->fontconfigReady = true;
            ++fc.users;
        }
        if (state_->fontconfigReady) {
            FcPattern* pattern = FcPatternCreate();
            std::string face = Cp1252ToUtf8(request.face);
            // Without a name, the choice of family is left to fontconfig's defaults.
            if (!face.empty())
                FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
            FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
            FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
            // Both substitutions must come before the match: fontconfig expects the user's rules
            // and then the defaults to have been applied to the pattern.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            if (match) {
                FcChar8* path = nullptr;
                FcChar8* name = nullptr;
                // The strings belong to the match, so they are copied before it is destroyed. The
                // family is that of the font found, which may differ from the one requested.
                if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
                    file = reinterpret_cast<const char*>(path);
                if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
                    family = reinterpret_cast<const char*>(name);
                // One file can hold several fonts; the index tells which, and stays 0 if the match
                // has none.
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
    }
    FT_Face face = nullptr;
    {
        // Fontconfig's lock is no longer held here, so opening the file does not keep other
        // services from matching.
        std::lock_guard<std::mutex> guard(state_->lock);
        if (state_->library && !file.empty() && FT_New_Face(state_->library, file.c_str(), index, &face))
            face = nullptr;
    }
    return std::make_unique<FreeTypeFace>(state_, face, request, face ? family : std::string());
}

} // namespace platform
