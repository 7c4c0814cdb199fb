#include "engine/fx/hxParticleSource.h"

#include "engine/cache/ResourceCache.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "framework/Saturate.h"
#include "framework/ZestraAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform2D.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxRangeNumbers = 200;

float Uniform() { return float(platform::Rand()) / float(platform::kRandMax); }

int Channel(int stop, int anim) { return stop * anim / 255; }

} // namespace

const hxPropertyDesc hxParticleSource::kTable[] = {
    {"Top", hxPropFloat},
    {"Left", hxPropFloat},
    {"Width", hxPropInt},
    {"Height", hxPropInt},
    {"zOrder", hxPropInt},
    {"Image", hxPropString},
    {"AdditiveBlending", hxPropInt},
    {"TileAnimFramesCount", hxPropInt},
    {"TileAnimFrameIndex", hxPropFloat},
    {"TileAnimFramesList", hxPropString},
    {"GenerateTileFrames", hxPropInt},
    {"Color000", hxPropColor},
    {"Color033", hxPropColor},
    {"Color066", hxPropColor},
    {"Color100", hxPropColor},
    {"velocity_min", hxPropFloat},
    {"velocity_max", hxPropFloat},
    {"angle_min", hxPropInt},
    {"angle_max", hxPropInt},
    {"size_min", hxPropInt},
    {"size_middle", hxPropInt},
    {"size_max", hxPropInt},
    {"accel_min", hxPropFloat},
    {"accel_max", hxPropFloat},
    {"gravity", hxPropFloat},
    {"t_min", hxPropFloat},
    {"t_max", hxPropFloat},
    {"angular_min", hxPropFloat},
    {"angular_max", hxPropFloat},
    {"SourceX", hxPropInt},
    {"SourceY", hxPropInt},
    {"SourceR", hxPropInt},
    {"ParticleCount", hxPropInt},
    {"ParticleBirthSpeed", hxPropFloat},
    {"Linked", hxPropInt},
    {"Visible", hxPropInt},
    {"Layer", hxPropInt},
    {"SourceInsideR", hxPropInt},
    {"gravity_angle", hxPropFloat},
    {"OffsetTop", hxPropFloat},
    {"OffsetLeft", hxPropFloat},
    {"RandomStart", hxPropInt},
    {"Opaque", hxPropFloat},
    {"Continious", hxPropInt},
    {"AnimScale", hxPropFloat},
    {"AnimColor", hxPropColor},
    {"FillScreen", hxPropInt},
    {nullptr, 0},
};

hxParticleSource::hxParticleSource(const hxWidgetCreateInfo* info) : hxLayerEffect(kTable, info) {
    for (hxColor& c : colors_)
        c = hxColor{255, 255, 255, 255};
    animColor_ = hxColor{255, 255, 255, 255};
}

hxParticleSource::~hxParticleSource() = default;

