// The 3D road's own arithmetic and the primitives it sends, on a recording device.
#include "framework/graphics/display/D3DInterface.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Zestra;
using platform::Primitive;
using platform::RecordingDevice3D;
using platform::Vertex3D;

namespace {

// A device with 1024 x 1024 textures, minimum 1 x 1, no aspect limit.
struct Road {
    // Builds the interface on a recording device and sets it up, so a test can draw at once and
    // then inspect what reached the device.
    explicit Road(int w = 1024, int h = 768, platform::Device3DCaps caps = platform::Device3DCaps()) {
        auto dev = std::make_unique<RecordingDevice3D>(w, h, caps);
        // Taken before the device is moved into the interface, which owns it from then on. The
        // pointer is good for as long as d3d keeps that device.
        rec = dev.get();
        d3d = std::make_unique<D3DInterface>(std::move(dev));
        // The callback captures this, so a Road has to stay where it was constructed.
        d3d->onRuntimeError = [this](const std::string& t) { errors.push_back(t); };
        EXPECT_TRUE(d3d->SetupDevice());
        // Drops the calls made during setup, so that the tests see their own calls.
        rec->calls.clear();
    }
    RecordingDevice3D* rec;
    std::unique_ptr<D3DInterface> d3d;
    std::vector<std::string> errors;
};

// Marking the bits at the end is what tells the interface that a texture made earlier no longer
// matches the pixels.
void Fill(MemoryImage& image, int w, int h, uint32_t argb) {
    image.Create(w, h);
    uint32_t* p = image.GetBits();
    for (int i = 0; i < w * h; ++i)
        p[i] = argb;
    image.MarkBitsChanged();
}

} // namespace

TEST(TexturePieces, TableSizes) {
    // The table gives the size of one piece, not the image size rounded up: 600 is cut into 64s
    // and 768 into 512 plus a rest, while 960 takes a single 1024. Zero still gives 1.
    const int cases[][2] = {{100, 128}, {129, 128}, {400, 128}, {600, 64}, {768, 512}, {800, 256}, {960, 1024},
                            {0, 1},     {1, 1},     {64, 64}};
    for (auto& c : cases)
        EXPECT_EQ(TexturePieceTable(c[0]), c[1]) << c[0];
}

TEST(TexturePieces, GridOfAnImage) {
    // The grid functions receive no device. They work from limits that setting up a Road puts in
    // place, so one has to be constructed first.
    Road road;
    TextureRecord r;
    BuildTexturePieceGrid(800, 600, 0, r);
    EXPECT_EQ(r.pieceWidth, 256);
    EXPECT_EQ(r.pieceHeight, 64);
    // 800 / 256 is 3.125 and needs 4 columns; 600 / 64 is 9.375 and needs 10 rows.
    ASSERT_EQ(r.columns, 4);
    ASSERT_EQ(r.rows, 10);
    // Pieces are stored row by row, so index 3 ends the first row and index 36 (9 * 4) starts the
    // last. The rest in width is 800 - 768 = 32. The rest in height is 600 - 576 = 24, which is
    // rounded up to 32.
    EXPECT_EQ(r.pieces[3].width, 32);     // last column
    EXPECT_EQ(r.pieces[3].height, 64);
    EXPECT_EQ(r.pieces[36].width, 256);   // last row
    EXPECT_EQ(r.pieces[36].height, 32);
    EXPECT_EQ(r.pieces.back().width, 32); // corner
    EXPECT_EQ(r.pieces.back().height, 32);
    // maxU is counted in pieces, here 3.125, and is not limited to the range 0 to 1.
    EXPECT_FLOAT_EQ(r.maxU, 800.f / 256.f);

    BuildTexturePieceGrid(1024, 768, 0, r);
    // One column of 1024 and two rows, 512 and 256 high.
    ASSERT_EQ(r.pieces.size(), 2u);
    EXPECT_EQ(r.pieces[0].width, 1024);
    EXPECT_EQ(r.pieces[0].height, 512);
    EXPECT_EQ(r.pieces[1].height, 256);

    BuildTexturePieceGrid(300, 200, 2, r); // exactly 64 x 64
    EXPECT_EQ(r.pieceWidth, 64);
    EXPECT_EQ(r.pieceHeight, 64);
    BuildTexturePieceGrid(300, 200, 1, r); // one power-of-two piece
    EXPECT_EQ(r.pieces.size(), 1u);
    // 300 is rounded up to the next power of two, so the one piece is larger than the image.
    EXPECT_EQ(r.pieces[0].width, 512);
}

