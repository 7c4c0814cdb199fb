/*
 * Paints a stream of image particles that are born at a source, fly, change colour and size, and
 * expire. A step, at most one per manager pass, first drops dead particles and then emits those
 * due since lastEmitTime_. A particle stores only its birth values; position, colour, size and
 * rotation are computed from its age when painted, so nothing accumulates between paints. Reach
 * and Draw both walk the particles through ForEachPlacement, which keeps the reported area in line
 * with the drawing.
 */
#include "engine/fx/hxParticleSource.h"

#include "engine/cache/hxResourceCache.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "framework/Saturate.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/RectSet.h"
#include "framework/graphics/Transform2D.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxRangeNumbers = 200;

float Uniform() { return float(platform::Rand()) / float(platform::kRandMax); }

// Scales one channel by another, 255 leaving it unchanged: 200 and 128 give 25600 / 255, cut to
// 100.
int Channel(int stop, int anim) { return stop * anim / 255; }

} // namespace

// The offsets, the random start, the opacity, the scale and the two switches at the end
// are written without notices.
const hxPropertyDesc hxParticleSource::kTable[] = {
    hxProp::Access<&hxParticleSource::PinnedTop, &hxParticleSource::MoveSourceY>("Top"),
    hxProp::Access<&hxParticleSource::PinnedLeft, &hxParticleSource::MoveSourceX>("Left"),
    hxProp::PinnedWidth,
    hxProp::PinnedHeight,
    hxProp::Field<&hxParticleSource::zOrder_>("zOrder"),
    hxProp::Field<&hxParticleSource::image_, &hxParticleSource::SizesFromImage>("Image"),
    hxProp::Field<&hxParticleSource::additive_>("AdditiveBlending"),
    hxProp::Field<&hxParticleSource::tileFramesCount_, &hxParticleSource::SizesFromImage>("TileAnimFramesCount"),
    hxProp::Field<&hxParticleSource::tileFrameIndex_>("TileAnimFrameIndex").Fixed5(),
    hxProp::Field<&hxParticleSource::tileFramesList_, &hxParticleSource::ParseFrameList>("TileAnimFramesList"),
    hxProp::Field<&hxParticleSource::generateTileFrames_>("GenerateTileFrames"),
    hxProp::Field<&hxParticleSource::colors_>("Color000").At(0),
    hxProp::Field<&hxParticleSource::colors_>("Color033").At(1),
    hxProp::Field<&hxParticleSource::colors_>("Color066").At(2),
    hxProp::Field<&hxParticleSource::colors_>("Color100").At(3),
    hxProp::Field<&hxParticleSource::velocityMin_>("velocity_min"),
    hxProp::Field<&hxParticleSource::velocityMax_>("velocity_max"),
    hxProp::Access<&hxParticleSource::AngleDegrees, &hxParticleSource::SetAngleDegrees>("angle_min").At(0),
    hxProp::Access<&hxParticleSource::AngleDegrees, &hxParticleSource::SetAngleDegrees>("angle_max").At(1),
    hxProp::Field<&hxParticleSource::sizeMin_>("size_min"),
    hxProp::Field<&hxParticleSource::sizeMiddle_>("size_middle"),
    hxProp::Field<&hxParticleSource::sizeMax_>("size_max"),
    hxProp::Field<&hxParticleSource::accelMin_>("accel_min"),
    hxProp::Field<&hxParticleSource::accelMax_>("accel_max"),
    hxProp::Field<&hxParticleSource::gravity_>("gravity"),
    hxProp::Field<&hxParticleSource::tMin_>("t_min"),
    hxProp::Field<&hxParticleSource::tMax_>("t_max"),
    hxProp::Field<&hxParticleSource::angularMin_>("angular_min"),
    hxProp::Field<&hxParticleSource::angularMax_>("angular_max"),
    hxProp::Field<&hxParticleSource::sourceX_>("SourceX"),
    hxProp::Field<&hxParticleSource::sourceY_>("SourceY"),
    hxProp::Field<&hxParticleSource::sourceR_>("SourceR"),
    hxProp::Field<&hxParticleSource::particleCount_>("ParticleCount"),
    hxProp::Field<&hxParticleSource::birthSpeed_>("ParticleBirthSpeed"),
    hxProp::Field<&hxParticleSource::linked_>("Linked"),
    hxProp::Visible,
    hxProp::EffectLayer,
    hxProp::Field<&hxParticleSource::sourceInsideR_>("SourceInsideR"),
    hxProp::Field<&hxParticleSource::gravityAngle_>("gravity_angle"),
    hxProp::Field<&hxParticleSource::offsetTop_>("OffsetTop").Quiet(),
    hxProp::Field<&hxParticleSource::offsetLeft_>("OffsetLeft").Quiet(),
    hxProp::Field<&hxParticleSource::randomStart_, &hxParticleSource::NewStartDelay>("RandomStart")
        .Quiet()
        .Published(hxPropInt),
    hxProp::Access<&hxParticleSource::opaque_, &hxParticleSource::SetOpaque>("Opaque").Quiet(),
    hxProp::Field<&hxParticleSource::continious_>("Continious").Quiet(),
    hxProp::Field<&hxParticleSource::animScale_>("AnimScale").Quiet(),
    hxProp::Field<&hxParticleSource::animColor_>("AnimColor"),
    hxProp::Field<&hxParticleSource::fillScreen_>("FillScreen").Quiet(),
    {},
};

