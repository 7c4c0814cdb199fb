/*
 * Turns drawing requests in the caller's coordinates into calls on a target Image, adding the
 * translation and applying the clip, colour, draw mode and scale held in the state. Fills and
 * unscaled whole-pixel image draws are cut to the clip here, the source rectangle shifting to
 * match; stretched, rotated, matrix and fractional-position draws hand the clip on to the image.
 * Among the image draws, only those that go through DrawImageRegion apply scaleX and scaleY.
 * PushState and PopState bracket temporary changes, while the nine-slice code narrows the clip on
 * local copies instead.
 */
#include "framework/graphics/Graphics.h"

#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/fonts/Font.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/Transform2D.h"

#include <cmath>
#include <utility>

namespace Zestra {

Image gEmptyImage;

namespace {

// Whether the image is the screen of a display drawing through its 3D device.
bool TargetIs3D(const Image* image) {
    const auto* surfaceImage = dynamic_cast<const DDImage*>(image);
    return surfaceImage && surfaceImage->OnDirect3DRoad();
}

bool Reaches(const IntRect& s, const Image* image) {
    return s.x >= 0 && s.y >= 0 && s.x + s.width <= image->width && s.y + s.height <= image->height;
}

} // namespace

Graphics::Graphics(Image* target) {
    // A null target falls back to the shared empty image, so the methods can use the pointer
    // without testing it.
    image = target ? target : &gEmptyImage;
    clip = IntRect(0, 0, image->width, image->height);
    is3D = TargetIs3D(image);
}

// Copies only the GraphicsState part; whatever Graphics itself declares starts out at its default.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics() = default;

// The caller owns the returned object and has to delete it.
Graphics* Graphics::CreateCopy() const { return new Graphics(*this); }

void Graphics::PushState() { saved_.push_back(*this); }

void Graphics::PopState() {
    if (saved_.empty())
        return;
    // The copy comes before pop_back, which destroys the element that back() refers to.
    CopyFrom(saved_.back());
    saved_.pop_back();
}

// The clip can only shrink here; to widen it again, bracket the change with PushState and
// PopState.
void Graphics::IntersectClip(int x, int y, int w, int h) { clip = clip.IntersectWith(IntRect(TX(x), TY(y), w, h)); }

bool Graphics::ClipMisses(int x, int y, int w, int h) const {
    const IntRect r = clip.IntersectWith(IntRect(TX(x), TY(y), w, h));
    // Rectangles that merely touch intersect with a zero width or height, and separate ones give
    // all zeros, so both count as missed.
    return r.width <= 0 || r.height <= 0;
}

void Graphics::FillRect(int x, int y, int w, int h) {
    if (color.a == 0)
        return;
    image->FillRect(IntRect(TX(x), TY(y), w, h).IntersectWith(clip), color, drawMode);
}

void Graphics::DrawRect(int x, int y, int w, int h) {
    if (color.a == 0)
        return;
    // The right and bottom lines lie at x + w and y + h, so the outline covers one pixel more each
    // way than w by h.
    const IntRect outline(TX(x), TY(y), w + 1, h + 1);
    if (outline.IntersectWith(clip) == outline) {
        image->DrawRect(IntRect(outline.x, outline.y, w, h), color, drawMode);
        return;
    }
    // A partly clipped outline is made of four fills, each clipped on its own. The sides leave out
    // the corner rows so that a translucent or additive colour is not laid there twice: with w 10
    // and h 5, the top and bottom are 11 pixels wide and each side is 4 high.
    FillRect(x, y, w + 1, 1);
    FillRect(x, y + h, w + 1, 1);
    FillRect(x, y + 1, 1, h - 1);
    FillRect(x + w, y + 1, 1, h - 1);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    double ax = translateX + x1, ay = translateY + y1, bx = translateX + x2, by = translateY + y2;
    if (ClipLine(ax, ay, bx, by))
        image->DrawLine(ax, ay, bx, by, color, drawMode);
}

// Cuts the line first against the left and right edges, then against top and bottom, moving the
// ends along its slope. Returns false when nothing is left; the ends are then not meant for use.
// On success they may have changed places, as each pass sorts them first.
bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const {
    const double cx = clip.x, cy = clip.y, right = double(clip.x) + clip.width, bottom = double(clip.y) + clip.height;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x1 < cx) {
        if (x2 < cx)
            return false;
        // The division is sound: x1 is left of the clip and x2 is not, so they differ. The other
        // three cuts rest on the same kind of test.
        y1 += (y2 - y1) / (x2 - x1) * (cx - x1);
        x1 = cx;
    }
    if (x2 >= right) {
        if (x1 >= right)
            return false;
        // The right edge is exclusive, so the end moves to the last column inside. With right at
        // 100, a line from (0, 0) to (200, 100) gets y2 = 100 + 0.5 * (99 - 200) = 49.5 and x2 =
        // 99.
        y2 += (y2 - y1) / (x2 - x1) * ((right - 1) - x2);
        x2 = right - 1;
    }
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 < cy) {
        if (y2 < cy)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (cy - y1);
        y1 = cy;
    }
    if (y2 >= bottom) {
        if (y1 >= bottom)
            return false;
        x2 += (x2 - x1) / (y2 - y1) * ((bottom - 1) - y2);
        y2 = bottom - 1;
    }
    return true;
}