TEST(TexturePieces, DeviceLimits) {
    platform::Device3DCaps none;
    none.maxTextureWidth = 0; // no limits given: 64 x 64 everywhere
    // Constructing the Road is what makes these limits current for the call below; the second Road
    // then replaces them.
    Road a(640, 480, none);
    TextureRecord r;
    BuildTexturePieceGrid(200, 100, 0, r);
    EXPECT_EQ(r.pieceWidth, 64);
    EXPECT_EQ(r.pieceHeight, 64);

    platform::Device3DCaps square;
    square.maxAspect = 1;
    Road b(640, 480, square);
    int w = 512, h = 32;
    // With an aspect limit of 1 the short side is raised from 32 to 512; the long side is not
    // reduced.
    ComputeTexturePieceSize(w, h, true, 0);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
}

TEST(TextureFormats, ChoiceAndConversion) {
    using namespace platform;
    // The first argument is a wish and the second the set the device offers. The value 4 asks for
    // the 16-bit format, but is overruled when the set holds just the 32-bit one, and the reverse
    // holds for 0.
    EXPECT_EQ(ChooseTextureFormat(0, kTexA8R8G8B8 | kTexA4R4G4B4), kTexA8R8G8B8);
    EXPECT_EQ(ChooseTextureFormat(4, kTexA8R8G8B8 | kTexA4R4G4B4), kTexA4R4G4B4);
    EXPECT_EQ(ChooseTextureFormat(4, kTexA8R8G8B8), kTexA8R8G8B8);
    EXPECT_EQ(ChooseTextureFormat(0, kTexA4R4G4B4), kTexA4R4G4B4);

    const uint32_t px[2] = {0x80FF7F10u, 0xFF123456u};
    uint8_t out[8];
    ConvertTexelRow(px, 2, kTexA4R4G4B4, out);
    uint16_t t[2];
    std::memcpy(t, out, 4);
    // Each channel keeps its high four bits and the rest is cut off, not rounded: 80, FF, 7F, 10
    // become 8, F, 7, 1.
    EXPECT_EQ(t[0], 0x8F71);
    EXPECT_EQ(t[1], 0xF135);
    uint32_t back[2];
    ConvertTexelRowBack(out, 2, kTexA4R4G4B4, back);
    // On the way back the four bits return to the high half and the low half is zero, so 7F has
    // become 70.
    EXPECT_EQ(back[0], 0x80F07010u); // alpha kept
    EXPECT_EQ(back[1], 0xF0103050u);
}