hxParticleSource::hxParticleSource(const hxWidgetCreateInfo* info) : hxLayerEffect(kTable, info) {
    for (hxColor& c : colors_)
        c = hxColor{255, 255, 255, 255};
    animColor_ = hxColor{255, 255, 255, 255};
}

hxParticleSource::~hxParticleSource() = default;

// "Top" reads back as 0, so the written number is a shift and not a position: with sourceY_ at
// 300, writing 20 asks for 320. The member takes what PostIntPropertyChange returns.
void hxParticleSource::MoveSourceY(const char* text, int, int setFlags) {
    int moved = Zestra::AddSaturated(sourceY_, int(PropertyFloat(text)));
    sourceY_ = PostIntPropertyChange(FindPropertyIndex("SourceY"), *this, moved, sourceY_, setFlags);
}

void hxParticleSource::MoveSourceX(const char* text, int, int setFlags) {
    // "Left" reads back as -168, so that value is the zero of the shift: writing -158 moves the
    // source by 10.
    int moved = Zestra::AddSaturated(sourceX_, int(PropertyFloat(text)) - int(kFrameLeft));
    sourceX_ = PostIntPropertyChange(FindPropertyIndex("SourceX"), *this, moved, sourceX_, setFlags);
}

int hxParticleSource::AngleDegrees(int which) const { return int((which ? angleMax_ : angleMin_) * 57.295776f); }

void hxParticleSource::SetAngleDegrees(int which, int degrees) {
    (which ? angleMax_ : angleMin_) = float(degrees) * 0.017453292f;
}

// Emit makes no births until this delay is used up, so writing RandomStart while particles fly
// also holds back new ones.
void hxParticleSource::NewStartDelay() { startDelay_ = randomStart_ * Uniform(); }

// Alpha is multiplied by 1 - opaque_, so 0 leaves the particles as coloured and 1 makes them
// invisible.
void hxParticleSource::SetOpaque(float opaque) { opaque_ = std::clamp(opaque, 0.0f, 1.0f); }

void hxParticleSource::SizesFromImage(int flags) {
    if (!(flags & hxSetDependents) || !g_pHxResourceCache)
        return;
    auto picture = g_pHxResourceCache->GetImage(image_);
    if (!picture)
        return;
    const int w = picture->GetWidth();
    // For a picture 256 wide, a count of 4 gives sizes 64 to 256, 0 gives 256 for both, and -4
    // gives 256 down to 64. The notices take the old sizes, so they come before the assignments.
    const int n = tileFramesCount_;
    // Notified with the undivided width, as the editor expects.
    if (n > 0) {
        PostIntPropertyChange(FindPropertyIndex("size_min"), *this, w, sizeMin_, flags);
        PostIntPropertyChange(FindPropertyIndex("size_max"), *this, w, sizeMax_, flags);
        sizeMin_ = w / n;
        sizeMax_ = w;
    } else {
        PostIntPropertyChange(FindPropertyIndex("size_min"), *this, w, sizeMin_, flags);
        PostIntPropertyChange(FindPropertyIndex("size_max"), *this, w, sizeMax_, flags);
        sizeMin_ = w;
        sizeMax_ = w / std::max(-n, 1);
    }
}

