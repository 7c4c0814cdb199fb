#pragma once
// Stand-in pictures: a box in the colour of its role with a darker border and its caption
// written on it (wrapped, and smaller where it would not fit), or for a particle a ring,
// for a light a rim, for a gauge a bar filled frame by frame; as many side by side as the
// picture has tile frames. A box may be round or a ring, carry a shape on each frame, a
// pointer, words round its edge and a bright sector of it: the signs, knobs, scales and
// lens of a device a person sets by looking; or bars along its sides, the segments of a
// digit.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ImageLib {
class Image;
}
namespace platform {
class FontFace;
class FreeTypeFontService;
struct PixelTarget;
}

namespace sampledata {

// 0xAARRGGBB of a role's boxes; decor's for an unknown role.
uint32_t RoleColour(const std::string& role);

struct BoxSpec {
    int width = 0, height = 0; // of one frame
    int frames = 1;
    std::string role = "decor";
    std::string text; // the caption, Windows-1252; empty: none
    bool transparentCorners = false; // for hit tests by alpha
    bool rim = false;                // a light: its edge only, clear inside
    bool meter = false;              // frame f of n filled f / (n - 1) from the left
    int inset = 0;                   // the box drawn this far inside, clear round it
    bool clear = false;              // the words alone: no fill, no border
    std::string backdrop;            // "background" or "closeup": a darker patch of it, no border
    uint32_t fill = 0;               // the box's colour instead of the role's; 0: the role's
    std::vector<uint32_t> fills;     // the colour of each frame (the last for the rest)
    std::vector<std::string> texts;  // the words of each frame, Windows-1252 (the last for the rest)
    std::vector<std::string> glyphs; // a shape each frame (the last for the rest), its words under it
    std::string shape;               // "disc" or "ring": round, clear outside (and in the middle)
    // Red pointers from the middle toward the edge: each its angle, degrees counter-clockwise
    // from the right, and its length as a share of the radius.
    std::vector<std::pair<float, float>> marks;
    std::vector<std::string> bars;   // sides with a thick bar: right, top, left, bottom
    std::vector<std::pair<std::string, float>> dial; // words round the edge at those angles
    bool hasWindow = false;          // a bright sector of the edge
    float windowFrom = 0, windowTo = 0;
};

class BoxPainter {
public:
    BoxPainter();
    ~BoxPainter();
    BoxPainter(const BoxPainter&) = delete;
    BoxPainter& operator=(const BoxPainter&) = delete;

    std::unique_ptr<ImageLib::Image> Paint(const BoxSpec& spec);

private:
    platform::FontFace& Face(int pixelHeight);
    // The words wrapped and as large as fit (from largest pixels down; 0: a third of the
    // height).
    void DrawCaption(const std::string& text, uint32_t rgb, const platform::PixelTarget& target, int largest = 0);
    // A round box cut out of the frame, with its border and bright sector.
    void Round(const BoxSpec& spec, uint32_t border, const platform::PixelTarget& target);
    // The words round the edge and the pointers.
    void DrawDial(const BoxSpec& spec, uint32_t rgb, const platform::PixelTarget& target);
    // The bars along the frame's sides.
    static void DrawBars(const std::vector<std::string>& bars, int w, int h, uint32_t* origin, int stride);

    std::unique_ptr<platform::FreeTypeFontService> service_;
    std::map<int, std::unique_ptr<platform::FontFace>> faces_; // by pixel height
};

} // namespace sampledata
