// Drawing on the 3D device: images as one textured quad per piece, transformed quads cut
// to the clip rectangle on the CPU, triangles cut to the pieces they cross.
#include "framework/graphics/display/D3DInterface.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>

namespace Zestra {

using platform::Primitive;
using platform::Vertex3D;

namespace {

// Packs the color as 0xAARRGGBB. Each channel keeps just its low 8 bits, so a value of 256 wraps
// to 0 instead of saturating at 255.
uint32_t Diffuse(const Color& c) {
    return uint32_t(c.a & 0xFF) << 24 | uint32_t(c.r & 0xFF) << 16 | uint32_t(c.g & 0xFF) << 8 | uint32_t(c.b & 0xFF);
}

// Selecting the field by number lets the same clipping pass cut by position or by texture
// coordinate. Numbers outside 0 to 3 all select v.
float& Field(Vertex3D& v, int c) {
    switch (c) {
    case 0: return v.x;
    case 1: return v.y;
    case 2: return v.z;
    case 3: return v.u;
    default: return v.v;
    }
}

// The cast is there to share Field's switch; the vertex is read through the reference and not
// written.
float Get(const Vertex3D& v, int c) { return Field(const_cast<Vertex3D&>(v), c); }

// The piece under (x, y) and the part of it from there; w and h shrink to that part.
platform::Texture3D* LookupTexturePiece(const TextureRecord& r, int x, int y, int& w, int& h, float& lu, float& tv,
                                        float& ru, float& bv) {
    // x and y must not be negative: integer division rounds toward zero, so -1 would land in
    // column 0 with a negative offset. InsideImage sees to that for WalkPieces.
    int col = x / r.pieceWidth, row = y / r.pieceHeight;
    // Outside the grid both sizes become 0, which is the sign WalkPieces stops on.
    if (col < 0 || row < 0 || col >= r.columns || row >= r.rows) {
        w = h = 0;
        return nullptr;
    }
    const TexturePiece& p = r.pieces[size_t(row * r.columns + col)];
    // With 64 wide pieces, x = 70 and w = 100 give column 1 and lx = 6. The part ends at the
    // piece's edge, so w shrinks to 58, lu is 6/64 and ru is 1. The coordinates are divided by the
    // piece's own texture size, which may be smaller than the grid step.
    int lx = x % r.pieceWidth, ly = y % r.pieceHeight;
    int right = std::min(lx + w, p.width), bottom = std::min(ly + h, p.height);
    w = right - lx;
    h = bottom - ly;
    lu = float(lx) / float(p.width);
    tv = float(ly) / float(p.height);
    ru = float(right) / float(p.width);
    bv = float(bottom) / float(p.height);
    return p.surface.get();
}

// Untextured shapes leave out u and v and get 0. Fields not set here, z among them, stay as
// Vertex3D constructs them.
Vertex3D MakeVertex(float x, float y, uint32_t diffuse, float u = 0, float v = 0) {
    Vertex3D out;
    out.x = x;
    out.y = y;
    out.diffuse = diffuse;
    out.u = u;
    out.v = v;
    return out;
}

// Intersects the rectangle with the image so that the piece lookup gets valid coordinates. A
// rectangle 10 wide at x = 60 in a 64 wide image becomes 4 wide; one wholly outside gets width or
// height 0, and WalkPieces then visits nothing.
IntRect InsideImage(const IntRect& r, const MemoryImage* image) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.width, image->GetWidth()), y1 = std::min(r.y + r.height, image->GetHeight());
    return IntRect(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

// Walks the pieces under the source rectangle, bands top to bottom, parts left to right.
template <typename Visit>
void WalkPieces(const TextureRecord& r, const IntRect& src, Visit visit) {
    // sx and sy run in image pixels, lx and ly are the distance already covered from the source
    // corner, which callers add to their own origin. A source from x = 10, 100 wide, over 64 wide
    // pieces gives parts of 54 and 46 pixels at lx 0 and 54.
    int sy = src.y;
    float ly = 0;
    while (sy < src.y + src.height) {
        int sx = src.x, bandH = 0;
        float lx = 0;
        while (sx < src.x + src.width) {
            int w = src.x + src.width - sx, h = src.y + src.height - sy;
            float lu, tv, ru, bv;
            platform::Texture3D* t = LookupTexturePiece(r, sx, sy, w, h, lu, tv, ru, bv);
            // Without progress in either direction the loops would not end, so an empty part ends
            // the whole walk.
            if (w <= 0 || h <= 0)
                return;
            visit(t, lx, ly, float(w), float(h), lu, tv, ru, bv);
            sx += w;
            lx += float(w);
            // Pieces of one row share their height, so the height of the last part visited serves
            // as the step for the whole band.
            bandH = h;
        }
        sy += bandH;
        ly += float(bandH);
    }
}

// A negative factor mirrors about the axis, which is why the mirrored draws first move the image
// to the negative side.
Matrix3x3 Scale(float sx, float sy) {
    Matrix3x3 m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    return m;
}

} // namespace

// Gives the point at fraction t from a to b. z is not blended and stays that of a.
Vertex3D LerpVertex(const Vertex3D& a, const Vertex3D& b, float t) {
    Vertex3D out = a;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.u = a.u + (b.u - a.u) * t;
    out.v = a.v + (b.v - a.v) * t;
    // Equal colors skip the blend and stay exact. Otherwise each byte is blended by itself and
    // truncated: 0 and 255 at t = 0.5 give 127. The clamp keeps rounding from spilling into the
    // neighboring channel.
    if (a.diffuse != b.diffuse) {
        uint32_t d = 0;
        for (int s = 0; s < 32; s += 8) {
            float ca = float((a.diffuse >> s) & 0xFF), cb = float((b.diffuse >> s) & 0xFF);
            int c = int(ca + (cb - ca) * t);
            d |= uint32_t(std::clamp(c, 0, 255)) << s;
        }
        out.diffuse = d;
    }
    return out;
}

// in and out must be different vectors, as out is emptied before in is read. Order around the
// polygon is kept, so the result can go straight into the next pass.
void ClipPolygonMin(const std::vector<Vertex3D>& in, int c, float b, std::vector<Vertex3D>& out) {
    out.clear();
    if (in.size() < 2)
        return;
    // Starting from the last vertex makes the closing edge, last to first, the first one tested.
    const Vertex3D* p = &in.back();
    for (const Vertex3D& q : in) {
        bool pIn = Get(*p, c) >= b, qIn = Get(q, c) >= b;
        // The two ends differ in this field whenever one is inside and the other is not, so the
        // division below cannot be by zero. An edge from x = -2 to x = 2 against bound 0 gets t =
        // 2/4 and is cut at its middle.
        if (pIn != qIn)
            out.push_back(LerpVertex(*p, q, (b - Get(*p, c)) / (Get(q, c) - Get(*p, c))));
        if (qIn)
            out.push_back(q);
        p = &q;
    }
}

// The mirror image of ClipPolygonMin except for the strict comparison. An edge from 50 to 100
// against bound 100 is cut at t = 1, which gives back the end point; a polygon touching the bound
// from beyond leaves nothing.
void ClipPolygonMax(const std::vector<Vertex3D>& in, int c, float b, std::vector<Vertex3D>& out) {
    out.clear();
    if (in.size() < 2)
        return;
    const Vertex3D* p = &in.back();
    for (const Vertex3D& q : in) {
        // A vertex on the bound counts as outside and comes back as an intersection.
        bool pIn = Get(*p, c) < b, qIn = Get(q, c) < b;
        // An edge lying along the bound adds nothing itself; its two ends come from the
        // neighboring edges that lead inside.
        if (pIn && qIn) {
            out.push_back(q);
        } else if (pIn || qIn) {
            out.push_back(LerpVertex(*p, q, (b - Get(*p, c)) / (Get(q, c) - Get(*p, c))));
            if (qIn)
                out.push_back(q);
        }
        p = &q;
    }
}

// A failure is recorded under the given name and the caller carries on with its next piece or
// batch.
void D3DInterface::Draw(const char* check, Primitive type, const Vertex3D* v, int count) {
    CheckD3DResult(check, device_->DrawPrimitive(type, v, count));
}

// The scene has to be open before the texture is prepared, and callers dereference image->texture
// as soon as this returns true. Setting the texture is left to them because an image may consist
// of several pieces.
bool D3DInterface::StartImageDraw(MemoryImage* image, int drawMode, bool linear) {
    if (!BeginDrawing() || !PrepareImageTexture(image))
        return false;
    ApplyBlendMode(drawMode);
    SetTextureFiltering(linear);
    return true;
}

// Cuts left, top, right and bottom in turn, with a and b swapping roles so that the result ends up
// in a. A convex polygon stays convex and gains at most one vertex per side, so a quad grows to
// eight at most and can still be drawn as a fan.
void D3DInterface::DrawClippedFan(const IntRect& clip, const std::vector<Vertex3D>& polygon) {
    std::vector<Vertex3D> a = polygon, b;
    ClipPolygonMin(a, 0, float(clip.x), b);
    ClipPolygonMin(b, 1, float(clip.y), a);
    ClipPolygonMax(a, 0, float(clip.x + clip.width), b);
    ClipPolygonMax(b, 1, float(clip.y + clip.height), a);
    // Fewer than three vertices means that nothing with an area is left inside the clip rectangle.
    if (a.size() > 2)
        Draw("DrawPrimitive (Tri) 2", Primitive::TriangleFan, a.data(), int(a.size()));
}

void D3DInterface::DrawImage(MemoryImage* image, float x, float y, const IntRect& sourceRect, const Color& color,
                             int drawMode, bool linear) {
    if (!StartImageDraw(image, drawMode, linear))
        return;
    const uint32_t d = Diffuse(color);
    // Direct3D of this style puts pixel centers on whole coordinates, so quads start half a pixel
    // earlier to map texels one to one. A 64 wide part at x = 10 spans 9.5 to 73.5 and covers
    // pixels 10 to 73.
    const float X0 = x - 0.5f, Y0 = y - 0.5f;
    WalkPieces(*image->texture, InsideImage(sourceRect, image),
               [&](platform::Texture3D* t, float lx, float ly, float pw, float ph, float lu, float tv, float ru,
                   float bv) {
                   // Strip order is top left, bottom left, top right, bottom right; the texture
                   // coordinates must follow the same order.
                   const float X = X0 + lx, Y = Y0 + ly;
                   Vertex3D v[4] = {MakeVertex(X, Y, d, lu, tv), MakeVertex(X, Y + ph, d, lu, bv),
                                    MakeVertex(X + pw, Y, d, ru, tv), MakeVertex(X + pw, Y + ph, d, ru, bv)};
                   CheckD3DResult("SetTexture gTexture", device_->SetTexture(t));
                   Draw("DrawPrimitive (Tri) 1", Primitive::TriangleStrip, v, 4);
               });
}

void D3DInterface::DrawImageMatrix(const Matrix3x3& m, MemoryImage* image, const IntRect* clip, const Color& color,
                                   int drawMode, const IntRect& sourceRect, bool linear, float ox, float oy,
                                   bool centre) {
    if (!StartImageDraw(image, drawMode, linear))
        return;
    const uint32_t d = Diffuse(color);
    // Centered drawing puts the matrix origin in the middle of the source rectangle: a width of 40
    // starts at -20. Otherwise the origin is its top left corner.
    const float x0 = centre ? -float(sourceRect.width) / 2 : 0.0f;
    const float y0 = centre ? -float(sourceRect.height) / 2 : 0.0f;
    WalkPieces(*image->texture, InsideImage(sourceRect, image),
               [&](platform::Texture3D* t, float lx, float ly, float pw, float ph, float lu, float tv, float ru,
                   float bv) {
                   const float cx[4] = {x0 + lx, x0 + lx, x0 + lx + pw, x0 + lx + pw};
                   const float cy[4] = {y0 + ly, y0 + ly + ph, y0 + ly, y0 + ly + ph};
                   const float us[4] = {lu, lu, ru, ru}, vs[4] = {tv, bv, tv, bv};
                   Vertex3D v[4];
                   bool outside = false;
                   for (int i = 0; i < 4; ++i) {
                       float px, py;
                       m.TransformPoint(cx[i], cy[i], px, py);
                       v[i] = MakeVertex(px + ox - 0.5f, py + oy - 0.5f, d, us[i], vs[i]);
                       // The upper bounds count as outside, in line with ClipPolygonMax. If all
                       // four corners are inside, so is the whole quad, and the CPU cut is
                       // skipped. A part placed exactly at clip x = 10 has its corner at 9.5 and
                       // does take the cut.
                       if (clip && (v[i].x < float(clip->x) || v[i].x >= float(clip->x + clip->width) ||
                                    v[i].y < float(clip->y) || v[i].y >= float(clip->y + clip->height)))
                           outside = true;
                   }
                   CheckD3DResult("SetTexture gTexture", device_->SetTexture(t));
                   // outside is set just when clip is given, so the dereference holds. The fan
                   // needs the corners in order around the edge, hence the last two change places
                   // against the strip.
                   if (outside)
                       DrawClippedFan(*clip, {v[0], v[1], v[3], v[2]});
                   else
                       Draw("DrawPrimitive (Tri) 3", Primitive::TriangleStrip, v, 4);
               });
}

void D3DInterface::DrawImageMirrored(MemoryImage* image, float x, float y, const IntRect& src, const Color& color,
                                     int drawMode) {
    Matrix3x3 m;
    // Moves the image to -width..0, flips it to 0..width and then places it, so it covers the same
    // area as an unmirrored draw. With a width of 10, the left edge goes from 0 to -10, then to
    // 10, and ends at x + 10.
    Matrix3x3::Translate(m, -float(src.width), 0);
    Matrix3x3::Multiply(Scale(-1, 1), m, m);
    Matrix3x3::Translate(m, x, y);
    DrawImageMatrix(m, image, nullptr, color, drawMode, src, false, 0, 0, false);
}

void D3DInterface::DrawImageAtFloatClipped(MemoryImage* image, float x, float y, const IntRect& src,
                                           const IntRect& clip, const Color& color, int drawMode) {
    // Linear filtering is on because x and y may be fractions of a pixel.
    Matrix3x3 m;
    Matrix3x3::Translate(m, x, y);
    DrawImageMatrix(m, image, &clip, color, drawMode, src, true, 0, 0, false);
}

void D3DInterface::DrawImageStretched(MemoryImage* image, const IntRect& dest, const IntRect& src,
                                      const IntRect& clip, const Color& color, int drawMode, bool fastStretch,
                                      bool mirror) {
    // Has to come before the scale factors, which divide by the source size.
    if (src.width <= 0 || src.height <= 0)
        return;
    Matrix3x3 m;
    const float sx = float(dest.width) / float(src.width), sy = float(dest.height) / float(src.height);
    // The shift to the negative side is in source pixels and so comes before the scaling. For a
    // source 50 wide stretched to 100, the left edge goes from 0 to -50, then to 100, the right
    // end of the destination.
    if (mirror) {
        Matrix3x3::Translate(m, -float(src.width), 0);
        Matrix3x3::Multiply(Scale(-sx, sy), m, m);
    } else {
        m = Scale(sx, sy);
    }
    Matrix3x3::Translate(m, float(dest.x), float(dest.y));
    DrawImageMatrix(m, image, &clip, color, drawMode, src, !fastStretch, 0, 0, false);
}

void D3DInterface::DrawImageRotated(MemoryImage* image, float x, float y, const IntRect& src, const IntRect& clip,
                                    const Color& color, int drawMode, float cx, float cy, double angle) {
    Matrix3x3 m;
    // The center is moved to the origin, the image turned there and moved back, so the source
    // point (cx, cy) lands on (x + cx, y + cy) at any angle.
    Matrix3x3::Translate(m, -cx, -cy);
    Matrix3x3::Rotate(m, float(angle));
    Matrix3x3::Translate(m, x + cx, y + cy);
    DrawImageMatrix(m, image, &clip, color, drawMode, src, true, 0, 0, false);
}

void D3DInterface::DrawTexturedTriangles(const TriVertex* tris, int count, const Color& color, int drawMode,
                                         MemoryImage* image, float ox, float oy, bool linear) {
    if (count <= 0 || !StartImageDraw(image, drawMode, linear))
        return;
    const TextureRecord& r = *image->texture;
    const uint32_t d = Diffuse(color);
    // A vertex color of 0 stands for the color of the call; any other value replaces it.
    auto vertex = [&](const TriVertex& t, float u, float v) {
        return MakeVertex(t.x + ox, t.y + oy, t.color ? t.color : d, u, v);
    };
    // maxU and maxV measure the image in units of the first piece, so values up to 1 mean that one
    // texture holds it all and no cutting is needed.
    if (r.maxU <= 1 && r.maxV <= 1) {
        CheckD3DResult("SetTexture gTexture", device_->SetTexture(r.pieces[0].surface.get()));
        std::vector<Vertex3D> batch;
        batch.reserve(300);
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < 3; ++k) {
                const TriVertex& t = tris[3 * i + k];
                batch.push_back(vertex(t, t.u * r.maxU, t.v * r.maxV));
            }
            // 300 vertices are 100 whole triangles, so a batch does not split one. 250 triangles
            // go out as 300, 300 and 150 vertices, the last by the second condition.
            if (batch.size() == 300 || i == count - 1) {
                Draw("DrawPrimitive (TriList)", Primitive::TriangleList, batch.data(), int(batch.size()));
                batch.clear();
            }
        }
        return;
    }
    const TexturePiece& first = r.pieces[0];
    std::vector<Vertex3D> a, b, c;
    for (int i = 0; i < count; ++i) {
        Vertex3D tri[3];
        // Here u and v count pieces: the whole part is the column or row, the fraction the place
        // inside it.
        float minU = r.maxU, maxU = 0, minV = r.maxV, maxV = 0;
        for (int k = 0; k < 3; ++k) {
            const TriVertex& t = tris[3 * i + k];
            tri[k] = vertex(t, t.u * r.maxU, t.v * r.maxV);
            minU = std::min(minU, tri[k].u);
            maxU = std::max(maxU, tri[k].u);
            minV = std::min(minV, tri[k].v);
            maxV = std::max(maxV, tri[k].v);
        }
        // Limits the loops to pieces the triangle can touch; the end is exclusive. A u range of
        // 0.5 to 1.5 gives columns 0 and 1.
        const int c0 = std::max(int(std::floor(minU)), 0), c1 = std::min(int(std::ceil(maxU)), r.columns);
        const int r0 = std::max(int(std::floor(minV)), 0), r1 = std::min(int(std::ceil(maxV)), r.rows);
        for (int row = r0; row < r1; ++row) {
            for (int col = c0; col < c1; ++col) {
                const TexturePiece& p = r.pieces[size_t(row * r.columns + col)];
                a.assign(tri, tri + 3);
                // Shifts the triangle so that this piece spans 0 to 1. The last column and row may
                // have smaller textures and are rescaled: with a first piece 64 wide and a last
                // one 32 wide, u = 1.5 becomes 0.5 and then 1.
                for (Vertex3D& v : a) {
                    v.u -= float(col);
                    v.v -= float(row);
                    if (col == r.columns - 1)
                        v.u *= float(first.width) / float(p.width);
                    if (row == r.rows - 1)
                        v.v *= float(first.height) / float(p.height);
                }
                // Cutting by u and v also cuts the positions and colors, because LerpVertex blends
                // them together. The parts from neighboring pieces therefore meet along the same
                // line on screen.
                ClipPolygonMin(a, 3, 0, b);
                ClipPolygonMin(b, 4, 0, c);
                ClipPolygonMax(c, 3, 1, b);
                ClipPolygonMax(b, 4, 1, a);
                if (a.size() > 2) {
                    CheckD3DResult("SetTexture gTexture", device_->SetTexture(p.surface.get()));
                    Draw("DrawPrimitive (Tri) 4", Primitive::TriangleFan, a.data(), int(a.size()));
                }
            }
        }
    }
}

