#pragma once
// An emitter of image particles (sparkles, dust, smoke, trails) that covers its whole
// layer. Everything happens while it is painted, on the pausable game clock: old
// particles expire, new ones are born at the birth rate, and each live one is drawn from
// its birth record in closed form, so nothing per particle changes between paints.
#include "engine/fx/hxLayerEffect.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Transform2D.h"

#include <string>
#include <vector>

namespace Zestra {
class Image;
}

class hxParticleSource : public hxLayerEffect {
public:
    static const hxPropertyDesc kTable[];

    struct Particle {
        int x, y;
        float dirX, dirY;
        float speed, spin, accel;
        float birthTime, lifetime;
    };

    explicit hxParticleSource(const hxWidgetCreateInfo* info);
    ~hxParticleSource() override;

    void PaintContent(Zestra::Graphics* graphics) override;

    const std::vector<Particle>& Particles() const { return particles_; }
    const std::vector<int>& FrameList() const { return frameList_; }

private:
    void Expire(float t);
    void Emit(float t);
    // Where and how one particle is drawn now.
    struct Placement {
        Zestra::Color color;
        bool colorize = false;
        bool stretched = false;       // a stretched draw of rect, else a transformed one
        Zestra::IntRect rect;
        Zestra::Transform2D transform;
    };
    template <class Use>
    void ForEachPlacement(Zestra::Image* image, Use use);
    // The part of the graphics' coordinates the particles cover now.
    Zestra::IntRect Reach(Zestra::Image* image);
    void Draw(Zestra::Graphics& graphics, Zestra::Image* image);
    void SizesFromImage(int setFlags);
    void ParseFrameList();
    // "Top" and "Left" move the emitter by the text's amount; the frame stays.
    void MoveSourceY(const char* text, int index, int setFlags);
    void MoveSourceX(const char* text, int index, int setFlags);
    // "angle_min" (which 0) and "angle_max" (1) in whole degrees.
    int AngleDegrees(int which) const;
    void SetAngleDegrees(int which, int degrees);
    void NewStartDelay();
    void SetOpaque(float opaque);

    std::string image_;
    int zOrder_ = 1;
    int additive_ = 0;
    int tileFramesCount_ = 1;
    float tileFrameIndex_ = 0;
    std::string tileFramesList_;
    int generateTileFrames_ = 0;
    hxColor colors_[4];
    float velocityMin_ = 0, velocityMax_ = 0;
    float angleMin_ = 0, angleMax_ = 0; // radians
    int sizeMin_ = 0, sizeMiddle_ = 0, sizeMax_ = 0;
    float accelMin_ = 0, accelMax_ = 0;
    float gravity_ = 0;
    float tMin_ = 0, tMax_ = 1.0f;
    float angularMin_ = 0, angularMax_ = 0;
    int sourceX_ = 0, sourceY_ = 0, sourceR_ = 0;
    int particleCount_ = 100;
    float birthSpeed_ = 10.0f;
    int linked_ = 0;
    int sourceInsideR_ = 0;
    float gravityAngle_ = 0;
    float offsetTop_ = 0, offsetLeft_ = 0;
    float randomStart_ = 0;
    float opaque_ = 0;
    bool continious_ = false;
    float animScale_ = 1.0f;
    hxColor animColor_;
    bool fillScreen_ = false;

    std::vector<Particle> particles_;
    float lastEmitTime_ = 0;
    float startDelay_ = 0;
    float previousSourceX_ = -1e10f, previousSourceY_ = -1e10f;
    bool prewarmed_ = false;
    std::vector<int> frameList_;
};
