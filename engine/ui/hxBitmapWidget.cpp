/*
 * Draws a picture, or one frame of a horizontal strip, fitted to the widget's box, tinted, turned,
 * blended with the next frame or stretched over four displaced corners, and tests points against
 * an optional mask. Some property writes run hooks that take the size from the image, parse the
 * frame list or release the hover animation. Painting multiplies the two colours, fetches the
 * picture from the resource cache and draws it through FrameDraws, FrameTransform or DrawQuad.
 * DistortionCorners serves drawing, mask tests and the editor's corner moves alike, so a change
 * there reaches all three. Mouse handlers run callbacks by registered name.
 */
#include "engine/ui/hxBitmapWidget.h"

#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxAnimationLink.h"
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxMath.h"
#include "engine/ui/hxRegisterCallback.h"
#include "framework/TextLanguage.h"
#include "framework/Utilities.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/HitMask.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform2D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kPi = 3.1415927f;
constexpr int kMaxRangeValues = 200;
constexpr int kMaxGridCells = 50;
constexpr int kTrianglesPerBatch = 100;

// Gives the next frame's share for the fraction t of the way to it. The curves all run from 0 at t
// = 0 through 0.5 at 0.5 to 1 at 1, but start at different speeds: at t = 0.25 modes 3, 5 and 7
// give about 0.18, 0.15 and 0.10, and the linear default 0.25. Modes 3 to 8 share a curve in
// pairs; FrameDraws makes the difference within a pair.
float Weight(int mode, float t) {
    switch (mode) {
    case 3:
    case 4: return 4.5f * t * t - 8 * t * t * t + 7.5f * t * t * t * t - 3 * t * t * t * t * t;
    case 5:
    case 6: return (std::sin(t * kPi - 1.5707964f) + 1.0f) * 0.5f;
    case 7:
    case 8: return 10 * t * t * t - 15 * t * t * t * t + 6 * t * t * t * t * t;
    default: return t;
    }
}

// Null without a manager, and possibly with one, so callers test the result each time.
hxAnimationLink* Animations() { return g_pHxManager ? g_pHxManager->Animation() : nullptr; }

} // namespace

// The offsets, pointer, turn centre and animation scale are written without notices; the
// corner displacements are published as strings but read as floats.
const hxPropertyDesc hxBitmapWidget::kProperties[] = {
    hxProp::Top, hxProp::Left, hxProp::Width, hxProp::Height, hxProp::ZOrder, hxProp::Color,
    hxProp::Field<&hxBitmapWidget::image, &hxBitmapWidget::UpdateSizeFromImage>("Image"),
    hxProp::Field<&hxBitmapWidget::hoverImage>("HoverImage"),
    hxProp::Field<&hxBitmapWidget::maskImage>("MaskImage"),
    hxProp::Field<&hxBitmapWidget::onClick>("OnClickCallback"),
    hxProp::IgnoreMouseClicks,
    hxProp::Field<&hxBitmapWidget::additive>("AdditiveBlending"),
    hxProp::Visible,
    hxProp::Field<&hxBitmapWidget::onEnter>("OnMouseEnterCallback"),
    hxProp::Field<&hxBitmapWidget::onLeave>("OnMouseLeaveCallback"),
    hxProp::Field<&hxBitmapWidget::rotate>("Rotate").Fixed5(),
    hxProp::Field<&hxBitmapWidget::scale>("Scale").Fixed5(),
    hxProp::Field<&hxBitmapWidget::framesCount, &hxBitmapWidget::UpdateSizeFromImage>("TileAnimFramesCount"),
    hxProp::Field<&hxBitmapWidget::frameIndex>("TileAnimFrameIndex").Fixed5(),
    hxProp::Field<&hxBitmapWidget::framesListText, &hxBitmapWidget::ParseFrameList>("TileAnimFramesList"),
    hxProp::Field<&hxBitmapWidget::hoverAnimation, &hxBitmapWidget::ReleaseHoverAnimation>("HoverAnimation"),
    hxProp::Field<&hxBitmapWidget::hoverStart>("HoverAnimationStartFrame"),
    hxProp::Field<&hxBitmapWidget::hoverEnd>("HoverAnimationEndFrame"),
    hxProp::Field<&hxBitmapWidget::generateTileFrames>("GenerateTileFrames"),
    hxProp::Field<&hxBitmapWidget::langDependent>("LangDependent"),
    hxProp::Layer,
    hxProp::Field<&hxBitmapWidget::onDrag>("OnMouseDragCallback"),
    hxProp::Field<&hxBitmapWidget::onMove>("OnMouseMoveCallback"),
    hxProp::Field<&hxBitmapWidget::onUp>("OnMouseUpCallback"),
    hxProp::Field<&hxBitmapWidget::offsetY>("OffsetTop").Quiet(),
    hxProp::Field<&hxBitmapWidget::offsetX>("OffsetLeft").Quiet(),
    hxProp::Field<&hxBitmapWidget::pointerX>("PointerX").Quiet(),
    hxProp::Field<&hxBitmapWidget::pointerY>("PointerY").Quiet(),
    hxProp::Field<&hxBitmapWidget::animScale>("AnimScale").Quiet(),
    hxProp::Field<&hxBitmapWidget::animColor>("AnimColor"),
    hxProp::Field<&hxBitmapWidget::noClipping>("NoClipping"),
    hxProp::Field<&hxBitmapWidget::distortion>("Distortion1x").At(0).Published(hxPropString),
    hxProp::Field<&hxBitmapWidget::distortion>("Distortion1y").At(1).Published(hxPropString),
    hxProp::Field<&hxBitmapWidget::distortion>("Distortion2x").At(2).Published(hxPropString),
    hxProp::Field<&hxBitmapWidget::distortion>("Distortion2y").At(3).Published(hxPropString),
    hxProp::Field<&hxBitmapWidget::distortion>("Distortion3x").At(4).Published(hxPropString),
    hxProp::Field<&hxBitmapWidget::distortion>("Distortion3y").At(5).Published(hxPropString),
    hxProp::Field<&hxBitmapWidget::distortion>("Distortion4x").At(6).Published(hxPropString),
    hxProp::Field<&hxBitmapWidget::distortion>("Distortion4y").At(7).Published(hxPropString),
    hxProp::Field<&hxBitmapWidget::chromaKey>("ChromaKeyColor"),
    hxProp::Field<&hxBitmapWidget::chromaThreshold>("ChromaKeyThreshold"),
    hxProp::Field<&hxBitmapWidget::chromaAlphaAdjust>("ChromaKeyAlphaAdjust"),
    hxProp::Field<&hxBitmapWidget::rotateX>("RotateX").Quiet(),
    hxProp::Field<&hxBitmapWidget::rotateY>("RotateY").Quiet(),
    {},
};

