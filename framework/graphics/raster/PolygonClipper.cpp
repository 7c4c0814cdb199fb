/*
 * Cuts a triangle down to a rectangle in four passes, one per side, each reading a null-ended list
 * of vertex pointers and writing the next. Vertices that survive stay pointers to the caller's
 * records, while corners made by a cut are interpolated into the pool and pointed to there.
 * ClipTriangleToRect orders the passes and empties the pool first, so its result holds only until
 * the pool is used again.
 */
#include "framework/graphics/raster/PolygonClipper.h"

namespace {

// trunc toward zero; a value that is not a number or out of range gives 0 instead of
// undefined behaviour (finite, bounded vertices never get there).
int TruncateChannel(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    return int(value);
}

// Works channel by channel in float and drops the fraction: 10 towards 20 at t = 0.25 gives 12.5,
// stored as 12. The mask keeps a value outside 0..255 from spilling into the next channel.
uint32_t InterpolateColor(uint32_t p, uint32_t q, float t) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int pc = int((p >> shift) & 0xFF);
        int qc = int((q >> shift) & 0xFF);
        int c = TruncateChannel(float(qc - pc) * t + float(pc));
        result |= (uint32_t(c) & 0xFF) << shift;
    }
    return result;
}

// Everything in single precision: the new coordinate is the formula's result, not c itself.
void Interpolate(const TexturedVertex& p, const TexturedVertex& q, float t, TexturedVertex& result) {
    result.x = (q.x - p.x) * t + p.x;
    result.y = (q.y - p.y) * t + p.y;
    result.u = (q.u - p.u) * t + p.u;
    result.v = (q.v - p.v) * t + p.v;
    result.color = InterpolateColor(p.color, q.color, t);
}

enum class Bound { Left, Right, Top, Bottom };

// Ordered comparisons, so a coordinate that is not a number counts as inside.
template <Bound kBound>
bool IsOutside(const TexturedVertex& vertex, float c) {
    switch (kBound) {
    case Bound::Left: return vertex.x < c;
    case Bound::Right: return vertex.x > c;
    case Bound::Top: return vertex.y < c;
    case Bound::Bottom: return vertex.y > c;
    }
    return false;
}

template <Bound kBound>
const TexturedVertex* MakeIntersection(const TexturedVertex& p, const TexturedVertex& q, float c, ClipVertexPool& pool) {
    // At most 45 records per triangle; the guard only protects against misuse.
    if (pool.count >= kClipListSize)
        return nullptr;
    // The pool is a fixed array, so records never move and pointers already in a list survive
    // later cuts.
    TexturedVertex& record = pool.records[pool.count++];
    if (kBound == Bound::Left || kBound == Bound::Right)
        IntersectAtX(p, q, c, record);
    else
        IntersectAtY(p, q, c, record);
    return &record;
}

template <Bound kBound>
int ClipPass(const TexturedVertex** out, const TexturedVertex* const* in, float c, ClipVertexPool& pool) {
    int inCount = 0;
    while (inCount < kClipListSize && in[inCount])
        ++inCount;
    int written = 0;
    // One turn may write two entries and the list still needs its null: the last allowed start is
    // 61, which fills 61 and 62 and leaves 63.
    for (int i = 0; i < inCount && written + 2 < kClipListSize; ++i) {
        const TexturedVertex* s = in[i];
        const TexturedVertex* n = in[i + 1 < inCount ? i + 1 : 0];
        bool sOut = IsOutside<kBound>(*s, c);
        bool nOut = IsOutside<kBound>(*n, c);
        if (!sOut && !nOut) {
            out[written++] = s;
        } else if (sOut && !nOut) {
            // Only the crossing is stored here; n is added on its own turn as s.
            if (const TexturedVertex* made = MakeIntersection<kBound>(*s, *n, c, pool))
                out[written++] = made;
        } else if (!sOut && nOut) {
            out[written++] = s;
            // The ends are swapped so that the outside one comes first, as in the entering case.
            // Two triangles that walk a shared edge in opposite directions thus compute the same t
            // and get the same corner, with no crack between them.
            if (const TexturedVertex* made = MakeIntersection<kBound>(*n, *s, c, pool))
                out[written++] = made;
        }
    }
    out[written] = nullptr;
    return written;
}

} // namespace

void IntersectAtX(const TexturedVertex& p, const TexturedVertex& q, float c, TexturedVertex& result) {
    // ClipPass calls this with p outside and q not, so finite ends differ and the divisor is not
    // 0: from x = -2 to 6 with c = 0, t is 2 / 8 = 0.25.
    float t = (c - p.x) / (q.x - p.x);
    Interpolate(p, q, t, result);
}

void IntersectAtY(const TexturedVertex& p, const TexturedVertex& q, float c, TexturedVertex& result) {
    float t = (c - p.y) / (q.y - p.y);
    Interpolate(p, q, t, result);
}

int ClipPolygonLeft(const TexturedVertex** out, const TexturedVertex* const* in, float c, ClipVertexPool& pool) {
    return ClipPass<Bound::Left>(out, in, c, pool);
}

int ClipPolygonRight(const TexturedVertex** out, const TexturedVertex* const* in, float c, ClipVertexPool& pool) {
    return ClipPass<Bound::Right>(out, in, c, pool);
}

int ClipPolygonTop(const TexturedVertex** out, const TexturedVertex* const* in, float c, ClipVertexPool& pool) {
    return ClipPass<Bound::Top>(out, in, c, pool);
}

int ClipPolygonBottom(const TexturedVertex** out, const TexturedVertex* const* in, float c, ClipVertexPool& pool) {
    return ClipPass<Bound::Bottom>(out, in, c, pool);
}

int ClipTriangleToRect(const TexturedVertex* const triangle[3], const TexturedVertex* out[kClipListSize],
                       float left, float right, float top, float bottom, ClipVertexPool& pool) {
    pool.count = 0;
    const TexturedVertex* first[4] = {triangle[0], triangle[1], triangle[2], nullptr};
    const TexturedVertex* work[kClipListSize];
    if (ClipPolygonLeft(work, first, left, pool) < 3)
        return 0;
    // work and out take turns as source and target, so no pass overwrites the list it reads and
    // the fourth one ends in out.
    if (ClipPolygonRight(out, work, right, pool) < 3)
        return 0;
    if (ClipPolygonTop(work, out, top, pool) < 3)
        return 0;
    int n = ClipPolygonBottom(out, work, bottom, pool);
    return n < 3 ? 0 : n;
}