void D3DInterface::DrawLine(const Color& color, int drawMode, double x1, double y1, double x2, double y2) {
    if (!BeginDrawing())
        return;
    ApplyBlendMode(drawMode);
    CheckD3DResult("SetTexture NULL", device_->SetTexture(nullptr));
    const uint32_t d = Diffuse(color);
    // Direct3D leaves out the last pixel of a line. The short extra segment, from (20, 10) to
    // (20.5, 10.5) for a line ending at (20, 10), gets the end pixel drawn.
    Vertex3D v[3] = {MakeVertex(float(x1), float(y1), d), MakeVertex(float(x2), float(y2), d),
                     MakeVertex(float(x2) + 0.5f, float(y2) + 0.5f, d)};
    Draw("DrawPrimitive (Line)", Primitive::LineStrip, v, 3);
}

void D3DInterface::FillRect(const Color& color, const IntRect& r, int drawMode) {
    if (!BeginDrawing())
        return;
    ApplyBlendMode(drawMode);
    CheckD3DResult("SetTexture NULL", device_->SetTexture(nullptr));
    const uint32_t d = Diffuse(color);
    // The same half pixel shift as for images: x = 10 with width 5 spans 9.5 to 14.5 and fills
    // pixels 10 to 14.
    const float x0 = float(r.x) - 0.5f, y0 = float(r.y) - 0.5f;
    const float x1 = float(r.x + r.width) - 0.5f, y1 = float(r.y + r.height) - 0.5f;
    Vertex3D v[4] = {MakeVertex(x0, y0, d), MakeVertex(x0, y1, d), MakeVertex(x1, y0, d), MakeVertex(x1, y1, d)};
    Draw("DrawPrimitive (Rect)", Primitive::TriangleStrip, v, 4);
}

void D3DInterface::FillPolygon(const Color& color, int drawMode, const int* points, int count, const IntRect* clip,
                               int ox, int oy) {
    // points holds count pairs of x and y, so 2 * count numbers. The fan starts at the first
    // point, which suits convex outlines.
    if (count < 3 || !BeginDrawing())
        return;
    ApplyBlendMode(drawMode);
    CheckD3DResult("SetTexture NULL", device_->SetTexture(nullptr));
    const uint32_t d = Diffuse(color);
    std::vector<Vertex3D> poly;
    poly.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        poly.push_back(MakeVertex(float(points[2 * i] + ox), float(points[2 * i + 1] + oy), d));
    if (clip)
        DrawClippedFan(*clip, poly);
    else
        Draw("DrawPrimitive (FillPoly)", Primitive::TriangleFan, poly.data(), count);
}

} // namespace Zestra
