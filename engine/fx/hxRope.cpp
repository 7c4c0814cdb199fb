/*
 * Painting drives the rope: PaintContent has Simulate bring the points up to the game clock, then
 * ForEachSegment places them for both Reach and Draw, so the covered area and the pictures agree.
 * Simulate puts the end points on the source and target and runs Step in fixed slices of time.
 * RebuildPoints lays points_ out afresh and drops what SetRawData stored, so raw data has to come
 * after the segment count and the mass.
 */
#include "engine/fx/hxRope.h"

#include "engine/cache/hxResourceCache.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "framework/app/EngineHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/RectSet.h"
#include "framework/graphics/Transform2D.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Seconds per step. Step has the square of this, 0.0011111111, written in as a number, so the two
// must change together.
constexpr float kStep = 0.033333335f;
constexpr float kPi = 3.14159265f;

} // namespace

// The offsets (whole pixels written as floats) and the scale are written without notices.
const hxPropertyDesc hxRope::kTable[] = {
    hxProp::Access<&hxRope::PinnedTop, &hxRope::DragTop>("Top"),
    hxProp::Access<&hxRope::PinnedLeft, &hxRope::DragLeft>("Left"),
    hxProp::PinnedWidth,
    hxProp::PinnedHeight,
    hxProp::ZOrder,
    hxProp::Field<&hxRope::image_, &hxRope::SegmentLengthFromImage>("Image"),
    hxProp::Field<&hxRope::additive_>("AdditiveBlending"),
    hxProp::Field<&hxRope::color_>("Color"),
    hxProp::Field<&hxRope::sourceX_>("SourceX"),
    hxProp::Field<&hxRope::sourceY_>("SourceY"),
    hxProp::Field<&hxRope::targetX_>("TargetX"),
    hxProp::Field<&hxRope::targetY_>("TargetY"),
    hxProp::Access<&hxRope::segmentCount_, &hxRope::SetSegmentCount>("SegmentCount"),
    hxProp::Field<&hxRope::worldG_>("WorldG"),
    hxProp::Field<&hxRope::frictionK_>("FrictionK"),
    hxProp::Field<&hxRope::stopD_>("StopD"),
    hxProp::Field<&hxRope::mass_, &hxRope::RebuildPoints>("Mass"),
    hxProp::Visible,
    hxProp::EffectLayer,
    hxProp::Field<&hxRope::sourceAttached_>("SourceAttachedToWidget"),
    hxProp::Field<&hxRope::targetAttached_>("TargetAttachedToWidget"),
    hxProp::Field<&hxRope::offsetTop_>("OffsetTop").FloatText().Quiet(),
    hxProp::Field<&hxRope::offsetLeft_>("OffsetLeft").FloatText().Quiet(),
    hxProp::Field<&hxRope::animScale_>("AnimScale").Quiet(),
    hxProp::Field<&hxRope::animColor_>("AnimColor"),
    {},
};

hxRope::hxRope(const hxWidgetCreateInfo* info) : hxLayerEffect(kTable, info) {
    priority = 1;
    color_ = hxColor{255, 255, 255, 255};
    animColor_ = hxColor{255, 255, 255, 255};
    RebuildPoints();
}

hxRope::~hxRope() = default;

void hxRope::DragTop(const char* text, int, int setFlags) {
    MoveNearerEnd(true, int(PropertyFloat(text)), setFlags);
}

// The text counts from kFrameLeft, so that value itself moves nothing.
void hxRope::DragLeft(const char* text, int, int setFlags) {
    MoveNearerEnd(false, int(PropertyFloat(text)) - int(kFrameLeft), setFlags);
}

void hxRope::SetSegmentCount(const char* text, int index, int setFlags) {
    // Base 0 also reads hexadecimal, so "0x10" gives 16; text without a number gives 0 and is
    // raised to 1.
    int count = std::max(int(std::strtol(text, nullptr, 0)), 1);
    segmentCount_ = PostIntPropertyChange(index, *this, count, segmentCount_, setFlags);
    RebuildPoints();
}