void Graphics::DrawImage(Image* source, int x, int y) {
    if (scaleX != 1 || scaleY != 1) {
        DrawImageRegion(source, x, y, IntRect(0, 0, source->width, source->height));
        return;
    }
    const int px = TX(x), py = TY(y);
    const IntRect r = IntRect(px, py, source->width, source->height).IntersectWith(clip);
    if (r.width < 1 || r.height < 1)
        return;
    // What the clip takes off the left or top is skipped in the source too: a picture 20 wide at
    // px -5, clipped at 0, is drawn at 0 from source column 5, 15 wide.
    image->DrawImage(source, r.x, r.y, IntRect(r.x - px, r.y - py, r.width, r.height), Tint(), drawMode);
}

void Graphics::DrawImageRegion(Image* source, int x, int y, const IntRect& s) {
    // Every edge is checked: a source rectangle reaching outside the image is not drawn.
    if (!Reaches(s, source))
        return;
    const int px = TX(x), py = TY(y);
    if (scaleX != 1 || scaleY != 1) {
        // Sizes round up while positions round down, so neighbouring pieces meet without a gap: at
        // scale 1.5 about origin 0, pieces 15 wide at 0 and 15 land at 0 and 22, each 23 wide.
        const int w = int(float(std::ceil(s.width * scaleX))), h = int(float(std::ceil(s.height * scaleY)));
        // Scales the distance from the scale origin, which itself stays put: px 30 with origin 10
        // and scale 2 gives 50.
        const int dx = int(std::floor((float(px) - scaleOriginX) * scaleX) + scaleOriginX);
        const int dy = int(std::floor((float(py) - scaleOriginY) * scaleY) + scaleOriginY);
        image->DrawImageStretched(source, IntRect(dx, dy, w, h), s, clip, Tint(), drawMode, fastStretch);
        return;
    }
    const IntRect r = IntRect(px, py, s.width, s.height).IntersectWith(clip);
    if (r.width < 1 || r.height < 1)
        return;
    image->DrawImage(source, r.x, r.y, IntRect(s.x + r.x - px, s.y + r.y - py, r.width, r.height), Tint(),
                     drawMode);
}

