#pragma once
// A hanging rope, vine or chain across its whole layer: point masses stepped 30 times a
// second (Verlet), held together by one distance pass per step, pulled by gravity and
// damped by friction. Each segment is one stretched, rotated image. Either end may
// follow another widget. Layouts keep every point's position as raw data.
#include "engine/fx/hxLayerEffect.h"
#include "framework/graphics/Transform2D.h"

#include <string>
#include <vector>

namespace Zestra {
class Image;
}

class hxRope : public hxLayerEffect {
public:
    static const hxPropertyDesc kTable[];

    struct Point {
        float mass;
        float x, y;
        float previousX, previousY;
        float ax, ay;
    };

    explicit hxRope(const hxWidgetCreateInfo* info);
    ~hxRope() override;

    int RawDataCount() override;
    std::string GetRawData(int index) override;
    void SetRawData(int index, const std::string& text) override;
    void PaintContent(Zestra::Graphics* graphics) override;

    const std::vector<Point>& Points() const { return points_; }
    float SegmentLength() const { return segmentLength_; }
    // Brings the points up to the game clock (at most one second of steps).
    void Simulate();

private:
    void RebuildPoints();
    void SegmentLengthFromImage();
    void Step();
    void MoveNearerEnd(bool vertical, int by, int flags);
    // "Top" and "Left" move the end nearer the pointer (the editor's drags); the frame stays.
    void DragTop(const char* text, int index, int setFlags);
    void DragLeft(const char* text, int index, int setFlags);
    // Every segment count divides: fewer than one segment is taken as one.
    void SetSegmentCount(const char* text, int index, int setFlags);
    void FollowAttachment(const std::string& widgetName, int& x, int& y);
    // One segment as drawn now: the editor's line and the image's transform.
    struct Segment {
        int x0, y0, x1, y1;
        Zestra::Transform2D transform;
    };
    template <class Use>
    void ForEachSegment(Zestra::Image* image, Use use);
    // The part of the graphics' coordinates the segments' images cover now.
    Zestra::IntRect Reach(Zestra::Image* image);
    void Draw(Zestra::Graphics& graphics, Zestra::Image* image);

    std::string image_;
    int additive_ = 0;
    hxColor color_;
    int sourceX_ = 200, sourceY_ = 400, targetX_ = 800, targetY_ = 400;
    int segmentCount_ = 30;
    float worldG_ = 0, frictionK_ = 30, stopD_ = 3, mass_ = 3;
    std::string sourceAttached_, targetAttached_;
    int offsetTop_ = 0, offsetLeft_ = 0;
    float animScale_ = 1.0f;
    hxColor animColor_;

    std::vector<Point> points_;
    float segmentLength_ = 0;
    float simulationTime_ = 0;
};