hxBitmapWidget::hxBitmapWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info) {
    SetBoundsXYWH(0, 0, 100, 100);
    priority = 1;
    // Opaque white is the neutral tint: PaintContent multiplies it with animColor, and a product
    // that is still opaque white needs no colorizing.
    color = hxColor{255, 255, 255, 255};
}

// ---- properties ----

void hxBitmapWidget::ReleaseHoverAnimation(int setFlags) {
    hxAnimationLink* animations = Animations();
    if ((setFlags & hxSetDependents) && animations)
        animations->ReleaseByPath(hoverAnimation.c_str());
}

void hxBitmapWidget::ParseFrameList() {
    frameList.clear();
    // An emptied list means no list, not a list of frame 0.
    if (framesListText.find_first_of("0123456789") == std::string::npos)
        return;
    // Reads numbers one by one, with range telling whether a minus came before the current one.
    // "1,3-5,2" gives 1, 3, 4, 5, 2; "5-3" counts down as 5, 4, 3; "3,-5" is the same as "3-5".
    const char* p = framesListText.c_str();
    bool range = false;
    // A minus sign where a number starts separates a range: frames are never negative.
    while (*p == '-') {
        range = true;
        ++p;
    }
    for (;;) {
        int number = std::atoi(p);
        if (range && !frameList.empty()) {
            // The range's start is already in the list as an ordinary number, so it is taken off
            // and pushed again by the loop, or it would appear twice.
            int e = frameList.back();
            frameList.pop_back();
            int step = number >= e ? 1 : -1;
            // The cap keeps a mistyped range from filling memory: "0-100000" adds only 0 to 199.
            for (int i = 0; i < kMaxRangeValues; ++i) {
                frameList.push_back(e);
                if (e == number)
                    break;
                e += step;
            }
        } else {
            frameList.push_back(number);
        }
        // Whatever follows the digits is skipped up to the next separator, so "7x,8" reads as 7,
        // 8.
        while (*p && *p != ',' && *p != '-')
            ++p;
        if (!*p)
            break;
        range = *p == '-';
        ++p;
        while (*p == '-') {
            range = true;
            ++p;
        }
    }
}

