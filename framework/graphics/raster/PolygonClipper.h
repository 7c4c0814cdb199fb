#pragma once
// Cuts one strip triangle by the four bounds of the clip rectangle (one Sutherland-Hodgman
// pass per bound) into a convex polygon of vertex pointers.
#include "framework/graphics/raster/RasterTypes.h"

constexpr int kClipListSize = 64;

// Vertices the cuts create. Each call owns its pool, so several threads can clip at once.
struct ClipVertexPool {
    TexturedVertex records[kClipListSize];
    int count = 0;
};

// Returns the number of vertices written to out (0 or at least 3); out[result] is null.
// Bounds are inclusive; a vertex exactly on a bound is inside.
int ClipTriangleToRect(const TexturedVertex* const triangle[3], const TexturedVertex* out[kClipListSize],
                       float left, float right, float top, float bottom, ClipVertexPool& pool);

// One pass from the null-ended list in to out; returns the number of entries written.
int ClipPolygonLeft(const TexturedVertex** out, const TexturedVertex* const* in, float c, ClipVertexPool& pool);
int ClipPolygonRight(const TexturedVertex** out, const TexturedVertex* const* in, float c, ClipVertexPool& pool);
int ClipPolygonTop(const TexturedVertex** out, const TexturedVertex* const* in, float c, ClipVertexPool& pool);
int ClipPolygonBottom(const TexturedVertex** out, const TexturedVertex* const* in, float c, ClipVertexPool& pool);

// The point where the edge from p (outside) to q (inside) meets x = c or y = c.
void IntersectAtX(const TexturedVertex& p, const TexturedVertex& q, float c, TexturedVertex& result);
void IntersectAtY(const TexturedVertex& p, const TexturedVertex& q, float c, TexturedVertex& result);