TEST(TextureUpload, EdgesRepeatAndReadBack) {
    MemoryImage image;
    image.Create(3, 3); // one 4 x 4 texture
    uint32_t* p = image.GetBits();
    const uint32_t px[9] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005,
                            0xFF000006, 0x80000007, 0x80000008, 0x80000009};
    std::copy(px, px + 9, p);
    image.MarkBitsChanged();
    Road road;
    ASSERT_TRUE(road.d3d->PrepareImageTexture(&image));
    TextureRecord& r = *image.texture;
    ASSERT_EQ(r.pieces.size(), 1u);
    const platform::Texture3D* t = r.pieces[0].surface.get();
    ASSERT_EQ(t->Width(), 4);
    // Points straight into the texture's memory, indexed as row * 4 + column. It stays usable
    // through the later uploads because they go into the same surface.
    const uint32_t* tex = reinterpret_cast<const uint32_t*>(t->Pixels());
    EXPECT_EQ(tex[3], 0xFF000003u);         // right of the row: its last texel
    // Row 3, column 1 lies below the 3 x 3 image and repeats the middle texel of its last row.
    // Without such copies, filtering at the edge would blend in unset texels.
    EXPECT_EQ(tex[3 * 4 + 1], 0x80000008u); // below: the last row
    // Equal counters are how a texture is known to match its image; the steps below depend on
    // this.
    EXPECT_EQ(r.changeCounter, image.changeCounter);
    EXPECT_EQ(road.rec->texturesMade, 1);

    // Unchanged pixels are not uploaded again, changed ones are, into the same surface.
    ASSERT_TRUE(road.d3d->PrepareImageTexture(&image));
    // Writing through the pointer is not noticed by itself. The upload happens because
    // MarkBitsChanged follows.
    p[0] = 0xFF0000AA;
    image.MarkBitsChanged();
    ASSERT_TRUE(road.d3d->PrepareImageTexture(&image));
    EXPECT_EQ(tex[0], 0xFF0000AAu);
    EXPECT_EQ(road.rec->texturesMade, 1);

    std::vector<uint32_t> bits(p, p + 9);
    // The wipe is deliberately not marked as a change. The counters still agree, so the texture
    // counts as current and the pixels can come back from it.
    std::fill(p, p + 9, 0u);
    EXPECT_TRUE(road.d3d->ReadTextureBits(&image));
    EXPECT_EQ(std::vector<uint32_t>(p, p + 9), bits);
    image.MarkBitsChanged(); // stale texture: nothing to read back
    EXPECT_FALSE(road.d3d->ReadTextureBits(&image));
    road.d3d->RemoveImageTexture(&image);
    EXPECT_EQ(image.texture, nullptr);
}

TEST(TextureUpload, HalfByteTexturesKeepTheirAlpha) {
    MemoryImage image;
    Fill(image, 2, 2, 0x40A0B0C0u);
    // The hint is set before the first upload, since the texture's format is chosen when it is
    // made.
    image.textureHints = MemoryImage::HINT_A4R4G4B4;
    Road road;
    ASSERT_TRUE(road.d3d->PrepareImageTexture(&image));
    EXPECT_EQ(image.texture->format, platform::kTexA4R4G4B4);
    // 2 x 2 texels of 2 bytes, 8 bytes in total.
    EXPECT_EQ(image.texture->textureMemory, 2 * 2 * 2);
    uint32_t* p = image.GetBits();
    p[0] = 0;
    ASSERT_TRUE(road.d3d->ReadTextureBits(&image));
    // The value survives exactly because the low half of each channel in 0x40A0B0C0 is zero. Other
    // colours would lose those bits.
    EXPECT_EQ(p[0], 0x40A0B0C0u);
    road.d3d->RemoveImageTexture(&image);
}

TEST(TextureUpload, FailedSurfaceLeavesNoTexture) {
    MemoryImage image;
    Fill(image, 8, 8, 0xFFFFFFFFu);
    Road road;
    road.rec->failTextures = true;
    EXPECT_FALSE(road.d3d->PrepareImageTexture(&image));
    // A draw that cannot get its texture sends nothing to the device and does not fall back to an
    // untextured quad.
    road.d3d->DrawImage(&image, 0, 0, IntRect(0, 0, 8, 8), Color(255, 255, 255), 0, false);
    EXPECT_TRUE(road.rec->Draws().empty());
    road.rec->failTextures = false; // the next draw tries again
    EXPECT_TRUE(road.d3d->PrepareImageTexture(&image));
    road.d3d->RemoveImageTexture(&image);
}

TEST(Primitives, ScreenImageIsTwoQuads) {
    MemoryImage image;
    Fill(image, 1024, 768, 0xFF102030u);
    Road road;
    road.d3d->DrawImage(&image, 0, 0, IntRect(0, 0, 1024, 768), Color(255, 255, 255), 0, false);
    auto draws = road.rec->Draws();
    // The image is one piece wide and split into rows of 512 and 256, and each piece is drawn from
    // its own texture.
    ASSERT_EQ(draws.size(), 2u);
    for (auto& d : draws) {
        EXPECT_EQ(d.primitive, Primitive::TriangleStrip);
        ASSERT_EQ(d.vertices.size(), 4u);
    }
    // Vertices are shifted by half a pixel, so that texels fall on pixel centres under Direct3D 9
    // and earlier rules. The second quad starts at 512 - 0.5 and ends at 768 - 0.5.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].y, -0.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, -0.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].y, 511.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[3].y, 767.5f);
    // The second piece is exactly 256 high, so its texture is used to the full and v reaches 1.
    EXPECT_FLOAT_EQ(draws[1].vertices[3].v, 1.0f);
    EXPECT_EQ(draws[0].vertices[0].diffuse, 0xFFFFFFFFu);
    EXPECT_NE(draws[0].texture, draws[1].texture);
}