std::string hxBitmapWidget::PictureName(const std::string& text, bool langDependent, unsigned language) {
    // Language 0 uses the plain name. In language 2 "logo" becomes "logo_L2"; the suffix goes
    // after the whole text.
    if (!langDependent || language == 0)
        return text;
    return text + "_L" + std::to_string(language);
}

std::string hxBitmapWidget::ImageName(const std::string& text) const {
    return PictureName(text, langDependent, Zestra::GetTextLanguage());
}

std::shared_ptr<Zestra::MemoryImage> hxBitmapWidget::FetchImage(bool hoverPicture) const {
    if (!g_pHxResourceCache)
        return nullptr;
    int frame = int(frameIndex);
    // The hover picture is fetched without the chroma key, whatever the key properties say.
    if (hoverPicture)
        return g_pHxResourceCache->GetImage(ImageName(hoverImage), frame, nullptr);
    hxChromaKey key;
    // The key colour's alpha doubles as the switch: 0 means no keying, and a null key is passed
    // on.
    bool keyed = chromaKey.a != 0;
    if (keyed) {
        key.keyRed = uint8_t(chromaKey.r);
        key.keyGreen = uint8_t(chromaKey.g);
        key.keyBlue = uint8_t(chromaKey.b);
        key.keyAlpha = uint8_t(chromaKey.a);
        key.threshold = chromaThreshold;
        key.alphaAdjust = chromaAlphaAdjust;
    }
    return g_pHxResourceCache->GetImage(ImageName(image), frame, keyed ? &key : nullptr);
}

void hxBitmapWidget::UpdateSizeFromImage(int setFlags) {
    if (!g_pHxResourceCache)
        return;
    // Only the size is needed: the picture is decoded when it is first drawn.
    int iw = 0, ih = 0;
    // The widget keeps its present size when the image's size cannot be had, or when the write
    // does not carry hxSetDependents.
    if (!g_pHxResourceCache->GetImageSize(ImageName(image), int(frameIndex), iw, ih) || !(setFlags & hxSetDependents))
        return;
    int w, h;
    // A 400 by 50 image with framesCount 4 makes the widget 100 by 50; with -4 it becomes 50 by
    // 100, because each frame is drawn after a quarter turn.
    if (framesCount >= 1) {
        w = iw / framesCount;
        h = ih;
    } else if (framesCount <= -2) {
        // Turned frames: the strip's frames stand on their side.
        w = ih;
        h = iw / -framesCount;
    } else {
        // 0 and -1 draw unturned, as one frame.
        w = iw;
        h = ih;
    }
    // Read before the setters run, because the two notices report the old value next to the new
    // one.
    int oldWidth = width, oldHeight = height;
    SetWidth(w);
    SetHeight(h);
    PostIntPropertyChange(FindPropertyIndex("Width"), *this, w, oldWidth, setFlags);
    PostIntPropertyChange(FindPropertyIndex("Height"), *this, h, oldHeight, setFlags);
}

void hxBitmapWidget::Refresh() {
    // A still picture waits for its first paint to be decoded.
    if (!g_pHxResourceCache || !hxResourceCache::IsVideoName(ImageName(image)))
        return;
    // A video image reaches the requested frame only after its seeks complete.
    for (int i = 0; i < 64; ++i) {
        // The cache's counter moves when a fetch stops short of its frame, so an unchanged count
        // means that the frame is there. The limit of 64 tries ends the loop for a video that does
        // not arrive.
        int before = g_pHxResourceCache->shortSeekCount;
        FetchImage(false);
        if (g_pHxResourceCache->shortSeekCount == before)
            break;
    }
}

// ---- geometry ----

bool hxBitmapWidget::Distorted() const {
    for (float d : distortion)
        if (d != 0.0f)
            return true;
    return false;
}

void hxBitmapWidget::DistortionCorners(float out[4][2]) const {
    // The displacements are fractions of the widget's size, measured inwards from each corner: top
    // left, top right, bottom right, bottom left. With a width of 200, a Distortion2x of 0.1 puts
    // the second corner at x = 180.
    float W = float(width), H = float(height);
    const float* d = distortion;
    float corners[4][2] = {{d[0] * W, d[1] * H},
                           {W - d[2] * W, d[3] * H},
                           {W - d[4] * W, H - d[5] * H},
                           {d[6] * W, H - d[7] * H}};
    float sx = 0, sy = 0, screenScale = 1;
    // The qualified call takes hxWidgetCore's own version even where a class overrides it. Only
    // the scale is used; the corners stay in the widget's coordinates.
    const_cast<hxBitmapWidget*>(this)->hxWidgetCore::GetScreenTransform(&sx, &sy, &screenScale);
    float f = rotate * -kDegToRad;
    float k = animScale * screenScale * scale;
    float c = k * std::cos(f), s = k * std::sin(f);
    float cx = W * 0.5f, cy = H * 0.5f;
    // Scales and turns each corner about the middle of the box, so the middle itself stays put.
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0], y = corners[i][1];
        out[i][0] = cx + (x - cx) * c - (y - cy) * s;
        out[i][1] = cy + (y - cy) * c + (x - cx) * s;
    }
}