void hxParticleSource::GetPropertyText(int index, std::string& out) {
    if (PinnedFrameText(index, out))
        return;
    switch (index) {
    case kZOrder: out = FormatIntProperty(zOrder_); break;
    case kImage: out = image_; break;
    case kAdditiveBlending: out = FormatIntProperty(additive_); break;
    case kTileAnimFramesCount: out = FormatIntProperty(tileFramesCount_); break;
    case kTileAnimFrameIndex: out = FormatFloatProperty(tileFrameIndex_, true); break;
    case kTileAnimFramesList: out = tileFramesList_; break;
    case kGenerateTileFrames: out = FormatIntProperty(generateTileFrames_); break;
    case kColor000:
    case kColor033:
    case kColor066:
    case kColor100: out = FormatColorProperty(colors_[index - kColor000]); break;
    case kVelocityMin: out = FormatFloatProperty(velocityMin_, false); break;
    case kVelocityMax: out = FormatFloatProperty(velocityMax_, false); break;
    case kAngleMin: out = FormatIntProperty(int(angleMin_ * 57.295776f)); break;
    case kAngleMax: out = FormatIntProperty(int(angleMax_ * 57.295776f)); break;
    case kSizeMin: out = FormatIntProperty(sizeMin_); break;
    case kSizeMiddle: out = FormatIntProperty(sizeMiddle_); break;
    case kSizeMax: out = FormatIntProperty(sizeMax_); break;
    case kAccelMin: out = FormatFloatProperty(accelMin_, false); break;
    case kAccelMax: out = FormatFloatProperty(accelMax_, false); break;
    case kGravity: out = FormatFloatProperty(gravity_, false); break;
    case kTMin: out = FormatFloatProperty(tMin_, false); break;
    case kTMax: out = FormatFloatProperty(tMax_, false); break;
    case kAngularMin: out = FormatFloatProperty(angularMin_, false); break;
    case kAngularMax: out = FormatFloatProperty(angularMax_, false); break;
    case kSourceX: out = FormatIntProperty(sourceX_); break;
    case kSourceY: out = FormatIntProperty(sourceY_); break;
    case kSourceR: out = FormatIntProperty(sourceR_); break;
    case kParticleCount: out = FormatIntProperty(particleCount_); break;
    case kParticleBirthSpeed: out = FormatFloatProperty(birthSpeed_, false); break;
    case kLinked: out = FormatIntProperty(linked_); break;
    case kVisible: out = FormatIntProperty(visible ? 1 : 0); break;
    case kLayer: out = FormatIntProperty(layer); break;
    case kSourceInsideR: out = FormatIntProperty(sourceInsideR_); break;
    case kGravityAngle: out = FormatFloatProperty(gravityAngle_, false); break;
    case kOffsetTop: out = FormatFloatProperty(offsetTop_, false); break;
    case kOffsetLeft: out = FormatFloatProperty(offsetLeft_, false); break;
    case kRandomStart: out = FormatFloatProperty(randomStart_, false); break;
    case kOpaque: out = FormatFloatProperty(opaque_, false); break;
    case kContinious: out = FormatIntProperty(continious_ ? 1 : 0); break;
    case kAnimScale: out = FormatFloatProperty(animScale_, false); break;
    case kAnimColor: out = FormatColorProperty(animColor_); break;
    case kFillScreen: out = FormatIntProperty(fillScreen_ ? 1 : 0); break;
    default: break;
    }
}