// Reads numbers and ranges between commas: "1-3,7,5-4" becomes 1, 2, 3, 7, 5, 4. An item that does
// not start with a number is skipped, as is any text after a number or range.
void hxParticleSource::ParseFrameList() {
    frameList_.clear();
    const char* p = tileFramesList_.c_str();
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
            // Both ends are included, and the cap bounds a huge range: 1-1000 yields 1 to 200.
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

// The last particle fills the gap, which avoids shifting the rest but does not keep the order of
// particles_, and so the drawing order.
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
    // 0 stands for not started: time begins to count at this call, which therefore makes no
    // births.
    if (lastEmitTime_ == 0)
        lastEmitTime_ = t;
    const float b = birthSpeed_;
    if (b <= 0) {
        // Keeping the time current while births are off prevents a burst when the rate is raised
        // again.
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
        // The elapsed time has been taken off the delay; moving on here keeps it from being
        // counted twice.
        lastEmitTime_ = t;
        return;
    }
    startDelay_ = 0;
    // A value below -1e9 means no earlier position. Taking the present one makes dx and dy 0, so
    // the first births are not strewn along a path.
    if (previousSourceX_ < -1e9f)
        previousSourceX_ = float(sourceX_);
    if (previousSourceY_ < -1e9f)
        previousSourceY_ = float(sourceY_);
    const float interval = 1.0f / b;
    // One birth's share of the source's path since the last emission. At 20 a second and 0.12 s
    // elapsed it is 1 / 2.4, so two births fall at fractions 0 and about 0.42. With nothing
    // elapsed it is not finite, but then the loop does not run.
    const float fractionStep = 1.0f / (elapsed * b);
    const float dx = float(sourceX_) - previousSourceX_, dy = float(sourceY_) - previousSourceY_;
    float fraction = 0;
    // The time left over, 0.02 s in that example, stays in lastEmitTime_ for the next call, so the
    // rate does not depend on how often paints come.
    while (t - lastEmitTime_ > interval) {
        Particle p;
        const float angle = float(platform::Rand()) * 0.00019175345f;
        const float c = std::cos(angle), s = std::sin(angle);
        float radius = float(sourceR_);
        // sourceInsideR_ is the depth of the ring, not its inner radius: 100 with a depth of 30
        // gives radii from 70 to 100. A depth of 0 or above sourceR_ puts births on the circle
        // itself.
        if (sourceInsideR_ > 0 && sourceR_ >= sourceInsideR_)
            radius = float(sourceR_) - float(sourceInsideR_) * Uniform();
        p.x = int(radius * c);
        p.y = int(radius * s);
        // Linked particles keep only their offset and ForEachPlacement adds the source at each
        // paint, so they travel with it. Others get a fixed place at birth, spread along the
        // source's path if continious_ is set.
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
        // The moment the birth was due, not t, so particles born in one call differ in age and do
        // not fly as a clump.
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
    const bool step = StepsNow();
    if (step) {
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
    }
    if (!graphics || !g_pHxResourceCache) {
        if (step)
            DrawsNow(graphics, Zestra::IntRect());
        return;
    }
    // The shared pointer keeps the image alive while Reach and Draw use it through a bare pointer.
    auto picture = g_pHxResourceCache->GetImage(image_);
    if (step)
        DrawsNow(graphics, picture ? Reach(picture.get()) : Zestra::IntRect());
    if (!picture)
        return;
    graphics->SetDrawMode(additive_ ? Zestra::DRAWMODE_ADDITIVE : Zestra::DRAWMODE_NORMAL);
    Draw(*graphics, picture.get());
}

// Works out how each particle already born looks now and passes it to use, in the order of
// particles_. It changes no particle, so one paint can walk them twice.
template <class Use>
void hxParticleSource::ForEachPlacement(Zestra::Image* image, Use use) {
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
    // Scaling is about the centre of the frame: 10000 / 2 less 168, and 768 / 2. The offsets are
    // divided by zoomFrom here and multiplied by it later, so they shift by their own amount at
    // any scale. Near 1 that division would blow up, so the step is left out.
    if (animScale_ <= 0.999f) {
        const float k = 1.0f / zoomFrom;
        cx = offsetLeft_ * k + 5000.0f + layerOffsetX - 168.0f;
        cy = offsetTop_ * k + 384.0f;
    }
    const bool unzoomed = std::fabs(animScale_ - 1.0f) < 0.001f;
    const int imageWidth = image->GetWidth();

    const float now = hxGetGameTime();
    for (const Particle& p : particles_) {
        const float age = now - p.birthTime;
        if (age < 0)
            continue;
        // Half the age squared serves both acceleration and gravity: speed 100, accel -20 and age
        // 2 give h 2 and d 160. dirY is subtracted below, so a positive one flies up the screen.
        const float h = age * age * 0.5f;
        const float d = p.accel * h + p.speed * age;
        float x = p.dirX * d + gx * h + float(p.x);
        float y = float(p.y) - p.dirY * d + gy * h;
        if (linked_) {
            x += float(sourceX_);
            y += float(sourceY_);
        }

        Placement place;
        // The stops are reached at 0, 1/4, 1/2 and 3/4 of the lifetime and the last one holds: age
        // 3 of 8 gives f 1.5, an even mix of stops 1 and 2. The negated test also sends NaN, from
        // 0 / 0, to the last stop instead of into an index.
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
        place.color = Zestra::Color(rgba[0], rgba[1], rgba[2], rgba[3]);
        place.colorize = !(rgba[0] == 255 && rgba[1] == 255 && rgba[2] == 255 && rgba[3] == 255);

        // Expire can leave an overdue particle for one more paint; holding the ratio at 1 keeps
        // its size at sizeMax_.
        float life = age / p.lifetime;
        if (!(life < 1.0f)) // also a lifetime of 0
            life = 1.0f;
        int size;
        // With a middle size the change runs in two straight halves: 10, 40, 20 gives 25 at life
        // 0.25 and 30 at 0.75.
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
            place.stretched = true;
            // The frame starts at layer x -168, so adding 168 makes x relative to the widget.
            place.rect = Zestra::IntRect(int(x) - half + 168, int(y) - half, size, size);
            use(place);
            continue;
        }
        float X = x, Y = y;
        if (animScale_ <= 0.999f) {
            X = zoomFrom * cx + animScale_ * x;
            Y = zoomFrom * cy + animScale_ * y;
        }
        X = (X - px) * s + px;
        Y = (Y - py) * s + py;
        // Turns the picture's width into the wanted size: 64 wide, size 32 and animScale_ 0.5 give
        // 0.25. A width of 0 must not be divided by.
        const float scale = imageWidth > 0 ? animScale_ * float(size) / float(imageWidth) : 0.0f;
        place.transform.Scale(scale, scale);
        if (rotation != 0.0f) // a plain zoom keeps the cheaper stretched draw
            place.transform.RotateDeg(rotation);
        place.transform.Translate(X + 168.0f, Y);
        use(place);
    }
}