void hxBitmapWidget::FrameTransform(int iw, int ih, Zestra::Transform2D& out) const {
    float sx0 = 0, sy0 = 0, screenScale = 1;
    const_cast<hxBitmapWidget*>(this)->hxWidgetCore::GetScreenTransform(&sx0, &sy0, &screenScale);
    float A = animScale * screenScale;
    int n = std::max(std::abs(framesCount), 1);
    float W = float(width), H = float(height);
    float sx, sy;
    // Fits a single frame, not the whole strip, to the box: a 400 by 50 strip of 4 frames in a 200
    // by 50 widget gets 200 / 100 = 2 across and 1 down. The lower limit of 1 keeps the divisor
    // from being 0 when there are more frames than pixels.
    if (framesCount >= 2) {
        sx = W / float(std::max(iw / n, 1));
        sy = H / float(std::max(ih, 1));
    } else if (framesCount >= -1) {
        sx = W / float(std::max(iw, 1));
        sy = H / float(std::max(ih, 1));
    } else {
        sx = W / float(std::max(ih, 1));
        sy = H / float(std::max(iw / n, 1));
    }
    // The extra half turn makes u and g lead from the turn centre back to the picture's middle.
    // Without rotation they cancel rotateX and rotateY, and the picture stays centred. With
    // rotateX 10, rotateY 0 and a rotation of 90 degrees, the middle lands 10 to the right of the
    // widget's middle and 10 below it.
    float r = rotate * kDegToRad + kPi;
    float u = rotateX * std::cos(r) + rotateY * std::sin(r);
    float g = rotateX * std::sin(r) - rotateY * std::cos(r);
    out = Zestra::Transform2D();
    // The move comes last because its distances are in widget units and must be neither scaled nor
    // turned.
    out.Scale(scale * sx * A, scale * sy * A);
    // The frames of a negative count lie on their side in the strip; the extra quarter turn stands
    // them up.
    out.RotateDeg(framesCount < -1 ? rotate - 90.0f : rotate);
    out.Translate(W * 0.5f + rotateX + u, H * 0.5f + rotateY - g);
}

std::vector<hxBitmapWidget::FrameDraw> hxBitmapWidget::FrameDraws(int alpha) const {
    int n = std::max(std::abs(framesCount), 1);
    int i = std::max(int(frameIndex), 0);
    float t = frameIndex - float(int(frameIndex));
    int current, next;
    // The index wraps around the list, or around the strip when there is no list. List entries are
    // clamped to the strip, so an entry of 9 with 4 frames shows frame 3 and the source rectangle
    // stays inside the picture.
    if (!frameList.empty()) {
        int size = int(frameList.size());
        current = std::clamp(frameList[size_t(i % size)], 0, n - 1);
        next = std::clamp(frameList[size_t((i + 1) % size)], 0, n - 1);
    } else {
        current = i % n;
        next = (i + 1) % n;
    }
    int m = generateTileFrames;
    float w = Weight(m, t);
    // The odd modes fade the current frame out while the next one comes in; the other non-zero
    // modes lay the next frame over a current one at full alpha. With 4 frames, frameIndex 3.25
    // and alpha 255, mode 1 draws frame 3 at 191 and frame 0 at 63; mode 2 draws frame 3 at 255
    // and frame 0 at 63.
    bool crossFade = m == 1 || m == 3 || m == 5 || m == 7;
    std::vector<FrameDraw> draws;
    draws.push_back({current, crossFade ? int((1.0f - w) * float(alpha)) : alpha});
    if (m != 0)
        draws.push_back({next, int(float(alpha) * w)});
    return draws;
}

// ---- drawing ----

