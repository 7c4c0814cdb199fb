#pragma once
// The drawing context: a target image, a drawing state (translation, scale, clip,
// colour, font, draw mode, switches) and a stack of saved states. Calls in the caller's
// coordinates become clipped calls of the image's drawing operations in image
// coordinates. Contexts are cheap, made on the stack around one drawing pass, and own
// nothing but their saved states.
#include "framework/graphics/Color.h"

#include <string>
#include <vector>

namespace Zestra {

class Font;
class Image;
class Matrix3x3;
class Transform2D;

// A 0 x 0 image whose drawing operations do nothing: the target of a context made
// without one.
extern Image gEmptyImage;

struct GraphicsState {
    Image* image = nullptr; // not owned
    float translateX = 0, translateY = 0;
    // Only DrawImage and DrawImageRegion honour the scale.
    float scaleX = 1, scaleY = 1;
    float scaleOriginX = 0, scaleOriginY = 0;
    IntRect clip; // in image coordinates
    // What no clip reaches beyond, also one set whole: the part of the image a pass paints.
    IntRect bound = IntRect::Everything();
    Color color{0, 0, 0, 255};
    Font* font = nullptr; // not owned
    int drawMode = 0;
    bool colorizeImages = false; // image draws are tinted with the colour
    bool fastStretch = false;
    bool colorCodes = true; // "^" codes in text
    bool linearBlend = false;
    bool is3D = false; // the target is the screen of a display drawing through Direct3D

    void CopyFrom(const GraphicsState& other) { *this = other; }
};

class Graphics : public GraphicsState {
public:
    // A null image draws into gEmptyImage.
    explicit Graphics(Image* image = nullptr);
    // The same state; an empty stack of saved states.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // A heap copy the caller owns.
    Graphics* CreateCopy() const;
    void PushState();
    // Restores every field, the image included; nothing on an empty stack.
    void PopState();

    void Translate(float x, float y) {
        translateX += x;
        translateY += y;
    }
    // Replaces the clip (no intersection).
    void SetClipRect(const IntRect& rect) { clip = rect.IntersectWith(bound); }
    // The clip narrowed to the translated rectangle.
    void IntersectClip(int x, int y, int w, int h);
    // IntersectClip with that rectangle would leave no pixel to draw.
    bool ClipMisses(int x, int y, int w, int h) const;
    void SetColor(const Color& c) { color = c; }
    void SetFont(Font* f) { font = f; }
    void SetDrawMode(int mode) { drawMode = mode; }
    void SetColorizeImages(bool on) { colorizeImages = on; }
    void SetFastStretch(bool on) { fastStretch = on; }
    void SetLinearBlend(bool on) { linearBlend = on; }

    void FillRect(int x, int y, int w, int h);
    // An outline covering w + 1 by h + 1 pixels.
    void DrawRect(int x, int y, int w, int h);
    void DrawLine(int x1, int y1, int x2, int y2);
    // Cuts the line to the clip in place; false when nothing is left.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;

    void DrawImage(Image* image, int x, int y);
    void DrawImageRegion(Image* image, int x, int y, const IntRect& sourceRect);
    // The leftmost destination column shows the rightmost source column; no scale.
    void DrawImageMirrored(Image* image, int x, int y, const IntRect& sourceRect);
    void DrawImageStretched(Image* image, int x, int y, int w, int h);
    void DrawImageRegionStretched(const IntRect& destRect, Image* image, const IntRect& sourceRect);
    void DrawImageRegionStretchedMirror(const IntRect& destRect, const IntRect& sourceRect, Image* image,
                                        bool mirror);
    void DrawImageAtFloat(Image* image, float x, float y, const IntRect& sourceRect);
    // Angle in radians about (x + centreX, y + centreY); the whole image when sourceRect is null.
    void DrawImageRotated(Image* image, float x, float y, double angle, float centreX, float centreY,
                          const IntRect* sourceRect = nullptr);
    // The source rectangle centred on the translation, through the matrix.
    void DrawImageMatrix(Image* image, const Matrix3x3& matrix, const IntRect& sourceRect);
    // The source rectangle centred on the transform's origin, by the cheapest draw that
    // can show the transform.
    void DrawImageTransformed(Image* image, const Transform2D& transform, const IntRect& sourceRect);
    // The source cut in thirds: corners drawn, edges and centre tiled into the destination.
    void DrawNineSlice(Image* image, const IntRect& destRect);
    void DrawNineSliceRegion(Image* image, const IntRect& destRect, const IntRect& sourceRect);

    // y is the baseline; nothing without a font.
    void DrawString(const std::string& text, int x, int y);
    // Draws (or with draw false only measures) text with "^RRGGBB^" colour codes, "^oldclr^"
    // and "^^"; justification 0 centres in width, 1 ends 6 pixels inside it. oldColor is
    // packed ARGB, -1 for the current colour. Returns the width. Leaves the colour as the
    // last code set it.
    int DrawColorCodedString(const std::string& text, int x, int y, int width = 0, int justification = -1,
                             bool draw = true, int start = 0, int length = -1, int oldColor = -1);
    // Word-wrapped text in the rectangle; lineSpacing -1 is the font's. Returns the height used.
    int DrawWordWrapped(const std::string& text, const IntRect& rect, int lineSpacing = -1, int justification = -1);
    int DrawWordWrapped(const IntRect& rect, const std::string& text, int lineSpacing = -1, int justification = -1) {
        return DrawWordWrapped(text, rect, lineSpacing, justification);
    }
    int GetWordWrappedHeight(const std::string& text, int width, int lineSpacing = -1) const;
    int GetWordWrappedHeight(int width, const std::string& text, int lineSpacing = -1) const {
        return GetWordWrappedHeight(text, width, lineSpacing);
    }

private:
    int TX(int x) const { return int(float(x) + translateX); }
    int TY(int y) const { return int(float(y) + translateY); }
    const Color& Tint() const { return colorizeImages ? color : Color::White; }

    std::vector<GraphicsState> saved_;
};

} // namespace Zestra