// Only the coordinate field changes here; the rope's end point takes it up in the next Simulate.
void hxRope::MoveNearerEnd(bool vertical, int by, int flags) {
    float mx = float(GetLayoutMouseX()), my = 0;
    Zestra::EngineHost* host = g_pHxManager ? g_pHxManager->Host() : nullptr;
    if (Zestra::WidgetManager* widgets = host ? host->GetWidgetManager() : nullptr)
        my = float(widgets->lastPointerY);
    mx -= LayerOffsetX();
    my -= LayerOffsetY();
    const float tx = mx - float(targetX_), ty = my - float(targetY_);
    const float sx = mx - float(sourceX_), sy = my - float(sourceY_);
    // With the pointer at 300, 400 and the default ends, 250000 is more than 10000 and the source
    // moves. A tie moves the target.
    const bool moveSource = tx * tx + ty * ty > sx * sx + sy * sy;
    int index = FindPropertyIndex(moveSource ? (vertical ? "SourceY" : "SourceX") : (vertical ? "TargetY" : "TargetX"));
    int& field = moveSource ? (vertical ? sourceY_ : sourceX_) : (vertical ? targetY_ : targetX_);
    field = PostIntPropertyChange(index, *this, field + by, field, flags);
}

// Lays the points evenly on a straight line from source to target. Previous and current positions
// are equal, which means no velocity, so the rope starts at rest.
void hxRope::RebuildPoints() {
    const int count = std::max(segmentCount_, 1);
    const float stepX = float(targetX_ - sourceX_) / float(count);
    const float stepY = float(targetY_ - sourceY_) / float(count);
    points_.assign(size_t(count) + 1, Point{});
    for (int i = 0; i <= count; ++i) {
        Point& p = points_[size_t(i)];
        // Mass is shared by segment, not by point: 3 over 30 segments gives each of the 31 points
        // 0.1.
        p.mass = mass_ / float(count);
        p.x = p.previousX = float(sourceX_) + float(i) * stepX;
        p.y = p.previousY = float(sourceY_) + float(i) * stepY;
        p.ax = p.ay = 0;
    }
    segmentLength_ = std::sqrt(stepX * stepX + stepY * stepY);
    SegmentLengthFromImage();
}

void hxRope::SegmentLengthFromImage() {
    if (!g_pHxResourceCache)
        return;
    auto picture = g_pHxResourceCache->GetImage(image_);
    // The rest length is the width less the height, so that pictures overlap at the joints: 40 by
    // 10 gives 30. Without a picture the length set before stays.
    if (picture)
        segmentLength_ = float(std::max(picture->GetWidth() - picture->GetHeight(), 1));
}

int hxRope::RawDataCount() { return points_.empty() ? 1 : int(points_.size()) * 2 + 1; }

std::string hxRope::GetRawData(int index) {
    if (index == 0)
        return IntToString(int(points_.size()));
    if (index < 1 || size_t(index - 1) / 2 >= points_.size())
        return std::string();
    // After the count at index 0, x and y alternate: indices 3 and 4 both halve to point 1, the
    // odd one being x and the even one y.
    const Point& p = points_[size_t(index - 1) / 2];
    return FloatToString(index % 2 ? p.x : p.y);
}

// Index 0 is ignored, as the number of points follows segmentCount_. The previous position is
// written too, or the jump would count as velocity.
void hxRope::SetRawData(int index, const std::string& text) {
    if (index < 1 || size_t(index - 1) / 2 >= points_.size())
        return;
    Point& p = points_[size_t(index - 1) / 2];
    const float v = PropertyFloat(text.c_str());
    if (index % 2)
        p.x = p.previousX = v;
    else
        p.y = p.previousY = v;
}

// Without a name, a manager or a matching widget, x and y keep their last values and the end stays
// put.
void hxRope::FollowAttachment(const std::string& widgetName, int& x, int& y) {
    if (widgetName.empty() || !g_pHxManager)
        return;
    hxWidget* other = g_pHxManager->FindWidget(widgetName);
    if (!other)
        return;
    x = other->GetIntByName("PointerX") + other->GetIntByName("Left");
    y = other->GetIntByName("PointerY") + other->GetIntByName("Top");
}