void Graphics::DrawImageMirrored(Image* source, int x, int y, const IntRect& s) {
    if (!Reaches(s, source))
        return;
    const int px = TX(x), py = TY(y);
    const IntRect r = IntRect(px, py, s.width, s.height).IntersectWith(clip);
    if (r.width < 1 || r.height < 1)
        return;
    // Mirroring swaps the sides, so columns clipped off the left of the target come off the right
    // of the source. For s.x 0, 20 wide at px -5 and clipped at 0, cut starts at 0 and is 15 wide,
    // dropping the last five source columns.
    const IntRect cut(s.x + s.width + px - r.x - r.width, s.y + r.y - py, r.width, r.height);
    image->DrawImageMirrored(source, r.x, r.y, cut, Tint(), drawMode);
}

void Graphics::DrawImageStretched(Image* source, int x, int y, int w, int h) {
    image->DrawImageStretched(source, IntRect(TX(x), TY(y), w, h), IntRect(0, 0, source->width, source->height), clip,
                              Tint(), drawMode, fastStretch);
}

void Graphics::DrawImageRegionStretched(const IntRect& d, Image* source, const IntRect& s) {
    image->DrawImageStretched(source, IntRect(TX(d.x), TY(d.y), d.width, d.height), s, clip, Tint(), drawMode,
                              fastStretch);
}

void Graphics::DrawImageRegionStretchedMirror(const IntRect& d, const IntRect& s, Image* source, bool mirror) {
    if (!mirror) {
        DrawImageRegionStretched(d, source, s);
        return;
    }
    image->DrawImageStretchedMirrored(source, IntRect(TX(d.x), TY(d.y), d.width, d.height), s, clip, Tint(),
                                      drawMode, fastStretch);
}

void Graphics::DrawImageAtFloat(Image* source, float x, float y, const IntRect& s) {
    // The translation is added directly, not through TX and TY, to keep the fractional position.
    image->DrawImageAtFloat(source, translateX + x, translateY + y, s, clip, Tint(), drawMode);
}

void Graphics::DrawImageRotated(Image* source, float x, float y, double angle, float centreX, float centreY,
                                const IntRect* s) {
    // A null s means the whole image.
    const IntRect whole(0, 0, source->width, source->height);
    image->DrawImageRotated(source, translateX + x, translateY + y, s ? *s : whole, clip, Tint(), drawMode, angle,
                            centreX, centreY);
}

void Graphics::DrawImageMatrix(Image* source, const Matrix3x3& matrix, const IntRect& s) {
    image->DrawImageMatrix(source, translateX, translateY, matrix, clip, Tint(), drawMode, s, linearBlend);
}

// Picks the simplest draw that can carry out the transform, with the picture placed by its centre.
// A complex transform or a 3D target takes the matrix path; otherwise rotation is looked at before
// scale, and a plain move keeps its fractional position.
void Graphics::DrawImageTransformed(Image* source, const Transform2D& transform, const IntRect& s) {
    const float hw = s.width * 0.5f, hh = s.height * 0.5f;
    const Transform2D& t = transform;
    if (t.complex || TargetIs3D(image)) {
        // GetMatrix is called on a local copy, so the caller's transform stays as it was.
        Transform2D current = t;
        DrawImageMatrix(source, current.GetMatrix(), s);
    } else if (t.hasRotation) {
        // The turning point is given relative to the picture's corner: for s 20 wide, firstX 4 and
        // secondX 100, cx is 6 and the picture is placed at 94.5, which puts that point at 100.5.
        const float cx = hw - t.firstX, cy = hh - t.firstY;
        DrawImageRotated(source, t.secondX - cx + 0.5f, t.secondY - cy + 0.5f, t.rotation, cx, cy, &s);
    } else if (t.hasScale) {
        if (t.scaleX == -1 && t.scaleY == 1) {
            DrawImageMirrored(source, int(t.secondX + t.firstX - hw + 0.5f), int(t.secondY + t.firstY - hh + 0.5f),
                              s);
        } else {
            // A mirror (scale x exactly -1) with another vertical scale keeps a positive width.
            const bool mirror = t.scaleX == -1;
            const float sx = mirror ? 1.0f : t.scaleX;
            // The picture grows about its centre: s of 20 by 10, scaled 2 by 3 with its centre at
            // (100, 50), fills 40 by 30 from (80, 35).
            const IntRect d(int(t.secondX - sx * hw), int(t.secondY - t.scaleY * hh), int(sx * hw * 2),
                            int(t.scaleY * hh * 2));
            DrawImageRegionStretchedMirror(d, s, source, mirror);
        }
    } else {
        DrawImageAtFloat(source, t.secondX + t.firstX - hw + 0.5f, t.secondY + t.firstY - hh + 0.5f, s);
    }
}

