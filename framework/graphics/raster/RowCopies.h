#pragma once
// An upright picture placed unscaled, drawn opaque: its two strip triangles visit each row
// in two pieces, each a copy of texels. The triangles are walked first without drawing,
// recording each row's pieces; when every row's pieces join into one run reading one run
// of texels, the rows are copied whole. Otherwise nothing is written and the triangles are
// drawn as usual, so the pixels are the walk's in every case.
#include "framework/graphics/raster/RasterTypes.h"

#include <cstddef>

namespace Zestra {
struct IntRect;
}

// One destination row's run: columns first..end-1 take source[0..].
struct RowCopy {
    int first = 0, end = 0;
    const uint32_t* source = nullptr;
};

// The record the walk fills. It is the texture handed to RecordRowCopies.
struct RowCopyRecord : RasterTexture {
    uint8_t* destination = nullptr;
    size_t stride = 0;  // bytes between rows, whole pixels
    int top = 0;        // the first row of runs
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

// A span rasteriser that records instead of drawing; texture is a RowCopyRecord.
void RecordRowCopies(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
                     const RasterColor* tint, const Zestra::IntRect& clip);

// The rows the record holds, copied; false (nothing written) when it failed.
bool ApplyRowCopies(const RowCopyRecord& record, int rows);

// Scratch runs for a clip of the given rows, reused by the thread.
RowCopy* RowCopyScratch(int rows);