void hxParticleSource::SetPropertyText(int index, const char* text, int flags) {
    const char* t = text ? text : "";
    auto parseFloat = [&](float& field) { field = ParseFloatProperty(t, *this, index, field, flags); };
    auto parseInt = [&](int& field) { field = ParseIntProperty(t, *this, index, field, flags); };
    switch (index) {
    // The frame stays where it is: the editor's drags move the emitter instead.
    case kTop: {
        int moved = Zestra::AddSaturated(sourceY_, int(PropertyFloat(t)));
        sourceY_ = PostIntPropertyChange(kSourceY, *this, moved, sourceY_, flags);
        break;
    }
    case kLeft: {
        int moved = Zestra::AddSaturated(sourceX_, int(PropertyFloat(t)) + 168);
        sourceX_ = PostIntPropertyChange(kSourceX, *this, moved, sourceX_, flags);
        break;
    }
    case kWidth:
    case kHeight: break;
    case kZOrder: parseInt(zOrder_); break;
    case kImage:
        image_ = PostStringPropertyChange(t, *this, index, image_, flags);
        SizesFromImage(flags);
        break;
    case kAdditiveBlending: parseInt(additive_); break;
    case kTileAnimFramesCount:
        parseInt(tileFramesCount_);
        SizesFromImage(flags);
        break;
    case kTileAnimFrameIndex: parseFloat(tileFrameIndex_); break;
    case kTileAnimFramesList:
        tileFramesList_ = PostStringPropertyChange(t, *this, index, tileFramesList_, flags);
        ParseFrameList(tileFramesList_.c_str());
        break;
    case kGenerateTileFrames: parseInt(generateTileFrames_); break;
    case kColor000:
    case kColor033:
    case kColor066:
    case kColor100: {
        hxColor& c = colors_[index - kColor000];
        c = ParseColorProperty(t, *this, index, flags, c);
        break;
    }
    case kVelocityMin: parseFloat(velocityMin_); break;
    case kVelocityMax: parseFloat(velocityMax_); break;
    case kAngleMin:
    case kAngleMax: {
        float& radians = index == kAngleMin ? angleMin_ : angleMax_;
        int degrees = ParseIntProperty(t, *this, index, int(radians * 57.295776f), flags);
        radians = float(degrees) * 0.017453292f;
        break;
    }
    case kSizeMin: parseInt(sizeMin_); break;
    case kSizeMiddle: parseInt(sizeMiddle_); break;
    case kSizeMax: parseInt(sizeMax_); break;
    case kAccelMin: parseFloat(accelMin_); break;
    case kAccelMax: parseFloat(accelMax_); break;
    case kGravity: parseFloat(gravity_); break;
    case kTMin: parseFloat(tMin_); break;
    case kTMax: parseFloat(tMax_); break;
    case kAngularMin: parseFloat(angularMin_); break;
    case kAngularMax: parseFloat(angularMax_); break;
    case kSourceX: parseInt(sourceX_); break;
    case kSourceY: parseInt(sourceY_); break;
    case kSourceR: parseInt(sourceR_); break;
    case kParticleCount: parseInt(particleCount_); break;
    case kParticleBirthSpeed: parseFloat(birthSpeed_); break;
    case kLinked: parseInt(linked_); break;
    case kVisible: {
        int shown = ParseIntProperty(t, *this, index, visible ? 1 : 0, flags);
        visible = shown != 0;
        break;
    }
    case kLayer:
        parseInt(layer);
        Reposition();
        break;
    case kSourceInsideR: parseInt(sourceInsideR_); break;
    case kGravityAngle: parseFloat(gravityAngle_); break;
    case kOffsetTop: offsetTop_ = PropertyFloat(t); break;
    case kOffsetLeft: offsetLeft_ = PropertyFloat(t); break;
    case kRandomStart:
        randomStart_ = PropertyFloat(t);
        startDelay_ = randomStart_ * Uniform();
        break;
    case kOpaque: opaque_ = std::clamp(PropertyFloat(t), 0.0f, 1.0f); break;
    case kContinious: continious_ = std::atoi(t) != 0; break;
    case kAnimScale: animScale_ = PropertyFloat(t); break;
    case kAnimColor: animColor_ = ParseColorProperty(t, *this, index, flags, animColor_); break;
    case kFillScreen: fillScreen_ = std::atoi(t) != 0; break;
    default: break;
    }
}

void hxParticleSource::SizesFromImage(int flags) {
    if (!(flags & hxSetDependents) || !g_pHxResourceCache)
        return;
    auto picture = g_pHxResourceCache->GetImage(image_);
    if (!picture)
        return;
    const int w = picture->GetWidth();
    const int n = tileFramesCount_;
    // Notified with the undivided width, as the editor expects.
    if (n > 0) {
        PostIntPropertyChange(kSizeMin, *this, w, sizeMin_, flags);
        PostIntPropertyChange(kSizeMax, *this, w, sizeMax_, flags);
        sizeMin_ = w / n;
        sizeMax_ = w;
    } else {
        PostIntPropertyChange(kSizeMin, *this, w, sizeMin_, flags);
        PostIntPropertyChange(kSizeMax, *this, w, sizeMax_, flags);
        sizeMin_ = w;
        sizeMax_ = w / std::max(-n, 1);
    }
}

void hxParticleSource::ParseFrameList(const char* text) {
    frameList_.clear();
    const char* p = text;
    while (*p) {
        char* end = nullptr;
        long first = std::strtol(p, &end, 10);
        if (end == p) { // not a number here: skip to the next separator
            while (*p && *p != ',')
                ++p;
            if (*p == ',')
                ++p;
            continue;
        }
        p = end;
        if (*p == '-') {
            long last = std::strtol(p + 1, &end, 10);
            p = end;
            int step = last >= first ? 1 : -1;
            long v = first;
            for (int n = 0; n < kMaxRangeNumbers; ++n) {
                frameList_.push_back(int(v));
                if (v == last)
                    break;
                v += step;
            }
        } else {
            frameList_.push_back(int(first));
        }
        while (*p && *p != ',')
            ++p;
        if (*p == ',')
            ++p;
    }
}