void hxRope::Step() {
    for (Point& p : points_) {
        p.ax = -frictionK_ * (p.x - p.previousX);
        // Gravity is divided by the mass here and multiplied by it below, so it moves every point
        // alike, by worldG_ / 900 a step. Friction is not divided and so grows with the mass.
        p.ay = worldG_ / p.mass - frictionK_ * (p.y - p.previousY);
    }
    for (Point& p : points_) {
        p.ax -= 0.3f * (p.x - p.previousX);
        p.ay -= 0.3f * (p.y - p.previousY);
        const float dx = p.mass * p.ax * 0.0011111111f, dy = p.mass * p.ay * 0.0011111111f;
        const float nx = p.x + (p.x - p.previousX) + dx, ny = p.y + (p.y - p.previousY) + dy;
        p.previousX = p.x;
        p.previousY = p.y;
        p.x = nx;
        p.y = ny;
    }
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        Point& a = points_[i];
        Point& b = points_[i + 1];
        const float dx = a.x - b.x, dy = a.y - b.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        // Pairs no farther apart than stopD_ are left alone; with the default 3 this also keeps
        // dist from being 0 in the division.
        if (dist > stopD_) {
            // Each point takes half the error: at distance 20 and rest length 15, k is 0.25 and
            // both move 2.5 closer. Below the rest length k is negative and pushes them apart.
            const float k = (dist - segmentLength_) / dist;
            a.x -= 0.5f * k * dx;
            a.y -= 0.5f * k * dy;
            b.x += 0.5f * k * dx;
            b.y += 0.5f * k * dy;
        }
    }
    // The motion and the distance pass have both shifted the ends, so they are pinned again last.
    points_.front().x = float(sourceX_);
    points_.front().y = float(sourceY_);
    points_.back().x = float(targetX_);
    points_.back().y = float(targetY_);
}

void hxRope::Simulate() {
    const float t = hxGetGameTime();
    // 0 marks a clock not started yet: the first call takes the current time and makes no steps.
    if (simulationTime_ == 0)
        simulationTime_ = t;
    // After a long gap the older time is dropped, which limits the catching up to about 30 steps.
    if (t - simulationTime_ > 1.0f)
        simulationTime_ = t - 1.0f;
    FollowAttachment(sourceAttached_, sourceX_, sourceY_);
    FollowAttachment(targetAttached_, targetX_, targetY_);
    if (points_.empty())
        return;
    // The ends move even when no step is due, so the drawn rope stays on its source and target.
    points_.front().x = float(sourceX_);
    points_.front().y = float(sourceY_);
    points_.back().x = float(targetX_);
    points_.back().y = float(targetY_);
    // The remainder carries over to the next call: 0.05 seconds behind makes one step and leaves
    // about 0.017.
    while (t - simulationTime_ > kStep) {
        Step();
        simulationTime_ += kStep;
    }
}

void hxRope::PaintContent(Zestra::Graphics* graphics) {
    PaintClipped(graphics);
    const bool step = StepsNow();
    if (step)
        Simulate();
    if (!graphics) {
        if (step)
            DrawsNow(graphics, Zestra::IntRect());
        return;
    }
    std::shared_ptr<Zestra::MemoryImage> picture;
    if (g_pHxResourceCache)
        picture = g_pHxResourceCache->GetImage(image_);
    // Reach has to follow Simulate, or it would measure the points as they were before the steps.
    if (step)
        DrawsNow(graphics, Reach(picture.get()));
    graphics->SetDrawMode(Zestra::DRAWMODE_NORMAL);
    Draw(*graphics, picture.get());
}