void hxBitmapWidget::PaintContent(Zestra::Graphics* graphics) {
    if (!graphics)
        return;
    hxColor c{color.r * animColor.r / 255, color.g * animColor.g / 255, color.b * animColor.b / 255,
              color.a * animColor.a / 255};
    // -1 stands for no listed frame; the editor's label below is drawn only for 0 or more.
    listedFrame = -1;
    if (c.a == 0)
        return;
    float sx0 = 0, sy0 = 0, screenScale = 1;
    hxWidgetCore::GetScreenTransform(&sx0, &sy0, &screenScale);
    float A = animScale * screenScale;
    graphics->SetColor(Zestra::Color(c.r, c.g, c.b, c.a));
    // Blending needs colorizing even under a white tint, because each frame's share is carried by
    // the alpha of the draw colour.
    bool colorize = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255 || generateTileFrames != 0;
    graphics->SetColorizeImages(colorize);
    if (noClipping)
        graphics->SetClipRect(Zestra::IntRect(-10000, -10000, 20000, 20000));
    PaintClipped(graphics);

    std::shared_ptr<Zestra::MemoryImage> picture;
    const int seeks = g_pHxResourceCache ? g_pHxResourceCache->shortSeekCount : 0;
    // A hover image that cannot be fetched does not fall back to the normal picture: the widget is
    // then painted as the plain rectangle below.
    if (hovered && !hoverImage.empty())
        picture = FetchImage(true);
    else
        picture = FetchImage(false);
    // A video short of its frame goes on seeking at the next paint.
    if (g_pHxResourceCache && g_pHxResourceCache->shortSeekCount != seeks)
        NotePictureChange();
    graphics->SetDrawMode(additive ? Zestra::DRAWMODE_ADDITIVE : Zestra::DRAWMODE_NORMAL);
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        // Without a picture the widget is a coloured rectangle.
        graphics->FillRect(0, 0, width, height);
        graphics->SetDrawMode(Zestra::DRAWMODE_NORMAL);
        return;
    }
    int iw = picture->width, ih = picture->height;
    bool distorted = Distorted();
    float corners[4][2];
    if (distorted)
        DistortionCorners(corners);

    // The plain case: one unturned, unscaled frame, with the whole picture as its source. A 100 by
    // 50 picture in a 200 by 50 box is scaled by 2 and 1. No second frame is blended here,
    // whatever generateTileFrames holds.
    if (scale == 1.0f && A == 1.0f && rotate == 0.0f && framesCount >= -1 && framesCount <= 1) {
        Zestra::Transform2D transform;
        transform.Scale(float(width) / float(iw), float(height) / float(ih));
        transform.Translate(float(width) * 0.5f, float(height) * 0.5f);
        if (distorted)
            DrawQuad(graphics, picture.get(), corners, 0, iw, colorize);
        else
            graphics->DrawImageTransformed(picture.get(), transform, Zestra::IntRect(0, 0, iw, ih));
    } else {
        int n = std::max(std::abs(framesCount), 1);
        Zestra::Transform2D transform;
        FrameTransform(iw, ih, transform);
        if (!frameList.empty())
            listedFrame = FrameDraws(c.a).front().frame;
        for (const FrameDraw& draw : FrameDraws(c.a)) {
            graphics->SetColor(Zestra::Color(c.r, c.g, c.b, draw.alpha));
            // Multiplying before dividing spreads the remainder over the strip: 101 pixels in 3
            // frames start at 0, 33 and 67, each 33 wide.
            int sx = iw * draw.frame / n, sw = iw / n;
            if (distorted)
                DrawQuad(graphics, picture.get(), corners, sx, sw, colorize);
            else
                graphics->DrawImageTransformed(picture.get(), transform, Zestra::IntRect(sx, 0, sw, ih));
        }
    }
    // Puts the mode back so that additive blending does not carry over into the marks below or
    // later drawing.
    graphics->SetDrawMode(Zestra::DRAWMODE_NORMAL);

    if (!EditorActive())
        return;
    if (listedFrame >= 0 && g_pHxResourceCache) {
        if (Zestra::ImageFont* font = g_pHxResourceCache->GetFont("fonts\\console.txt")) {
            graphics->SetFont(font);
            graphics->SetColor(Zestra::Color(255, 255, 255, 255));
            DrawText(*graphics, std::to_string(listedFrame), 3, 12, 100, -1, true, 0, -1);
        }
    }
    auto cross = [&](float x, float y, const Zestra::Color& mark) {
        graphics->SetColor(mark);
        graphics->DrawLine(int(x - 5), int(y + 5), int(x + 5), int(y - 5));
        graphics->DrawLine(int(x - 5), int(y - 5), int(x + 5), int(y + 5));
    };
    if (pointerX > 0 || pointerY > 0)
        cross(pointerX, pointerY, Zestra::Color(0, 255, 0, 255));
    // Turn centres within 0.2 of the middle on both axes count as unset and get no mark.
    if (std::fabs(rotateX) > 0.2f || std::fabs(rotateY) > 0.2f)
        cross(float(width / 2) + rotateX, float(height / 2) + rotateY, Zestra::Color(255, 255, 0, 255));
    if (distorted && editorSelected) {
        graphics->SetColor(Zestra::Color(0, 255, 0, 255));
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            graphics->DrawLine(int(corners[i][0]), int(corners[i][1]), int(corners[j][0]), int(corners[j][1]));
        }
    }
}