Zestra::IntRect hxParticleSource::Reach(Zestra::Image* image) {
    const Zestra::IntRect whole(0, 0, image->GetWidth(), image->GetHeight());
    Zestra::IntRect reach;
    ForEachPlacement(image, [&](const Placement& place) {
        Zestra::IntRect r = place.transform.CoveredRect(whole);
        if (place.stretched) {
            // A negative size is used as it stands: the rectangle between its corners.
            const Zestra::IntRect& d = place.rect;
            // With x 100 and width -20 this covers 80 to 100.
            r = Zestra::IntRect(std::min(d.x, d.x + d.width), std::min(d.y, d.y + d.height), std::abs(d.width),
                                std::abs(d.height));
        }
        reach = Zestra::RectSet::Join(reach, r);
    });
    return reach;
}

void hxParticleSource::Draw(Zestra::Graphics& graphics, Zestra::Image* image) {
    const Zestra::IntRect whole(0, 0, image->GetWidth(), image->GetHeight());
    ForEachPlacement(image, [&](const Placement& place) {
        graphics.SetColor(place.color);
        graphics.SetColorizeImages(place.colorize);
        if (place.stretched)
            graphics.DrawImageStretched(image, place.rect.x, place.rect.y, place.rect.width, place.rect.height);
        else
            graphics.DrawImageTransformed(image, place.transform, whole);
    });

    float px, py, s;
    PlayZoom(px, py, s);
    if (EditorActive()) {
        const float ex = (float(sourceX_) - px) * s + px + 168.0f, ey = (float(sourceY_) - py) * s + py;
        // The last particle may have left colorizing on, so it is switched off before the cross
        // that marks the source is drawn.
        graphics.SetColorizeImages(false);
        graphics.SetColor(Zestra::Color(255, 255, 255, 255));
        graphics.DrawLine(int(ex) - 20, int(ey), int(ex) + 20, int(ey));
        graphics.DrawLine(int(ex), int(ey) - 20, int(ex), int(ey) + 20);
    }
}
