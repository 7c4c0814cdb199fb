#pragma once
// An upright picture placed unscaled, drawn opaque: its two strip triangles visit each row
// in pieces, each a copy of texels. The triangles are walked first without drawing,
// recording each row's pieces; when every row's pieces join into one run reading one run
// of texels, the rows are copied whole. Otherwise nothing is written and the triangles are
// drawn as usual, so the pixels are the walk's in every case. What a walk found depends
// on the strip's place alone, so the thread keeps it for the next draws of the same
// strip: a picture drawn every frame is walked once.
#include "framework/graphics/Color.h"
#include "framework/graphics/raster/RasterTypes.h"

#include <cstddef>
#include <vector>

// One destination row's run: columns first..end-1 take the texels from index texel on;
// end 0 for a row without one.
struct RowCopy {
    int first = 0, end = 0;
    uint32_t texel = 0;
};

// The walk of one strip's place: the strip, the clip inside the destination and the
// texture's size; whether it copies, and its runs for the clip's rows.
struct RowCopyPlan {
    TexturedVertex vertices[4] = {};
    Zestra::IntRect area;
    int textureWidth = 0, textureHeight = 0;
    bool copies = false;
    std::vector<RowCopy> runs;
    uint64_t used = 0;
};

// The record the walk fills. It is the texture handed to RecordRowCopies.
struct RowCopyRecord : RasterTexture {
    const uint8_t* destination = nullptr;
    size_t stride = 0;  // bytes between rows, whole pixels
    int top = 0;        // the row of runs[0]
    RowCopy* runs = nullptr;
    bool failed = false;  // some piece is not a copy, or a row's pieces do not join
    int row = 0;          // the row of the last piece, which starts rowOffset bytes in
    size_t rowOffset = 0;
};

// True when the strip may be drawn by row copies: four vertices of an upright rectangle
// with one texel a pixel, drawn by the plain textured member (untinted, opaque, nearest,
// 32-bit pixels), from texels that do not share memory with the destination.
bool MayCopyRows(const TexturedVertex* vertices, int count, TriangleRasterizer member, const RasterTexture* texture,
                 const uint8_t* destination, int pitch, int destinationHeight);

// The thread's plan for this place, or a new one to record (copies false, no runs yet),
// which takes the place of the plan used longest ago.
RowCopyPlan& FindRowCopyPlan(const TexturedVertex* vertices, const Zestra::IntRect& area,
                             const RasterTexture& texture, bool& found);

// A span rasteriser that records instead of drawing; texture is a RowCopyRecord.
void RecordRowCopies(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
                     const RasterColor* tint, const Zestra::IntRect& clip);

// The plan's rows copied from the texture into the destination, rows pitch bytes apart.
void ApplyRowCopies(const RowCopyPlan& plan, const RasterTexture& texture, uint8_t* destination, int pitch);
