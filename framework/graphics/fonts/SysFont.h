#pragma once
// A font of the system's installed faces, for the framework's dialogs, overlays and
// resource descriptions. Text drawn into a memory image is rendered on white and on
// black and per-pixel alpha derived from the two.
#include "framework/graphics/fonts/Font.h"

#include <memory>
#include <string>

namespace platform {
class FontFace;
}

namespace Zestra {

class DisplayInfo;

// a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

class DDImage;

class SysFont : public Font {
public:
    SysFont();
    // Sized for the screen's resolution, not bold, italic or underlined. app: the owner of
    // the images the text is drawn through; null: the owner of the image drawn into.
    SysFont(DisplayInfo* app, const std::string& face, int pointSize, int charset);
    SysFont(const SysFont& other);
    SysFont& operator=(const SysFont&) = delete;
    ~SysFont() override;

    // Pixel height = MulDiv(pointSize, pixels per inch, 72): the screen's with
    // useScreenResolution, else 96.
    void Init(DisplayInfo* app, const std::string& face, int pointSize, int charset, bool bold, bool italic,
              bool underline, bool useScreenResolution);

    int StringWidth(const std::string& text) const override;
    void DrawString(Graphics* graphics, int x, int y, const std::string& text, const Color& color,
                    const IntRect& clip) override;
    Font* Duplicate() const override;

    // The character height asked of the face.
    int GetPixelHeight() const { return pixelHeight; }

    // A black copy one pixel right and down, drawn first.
    bool shadow = false;
    // Everything written a second time one pixel further right.
    bool simulatedBold = false;

private:
    void CreateFace();
    // Text rendered on white and on black into a w x h image with per-pixel alpha, drawn
    // through the graphics with its top-left corner at (x, top).
    void DrawThroughMemory(Graphics* graphics, int x, int top, const std::string& text, const Color& color, int w,
                           int h);
    // Text written straight onto a surface image.
    void DrawOnSurface(DDImage* image, Graphics* graphics, int x, int y, const std::string& text, const Color& color);

    DisplayInfo* app = nullptr;
    std::string faceName;
    int pixelHeight = 0;
    int charset = 0;
    bool bold = false, italic = false, underline = false;
    std::unique_ptr<platform::FontFace> face;
};

} // namespace Zestra