// Hands each pair of neighbouring points to use, zoomed by s about px, py. Without an image only
// the line's ends are filled in.
template <class Use>
void hxRope::ForEachSegment(Zestra::Image* image, Use use) {
    float px, py, s;
    PlayZoom(px, py, s);
    auto mapX = [&](float v) { return (v - px) * s + px; };
    auto mapY = [&](float v) { return (v - py) * s + py; };
    const float layerOffsetX = ZoomLayerOffsetX();
    const int w = image ? image->GetWidth() : 0, h = image ? image->GetHeight() : 0;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const float p0x = mapX(points_[i].x), p0y = mapY(points_[i].y);
        const float p1x = mapX(points_[i + 1].x), p1y = mapY(points_[i + 1].y);
        Segment segment{int(p0x + 168.0f), int(p0y), int(p1x + 168.0f), int(p1y), Zestra::Transform2D()};
        if (!image) {
            use(segment);
            continue;
        }
        float dx = p1x - p0x, dy = p1y - p0y;
        const float len = std::sqrt(dx * dx + dy * dy);
        float ux = dx, uy = dy;
        if (len > 0.0001f) {
            ux = dx / len;
            uy = dy / len;
        }
        // acos covers only 0 to pi, so directions with negative y are mirrored: 0, -1 gives pi /
        // 2, then 3 pi / 2. The clamp keeps a value rounded past 1 from yielding NaN.
        float angle = std::acos(std::clamp(ux, -1.0f, 1.0f));
        if (uy < 0)
            angle = 2.0f * kPi - angle;
        float mx = p0x + 0.5f * len * ux, my = p0y + 0.5f * len * uy;
        // Shrinks the midpoints towards cx, cy. The offset is divided by 1 - sc and multiplied by
        // it again, so at scale 0.5 an offset of 10 becomes 20 and then 10 once more. The limit
        // keeps the divisor away from 0.
        if (animScale_ <= 0.999f) {
            const float sc = animScale_;
            const float cx = float(offsetLeft_) / (1.0f - sc) + 5000.0f + layerOffsetX - 168.0f;
            const float cy = float(offsetTop_) / (1.0f - sc) + 384.0f;
            mx = (1.0f - sc) * cx + sc * mx;
            my = (1.0f - sc) * cy + sc * my;
        }
        // Scaling comes before the rotation so that the stretch runs along the segment. A 40 by 10
        // picture over a gap of 30 keeps its own size.
        segment.transform.Scale(animScale_ * len / float(std::max(w - h, 1)), animScale_);
        segment.transform.RotateDeg(-angle * 57.295776f);
        segment.transform.Translate(mx + 168.0f, my);
        use(segment);
    }
}

Zestra::IntRect hxRope::Reach(Zestra::Image* image) {
    Zestra::IntRect reach;
    if (!image)
        return reach;
    const Zestra::IntRect whole(0, 0, image->GetWidth(), image->GetHeight());
    ForEachSegment(image, [&](const Segment& segment) {
        reach = Zestra::RectSet::Join(reach, segment.transform.CoveredRect(whole));
    });
    return reach;
}

void hxRope::Draw(Zestra::Graphics& graphics, Zestra::Image* image) {
    // The colours multiply as fractions of 255: 128 with 128 gives 64. Only an opaque white result
    // leaves colorizing off.
    const int r = color_.r * animColor_.r / 255, g = color_.g * animColor_.g / 255;
    const int b = color_.b * animColor_.b / 255, a = color_.a * animColor_.a / 255;
    graphics.SetColor(Zestra::Color(r, g, b, a));
    graphics.SetColorizeImages(!(r == 255 && g == 255 && b == 255 && a == 255));

    const bool editor = EditorActive();
    if (editor && !points_.empty()) {
        float px, py, s;
        PlayZoom(px, py, s);
        auto cross = [&](float x, float y, const Zestra::Color& c) {
            graphics.SetColor(c);
            const int cx = int((x - px) * s + px + 168.0f), cy = int((y - py) * s + py);
            graphics.DrawLine(cx - 20, cy, cx + 20, cy);
            graphics.DrawLine(cx, cy - 20, cx, cy + 20);
        };
        cross(float(sourceX_), float(sourceY_), Zestra::Color(255, 0, 0, 255));
        cross(float(targetX_), float(targetY_), Zestra::Color(0, 255, 0, 255));
        // The crosses changed the colour, so it is set again for what follows.
        graphics.SetColor(Zestra::Color(r, g, b, a));
    }

    const int w = image ? image->GetWidth() : 0, h = image ? image->GetHeight() : 0;
    ForEachSegment(image, [&](const Segment& segment) {
        if (editor)
            graphics.DrawLine(segment.x0, segment.y0, segment.x1, segment.y1);
        if (image)
            graphics.DrawImageTransformed(image, segment.transform, Zestra::IntRect(0, 0, w, h));
    });
}