void Graphics::DrawNineSlice(Image* source, const IntRect& d) {
    DrawNineSliceRegion(source, d, IntRect(0, 0, source->width, source->height));
}

// Keeps the corners at their own size and repeats the edges and the middle, rather than stretching
// them, to fill d.
void Graphics::DrawNineSliceRegion(Image* source, const IntRect& d, const IntRect& s) {
    if (s.width < 1 || s.height < 1)
        return;
    const int cw = s.width / 3, ch = s.height / 3;
    // The middle takes what the division by three leaves over, so it is at least 1 and can be
    // divided by below: a source 32 wide splits into 10, 12 and 10.
    const int mw = s.width - 2 * cw, mh = s.height - 2 * ch;
    // Rounds up so that the last tile reaches the far corner: for d 100 wide and the split above,
    // (80 + 11) / 12 gives 7 tiles. If d is no wider than its two corners, the count is zero or
    // less and the loops over columns do not run.
    const int columns = (d.width - 2 * cw + mw - 1) / mw, rows = (d.height - 2 * ch + mh - 1) / mh;
    const int right = s.x + s.width - cw, bottom = s.y + s.height - ch;

    DrawImageRegion(source, d.x, d.y, IntRect(s.x, s.y, cw, ch));
    DrawImageRegion(source, d.x + d.width - cw, d.y, IntRect(right, s.y, cw, ch));
    DrawImageRegion(source, d.x, d.y + d.height - ch, IntRect(s.x, bottom, cw, ch));
    DrawImageRegion(source, d.x + d.width - cw, d.y + d.height - ch, IntRect(right, bottom, cw, ch));

    // The last tile may stick out past the corner, so a copy with a narrower clip cuts it off;
    // this object's own clip stays unchanged.
    Graphics edges(*this);
    edges.IntersectClip(d.x + cw, d.y, d.width - 2 * cw, d.height);
    for (int i = 0; i < columns; ++i) {
        edges.DrawImageRegion(source, d.x + cw + i * mw, d.y, IntRect(s.x + cw, s.y, mw, ch));
        edges.DrawImageRegion(source, d.x + cw + i * mw, d.y + d.height - ch, IntRect(s.x + cw, bottom, mw, ch));
    }
    Graphics sides(*this);
    sides.IntersectClip(d.x, d.y + ch, d.width, d.height - 2 * ch);
    for (int j = 0; j < rows; ++j) {
        sides.DrawImageRegion(source, d.x, d.y + ch + j * mh, IntRect(s.x, s.y + ch, cw, mh));
        sides.DrawImageRegion(source, d.x + d.width - cw, d.y + ch + j * mh, IntRect(right, s.y + ch, cw, mh));
    }
    Graphics centre(*this);
    centre.IntersectClip(d.x + cw, d.y + ch, d.width - 2 * cw, d.height - 2 * ch);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            centre.DrawImageRegion(source, d.x + cw + i * mw, d.y + ch + j * mh, IntRect(s.x + cw, s.y + ch, mw, mh));
}

void Graphics::DrawString(const std::string& text, int x, int y) {
    // Without a font nothing is drawn. The position goes on untranslated, together with this
    // object, while clip is already in target coordinates.
    if (font)
        font->DrawString(this, x, y, text, color, clip);
}

} // namespace Zestra