void hxParticleSource::Expire(float t) {
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        if (t > p.birthTime + p.lifetime) {
            // The moved particle is looked at on the next paint.
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }
}

void hxParticleSource::Emit(float t) {
    if (lastEmitTime_ == 0)
        lastEmitTime_ = t;
    const float b = birthSpeed_;
    if (b <= 0) {
        lastEmitTime_ = t;
        return;
    }
    // After a pause no more is caught up than one lifetime's worth.
    const float window = tMax_ / std::min(b, 1.0f);
    if (t - lastEmitTime_ > window)
        lastEmitTime_ = t - window;
    const float elapsed = t - lastEmitTime_;
    startDelay_ -= elapsed;
    if (startDelay_ > 0) {
        lastEmitTime_ = t;
        return;
    }
    startDelay_ = 0;
    if (previousSourceX_ < -1e9f)
        previousSourceX_ = float(sourceX_);
    if (previousSourceY_ < -1e9f)
        previousSourceY_ = float(sourceY_);
    const float interval = 1.0f / b;
    const float fractionStep = 1.0f / (elapsed * b);
    const float dx = float(sourceX_) - previousSourceX_, dy = float(sourceY_) - previousSourceY_;
    float fraction = 0;
    while (t - lastEmitTime_ > interval) {
        Particle p;
        const float angle = float(platform::Rand()) * 0.00019175345f;
        const float c = std::cos(angle), s = std::sin(angle);
        float radius = float(sourceR_);
        if (sourceInsideR_ > 0 && sourceR_ >= sourceInsideR_)
            radius = float(sourceR_) - float(sourceInsideR_) * Uniform();
        p.x = int(radius * c);
        p.y = int(radius * s);
        if (!linked_) {
            if (continious_) {
                p.x = int(fraction * dx + float(p.x) + previousSourceX_);
                p.y = int(fraction * dy + float(p.y) + previousSourceY_);
            } else {
                p.x += sourceX_;
                p.y += sourceY_;
            }
        }
        p.dirX = c;
        p.dirY = s;
        p.speed = velocityMin_ + (velocityMax_ - velocityMin_) * Uniform();
        p.spin = angularMin_ + (angularMax_ - angularMin_) * Uniform();
        p.accel = accelMin_ + (accelMax_ - accelMin_) * Uniform();
        p.birthTime = lastEmitTime_ + interval;
        p.lifetime = tMin_ + (tMax_ - tMin_) * Uniform();
        particles_.push_back(p);
        lastEmitTime_ += interval;
        fraction += fractionStep;
    }
    previousSourceX_ = float(sourceX_);
    previousSourceY_ = float(sourceY_);
}

void hxParticleSource::PaintContent(Zestra::Graphics* graphics) {
    PaintClipped(graphics);
    const float t = hxGetGameTime();
    if (fillScreen_ && !prewarmed_) {
        // The effect looks as if it had been running for a while already.
        for (int k = 130; k >= 0; --k) {
            Expire(t - 0.1f * float(k));
            Emit(t - 0.1f * float(k));
        }
        prewarmed_ = true;
    }
    Expire(t);
    Emit(t);
    if (!graphics || !g_pHxResourceCache)
        return;
    auto picture = g_pHxResourceCache->GetImage(image_);
    if (!picture)
        return;
    graphics->SetDrawMode(additive_ ? Zestra::DRAWMODE_ADDITIVE : Zestra::DRAWMODE_NORMAL);
    Draw(*graphics, picture.get());
}