TEST(Primitives, TrianglesBatchedByHundreds) {
    MemoryImage image;
    Fill(image, 64, 64, 0xFFFFFFFFu);
    Road road;
    std::vector<TriVertex> tris(750, TriVertex{1, 2, 0.5f, 0.5f, 0});
    road.d3d->DrawTexturedTriangles(tris.data(), 250, Color(1, 2, 3, 4), 0, &image, 10, 20, false);
    auto draws = road.rec->Draws();
    // 250 triangles go out in batches of at most 100, which gives 300, 300 and 150 vertices.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].vertices.size(), 300u);
    EXPECT_EQ(draws[1].vertices.size(), 300u);
    EXPECT_EQ(draws[2].vertices.size(), 150u);
    EXPECT_EQ(draws[2].primitive, Primitive::TriangleList);
    // The triangle's x of 1 plus the offset of 10. Unlike the image quads, these vertices get no
    // half-pixel shift.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 11.0f);
    EXPECT_EQ(draws[0].vertices[0].diffuse, 0x04010203u); // colour 0 takes the draw's colour
}

TEST(Primitives, TriangleOverTwoPiecesIsTwoFans) {
    MemoryImage image;
    Fill(image, 256, 192, 0xFFFFFFFFu);
    image.textureHints = 2; // 4 x 3 pieces of 64
    Road road;
    // Inside the first row, across the border of columns 0 and 1.
    TriVertex tri[3] = {{0, 0, 0.10f, 0.05f, 0}, {10, 0, 0.40f, 0.05f, 0}, {0, 10, 0.10f, 0.25f, 0}};
    road.d3d->DrawTexturedTriangles(tri, 1, Color(255, 255, 255), 0, &image, 0, 0, false);
    auto draws = road.rec->Draws();
    ASSERT_EQ(draws.size(), 2u);
    for (auto& d : draws) {
        EXPECT_EQ(d.primitive, Primitive::TriangleFan);
        // The coordinates are rebased for each piece. If they were still relative to the whole
        // image, the parts would sample the wrong texels.
        for (auto& v : d.vertices) {
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
        }
    }
    EXPECT_NE(draws[0].texture, draws[1].texture);
    road.d3d->RemoveImageTexture(&image);
}

TEST(Primitives, MatrixQuadCutByTheClip) {
    MemoryImage image;
    Fill(image, 32, 32, 0xFFFFFFFFu);
    Road road;
    IntRect clip(0, 0, 100, 100);
    // This image lies wholly inside the clip, so it stays a four-vertex strip, starting at 10 -
    // 0.5. The rotated one below is cut, and the resulting polygon goes out as a fan.
    road.d3d->DrawImageAtFloatClipped(&image, 10, 10, IntRect(0, 0, 32, 32), clip, Color(255, 255, 255), 0);
    road.d3d->DrawImageRotated(&image, 0, 0, IntRect(0, 0, 32, 32), clip, Color(255, 255, 255), 0, 0, 0,
                               0.5); // one corner left of the clip
    auto draws = road.rec->Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].primitive, Primitive::TriangleStrip);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 9.5f);
    EXPECT_EQ(draws[1].primitive, Primitive::TriangleFan);
    EXPECT_GE(draws[1].vertices.size(), 4u);
    // The small tolerance allows for rounding where an edge is intersected with the clip.
    for (auto& v : draws[1].vertices)
        EXPECT_GE(v.x, -1e-4f);
}

TEST(Primitives, MirroredPutsColumnZeroRight) {
    MemoryImage image;
    Fill(image, 16, 8, 0xFFFFFFFFu);
    Road road;
    road.d3d->DrawImageMirrored(&image, 100, 0, IntRect(0, 0, 16, 8), Color(255, 255, 255), 0);
    auto draws = road.rec->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].u, 0.0f);
    // The first vertex keeps u = 0 but is placed at the right edge: 100 + 16 - 0.5.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 115.5f);
}