void hxBitmapWidget::DrawQuad(Zestra::Graphics* graphics, Zestra::MemoryImage* picture, const float q[4][2], int sx,
                              int sw, bool colorize) {
    auto length = [&](int a, int b) { return std::hypot(q[b][0] - q[a][0], q[b][1] - q[a][1]); };
    // The quad is cut into cells because two large triangles would bend the picture visibly along
    // their shared diagonal. The longer of two opposite edges sets the count, about one cell per
    // 64 units: an edge of 200 gives 1 + 3 = 4 columns, and from 3136 on it stays at 50.
    int columns = std::min(1 + int(std::max(length(0, 1), length(3, 2)) / 64.0f), kMaxGridCells);
    int rows = std::min(1 + int(std::max(length(0, 3), length(1, 2)) / 64.0f), kMaxGridCells);
    float iw = float(picture->width), ih = float(picture->height);
    float W = float(width), H = float(height);
    // The draw colour already holds the current frame's alpha, set by PaintContent before the
    // call, so a blended frame keeps its share here.
    Zestra::Color tint = colorize ? graphics->color : Zestra::Color(255, 255, 255, 255);
    uint32_t packed = uint32_t(tint.a) << 24 | uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | uint32_t(tint.b);
    // A grid point: the bilinear blend of the corners, clamped into the widget.
    auto point = [&](int i, int j, bool& clamped) {
        float a = float(i) / float(columns), b = float(j) / float(rows);
        float x = (1 - a) * (1 - b) * q[0][0] + a * (1 - b) * q[1][0] + a * b * q[2][0] + (1 - a) * b * q[3][0];
        float y = (1 - a) * (1 - b) * q[0][1] + a * (1 - b) * q[1][1] + a * b * q[2][1] + (1 - a) * b * q[3][1];
        float cxv = std::clamp(x, 0.0f, W), cyv = std::clamp(y, 0.0f, H);
        clamped = cxv != x || cyv != y;
        // Texture coordinates are fractions of the whole picture: for frame 1 of 4 in a 400-pixel
        // strip, sx and sw are both 100, and the horizontal one runs from 0.25 to 0.5. The
        // vertical one covers the full height.
        return Zestra::TriVertex{cxv, cyv, (float(sx) + a * float(sw)) / iw, b, packed};
    };
    (void)ih;
    std::vector<Zestra::TriVertex> batch;
    batch.reserve(size_t(kTrianglesPerBatch) * 3);
    auto flush = [&] {
        if (batch.empty())
            return;
        // This draws straight on the target image, so the clip, the mode and the translation held
        // by graphics have to be handed over here.
        graphics->image->DrawTexturedTriangles(picture, batch.data(), int(batch.size() / 3), graphics->clip, tint,
                                               graphics->drawMode, graphics->translateX, graphics->translateY, true);
        batch.clear();
    };
    auto triangle = [&](const Zestra::TriVertex* v[3], const bool clamped[3]) {
        // A triangle is dropped when the clamp moved all three of its points. With at least one
        // point unmoved it is drawn, its other points pulled to the widget's edge. A point exactly
        // on the edge does not count as clamped, so an undisplaced corner keeps its cell.
        if (clamped[0] && clamped[1] && clamped[2])
            return;
        for (int k = 0; k < 3; ++k)
            batch.push_back(*v[k]);
        if (int(batch.size()) >= kTrianglesPerBatch * 3)
            flush();
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            bool c[4];
            Zestra::TriVertex v00 = point(i, j, c[0]), v10 = point(i + 1, j, c[1]), v11 = point(i + 1, j + 1, c[2]),
                              v01 = point(i, j + 1, c[3]);
            const Zestra::TriVertex* first[3] = {&v00, &v10, &v11};
            const bool firstClamped[3] = {c[0], c[1], c[2]};
            triangle(first, firstClamped);
            const Zestra::TriVertex* second[3] = {&v00, &v11, &v01};
            const bool secondClamped[3] = {c[0], c[2], c[3]};
            triangle(second, secondClamped);
        }
    }
    // Sends the last, partly filled batch, which the size test in triangle does not catch.
    flush();
}