void hxParticleSource::Draw(Zestra::Graphics& graphics, Zestra::Image* image) {
    const float a = gravityAngle_ * 0.017453292f;
    const float gx = -std::sin(a) * gravity_, gy = std::cos(a) * gravity_;

    float px, py, s;
    PlayZoom(px, py, s);

    int stops[4][4];
    for (int k = 0; k < 4; ++k) {
        stops[k][0] = Channel(colors_[k].r, animColor_.r);
        stops[k][1] = Channel(colors_[k].g, animColor_.g);
        stops[k][2] = Channel(colors_[k].b, animColor_.b);
        stops[k][3] = Channel(colors_[k].a, animColor_.a);
    }

    const float layerOffsetX = ZoomLayerOffsetX();
    const float zoomFrom = 1.0f - animScale_;
    float cx = 0, cy = 0;
    if (animScale_ <= 0.999f) {
        const float k = 1.0f / zoomFrom;
        cx = offsetLeft_ * k + 5000.0f + layerOffsetX - 168.0f;
        cy = offsetTop_ * k + 384.0f;
    }
    const bool unzoomed = std::fabs(animScale_ - 1.0f) < 0.001f;
    const int imageWidth = image->GetWidth();
    const Zestra::IntRect whole(0, 0, image->GetWidth(), image->GetHeight());

    const float now = hxGetGameTime();
    for (const Particle& p : particles_) {
        const float age = now - p.birthTime;
        if (age < 0)
            continue;
        const float h = age * age * 0.5f;
        const float d = p.accel * h + p.speed * age;
        float x = p.dirX * d + gx * h + float(p.x);
        float y = float(p.y) - p.dirY * d + gy * h;
        if (linked_) {
            x += float(sourceX_);
            y += float(sourceY_);
        }

        const float f = age / p.lifetime * 4.0f;
        int rgba[4];
        if (f >= 3.0f || !(f >= 0.0f)) {
            for (int c = 0; c < 4; ++c)
                rgba[c] = stops[3][c];
        } else {
            const int k = int(std::floor(f));
            const float w = f - float(k);
            for (int c = 0; c < 4; ++c)
                rgba[c] = int(float(stops[k][c]) * (1.0f - w) + float(stops[k + 1][c]) * w);
        }
        rgba[3] = int(float(rgba[3]) * (1.0f - opaque_));
        graphics.SetColor(Zestra::Color(rgba[0], rgba[1], rgba[2], rgba[3]));
        graphics.SetColorizeImages(!(rgba[0] == 255 && rgba[1] == 255 && rgba[2] == 255 && rgba[3] == 255));

        float life = age / p.lifetime;
        if (!(life < 1.0f)) // also a lifetime of 0
            life = 1.0f;
        int size;
        if (sizeMiddle_ > 0) {
            if (life <= 0.5f)
                size = int(float(sizeMin_) + float(sizeMiddle_ - sizeMin_) * life * 2.0f);
            else
                size = int(float(sizeMiddle_) + float(sizeMax_ - sizeMiddle_) * (life - 0.5f) * 2.0f);
        } else {
            size = int(float(sizeMin_) + float(sizeMax_ - sizeMin_) * life);
        }
        const float rotation = p.spin * age * 360.0f;

        if (std::fabs(rotation) < 0.001f && unzoomed) {
            const int half = size >> 1;
            graphics.DrawImageStretched(image, int(x) - half + 168, int(y) - half, size, size);
            continue;
        }
        float X = x, Y = y;
        if (animScale_ <= 0.999f) {
            X = zoomFrom * cx + animScale_ * x;
            Y = zoomFrom * cy + animScale_ * y;
        }
        X = (X - px) * s + px;
        Y = (Y - py) * s + py;
        Zestra::Transform2D transform;
        const float scale = imageWidth > 0 ? animScale_ * float(size) / float(imageWidth) : 0.0f;
        transform.Scale(scale, scale);
        if (rotation != 0.0f) // a plain zoom keeps the cheaper stretched draw
            transform.RotateDeg(rotation);
        transform.Translate(X + 168.0f, Y);
        graphics.DrawImageTransformed(image, transform, whole);
    }

    if (EditorActive()) {
        const float ex = (float(sourceX_) - px) * s + px + 168.0f, ey = (float(sourceY_) - py) * s + py;
        graphics.SetColorizeImages(false);
        graphics.SetColor(Zestra::Color(255, 255, 255, 255));
        graphics.DrawLine(int(ex) - 20, int(ey), int(ex) + 20, int(ey));
        graphics.DrawLine(int(ex), int(ey) - 20, int(ex), int(ey) + 20);
    }
}