TEST(Primitives, FanClippedAtACorner) {
    Road road;
    const int square[] = {-10, -10, 50, -10, 50, 50, -10, 50};
    IntRect clip(0, 0, 100, 100);
    road.d3d->FillPolygon(Color(255, 0, 0), 0, square, 4, &clip, 0, 0);
    // The left edge of the clip replaces the tip at (-10, 20) with (0, 10) and (0, 24), and the
    // top edge replaces (20, -10) with (10, 0) and (24, 0). With (40, 40) that makes five corners.
    const int tri[] = {-10, 20, 20, -10, 40, 40}; // two tips cut off: a pentagon
    road.d3d->FillPolygon(Color(255, 0, 0), 0, tri, 3, &clip, 0, 0);
    auto draws = road.rec->Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].primitive, Primitive::TriangleFan);
    EXPECT_EQ(draws[0].vertices.size(), 4u);
    for (auto& v : draws[0].vertices) {
        EXPECT_GE(v.x, 0.0f);
        EXPECT_GE(v.y, 0.0f);
    }
    EXPECT_EQ(draws[1].vertices.size(), 5u);
}

TEST(Primitives, LinesRectsAndShortPolygons) {
    Road road;
    road.d3d->DrawLine(Color(255, 255, 255), 0, 10, 10, 20, 10);
    road.d3d->FillRect(Color(0, 0, 255, 128), IntRect(2, 3, 4, 5), 1);
    const int two[] = {0, 0, 5, 5};
    // Two points span no area, so this call adds no draw and the count below stays at two.
    road.d3d->FillPolygon(Color(255, 0, 0), 0, two, 2, nullptr, 0, 0);
    auto draws = road.rec->Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].primitive, Primitive::LineStrip);
    // The strip runs half a pixel past the end point, because Direct3D leaves the last pixel of a
    // line undrawn.
    const float line[3][2] = {{10, 10}, {20, 10}, {20.5f, 10.5f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(draws[0].vertices[size_t(i)].x, line[i][0]);
        EXPECT_FLOAT_EQ(draws[0].vertices[size_t(i)].y, line[i][1]);
    }
    // The rectangle is given as position and size: left is 2 - 0.5, and bottom is 3 + 5 - 0.5. Its
    // alpha of 128 becomes the top byte 0x80.
    EXPECT_FLOAT_EQ(draws[1].vertices[0].x, 1.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[3].y, 7.5f);
    EXPECT_EQ(draws[1].vertices[0].diffuse, 0x800000FFu);
    EXPECT_EQ(draws[1].texture, nullptr);
    bool additive = false;
    // Going through all calls leaves the value of the last SetBlend, which is the state in force
    // at the end. If there was none, the flag stays false and the test fails.
    for (auto& c : road.rec->calls)
        if (c.name == "SetBlend")
            additive = c.value != 0;
    EXPECT_TRUE(additive);
}

TEST(DeviceErrors, FailedDrawIsRecorded) {
    Road road;
    road.rec->failDraws = 1;
    road.d3d->FillRect(Color(1, 2, 3), IntRect(0, 0, 2, 2), 0);
    ASSERT_EQ(road.errors.size(), 1u);
    // rfind with position 0 tests for a prefix. The text after it is left open.
    EXPECT_EQ(road.errors[0].rfind("DrawPrimitive (Rect): ", 0), 0u) << road.errors[0];
    // The same text reaches both the callback and the global, and the global holds it until
    // EndSceneIfActive clears it.
    EXPECT_EQ(gDirect3DError, road.errors[0]);
    road.d3d->EndSceneIfActive();
    EXPECT_TRUE(gDirect3DError.empty());
}

TEST(DeviceErrors, MinimisedDrawsNothing) {
    Road road;
    // The interface skips drawing while this flag is set, so the device sees no primitive at all.
    road.d3d->minimised = true;
    road.d3d->FillRect(Color(1, 2, 3), IntRect(0, 0, 2, 2), 0);
    EXPECT_TRUE(road.rec->Draws().empty());
}