// ---- hits ----

bool hxBitmapWidget::IsOpaqueAt(int x, int y) const {
    // Without a cache, a mask name or a mask that loads, the whole widget takes hits.
    if (!g_pHxResourceCache || maskImage.empty())
        return true;
    std::shared_ptr<Zestra::HitMask> mask = g_pHxResourceCache->GetHitMask(maskImage);
    if (!mask)
        return true;
    int mw = mask->width, mh = mask->height;
    if (x < 0 || x >= mw || y < 0 || y >= mh)
        return false;
    if (Distorted()) {
        float q[4][2];
        DistortionCorners(q);
        // point = P0 + v (P1 - P0) + u (P3 - P0) + u v (P2 - P1 - P3 + P0), solved for u, v.
        float px = float(x) - q[0][0], py = float(y) - q[0][1];
        float bx = q[1][0] - q[0][0], by = q[1][1] - q[0][1];
        float cx = q[3][0] - q[0][0], cy = q[3][1] - q[0][1];
        float dx = q[2][0] - q[1][0] - q[3][0] + q[0][0], dy = q[2][1] - q[1][1] - q[3][1] + q[0][1];
        // v = (p - u c) / (b + u d) in both coordinates gives a quadratic in u.
        float qa = cx * dy - cy * dx;
        float qb = cx * by - cy * bx + py * dx - px * dy;
        float qc = py * bx - px * by;
        float r1 = 0, r2 = 0;
        if (std::fabs(2 * qa) <= 1e-6f) {
            // Opposite edges parallel: the equation is linear.
            if (std::fabs(qb) <= 1e-6f)
                return false;
            // For corners (0,0), (100,0), (100,50), (0,50) and the point (25,10), the d terms are
            // 0, qb is -5000 and qc is 1000, so u is 0.2, and v comes out below as 25 / 100 =
            // 0.25.
            r1 = r2 = -qc / qb;
        } else if (!SolveQuadratic(qa, qb, qc, &r1, &r2)) {
            return false;
        }
        float u;
        if (r1 >= 0 && r1 <= 1)
            u = r1;
        else if (r2 >= 0 && r2 <= 1)
            u = r2;
        else
            return false;
        float denX = bx + u * dx, denY = by + u * dy;
        float v;
        // Either coordinate would give v; dividing by the larger one avoids a denominator near 0,
        // as when the line across the quad runs straight up and denX vanishes.
        if (std::fabs(denX) >= std::fabs(denY)) {
            if (std::fabs(denX) <= 1e-6f)
                return false;
            v = (px - u * cx) / denX;
        } else {
            if (std::fabs(denY) <= 1e-6f)
                return false;
            v = (py - u * cy) / denY;
        }
        if (v < 0 || v > 1)
            return false;
        // v runs from the first corner to the second and picks the mask's column; u runs from the
        // first to the fourth and picks the row. Adding 0.5 rounds to the nearest pixel.
        return mask->TestPoint(int(float(mw) * v + 0.5f), int(float(mh) * u + 0.5f));
    }
    // Back through the drawing: the pivot, the turn and both scales.
    float sx0 = 0, sy0 = 0, screenScale = 1;
    const_cast<hxBitmapWidget*>(this)->hxWidgetCore::GetScreenTransform(&sx0, &sy0, &screenScale);
    float k = scale * animScale * screenScale;
    float r = rotate * kDegToRad;
    float rr = r + kPi;
    float u = rotateX * std::cos(rr) + rotateY * std::sin(rr);
    float g = rotateX * std::sin(rr) - rotateY * std::cos(rr);
    float mw2 = float(mw / 2), mh2 = float(mh / 2);
    float ddx = float(x) - (mw2 + rotateX + u), ddy = float(y) - (mh2 + rotateY - g);
    // At scale 0 nothing of the picture is left to hit, and the divisions below need a non-zero k.
    if (k == 0.0f)
        return false;
    float px = (ddx * std::cos(r) + ddy * std::sin(r)) / k + mw2;
    float py = (ddy * std::cos(r) - ddx * std::sin(r)) / k + mh2;
    int ix = int(std::floor(px + 0.5f)), iy = int(std::floor(py + 0.5f));
    if (ix < 0 || ix >= mw || iy < 0 || iy >= mh)
        return false;
    return mask->TestPoint(ix, iy);
}

// ---- callbacks ----

void hxBitmapWidget::RunNamed(const std::string& name, int x, int y, int button, int clicks) {
    if (name.empty())
        return;
    // The arguments live on the stack for this one call, so a callback must copy what it wants to
    // keep.
    hxCallbackArgs args{this, x, y, button, clicks};
    hxRegisterCallback::Run(name, &args);
}

void hxBitmapWidget::RunClickCallback(int x, int y, int button, int clicks) {
    // Only button 0 counts as a click here; RunMouseUpCallback passes its button on whatever it
    // is.
    if (button != 0 || onClick.empty())
        return;
    Zestra::DebugPrintf("hxRegisterCallback::Run( %s )\n", onClick.c_str());
    RunNamed(onClick, x, y, button, clicks);
}

void hxBitmapWidget::RunMouseEnterCallback() {
    // The callback runs first, so the hover animation and its frames are read as the callback
    // leaves them.
    RunNamed(onEnter, 0, 0, 0, 0);
    if (hxAnimationLink* animations = Animations(); animations && !hoverAnimation.empty())
        animations->PlayLoop(hoverAnimation.c_str(), hoverStart, hoverEnd);
}

void hxBitmapWidget::RunMouseLeaveCallback() {
    RunNamed(onLeave, 0, 0, 0, 0);
    // Stops at the frame where the loop began, so the widget does not stay in some mid-loop state
    // after the mouse has left.
    if (hxAnimationLink* animations = Animations(); animations && !hoverAnimation.empty())
        animations->StopAtFrame(hoverAnimation.c_str(), hoverStart);
}

void hxBitmapWidget::RunMouseDragCallback(int x, int y) { RunNamed(onDrag, x, y, 0, 0); }
void hxBitmapWidget::RunMouseMoveCallback(int x, int y) { RunNamed(onMove, x, y, 0, 0); }
void hxBitmapWidget::RunMouseUpCallback(int x, int y, int button, int clicks) { RunNamed(onUp, x, y, button, clicks); }

// ---- the editor's corner moves ----

int hxBitmapWidget::HandleEvent(hxEvent* event, int deliveryFlags, const char* target) {
    if (event && event->code == hxEvMoveDistortion) {
        const auto* point = static_cast<const hxMoveEvent*>(event);
        // In this event dx and dy hold a position, not a step; taking off the widget's x and y
        // makes it relative to the widget, as MoveCorner expects. The event still goes on to the
        // base class.
        MoveCorner(point->dx - int(x), point->dy - int(y));
    }
    return hxWidgetEx::HandleEvent(event, deliveryFlags, target);
}

void hxBitmapWidget::MoveCorner(int px, int py) {
    float q[4][2];
    DistortionCorners(q);
    int nearest = 0;
    float best = 1e10f;
    for (int i = 0; i < 4; ++i) {
        float dx = q[i][0] - float(px), dy = q[i][1] - float(py);
        float d = dx * dx + dy * dy;
        if (i == 0)
            d = std::min(d, 1e10f);
        if (d < best || i == 0) {
            best = d;
            nearest = i;
        }
    }
    // Distances are compared squared: a point 30 units or more from the nearest corner moves
    // nothing.
    if (best >= 900.0f)
        return;
    float W = float(std::max(width, 1)), H = float(std::max(height, 1));
    float fx = float(px), fy = float(py);
    // Each corner is measured inwards from its own two edges, the reverse of the table in
    // DistortionCorners. In a 200 by 100 widget the point (180, 20) is nearest to the second
    // corner, at a squared distance of 800, and gives 20 / 200 = 0.1 and 20 / 100 = 0.2.
    float values[4][2] = {{fx / W, fy / H}, {(W - fx) / W, fy / H}, {(W - fx) / W, (H - fy) / H}, {fx / W, (H - fy) / H}};
    static const char* const kNames[4][2] = {{"Distortion1x", "Distortion1y"},
                                             {"Distortion2x", "Distortion2y"},
                                             {"Distortion3x", "Distortion3y"},
                                             {"Distortion4x", "Distortion4y"}};
    // The limits 0 and 1 keep the stored displacement between the corner's own edge and the
    // opposite one, so a drag past the box stops at its edge.
    SetFloatByName(kNames[nearest][0], std::clamp(values[nearest][0], 0.0f, 1.0f), 0);
    SetFloatByName(kNames[nearest][1], std::clamp(values[nearest][1], 0.0f, 1.0f), 0);
}
