#pragma once
// The 3D back end of the display: memory images are cut into texture pieces and drawn
// as textured quads, fans and lists on the platform's 3D device. Images are cut by a
// table of power-of-two sizes so that little texture memory is wasted; every piece
// repeats its last column and row so linear filtering never samples outside the image.
// A failed device call is recorded (error text and the runtime-error setting) and the
// display falls back to 2D at its next present.
#include "framework/graphics/Color.h"
#include "platform/Device3D.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zestra {

class MemoryImage;
class Matrix3x3;
struct TriVertex;

struct TexturePiece {
    std::unique_ptr<platform::Texture3D> surface;
    int width = 0, height = 0; // texture size
};

struct TextureRecord {
    std::vector<TexturePiece> pieces; // row by row, left to right
    int imageWidth = 0, imageHeight = 0;
    int columns = 0, rows = 0;
    int pieceWidth = 64, pieceHeight = 64;
    int changeCounter = 0;
    int textureMemory = 0; // bytes
    float maxU = 0, maxV = 0;
    int format = 0; // 0: no usable texture
    int hints = 0;
};

struct TextureLimits {
    int maxWidth = 64, maxHeight = 64, minWidth = 64, minHeight = 64, maxAspect = 1;
};

// Of the device last set up; the start values until then.
extern TextureLimits gTextureLimits;
extern uint32_t gSupportedTextureFormats;
// The last failed device call since the last scene end, or empty.
extern std::string gDirect3DError;

// T[i]: the texture size an image side of i is cut by.
int TexturePieceTable(int size);
void ComputeTexturePieceSize(int& width, int& height, bool powerOfTwo, int hints);
void BuildTexturePieceGrid(int imageWidth, int imageHeight, int hints, TextureRecord& record);
// The texture format of an image: A8R8G8B8, or A4R4G4B4 when hinted or the only one.
int ChooseTextureFormat(int hints, uint32_t supported);
// One row of ARGB pixels in the texture format.
void ConvertTexelRow(const uint32_t* argb, int count, int format, uint8_t* out);
// And back; A4R4G4B4 keeps its alpha.
void ConvertTexelRowBack(const uint8_t* texels, int count, int format, uint32_t* argb);

class D3DInterface {
public:
    // The device draws into its own target of the display's draw size.
    explicit D3DInterface(std::unique_ptr<platform::Device3D> device);
    ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    bool SetupDevice();
    bool BeginDrawing();
    void EndSceneIfActive();
    void ReleaseDeviceObjects();
    bool PrepareImageTexture(MemoryImage* image);
    bool ReadTextureBits(MemoryImage* image);
    void RemoveImageTexture(MemoryImage* image);
    // True when the result is a failure, after recording it.
    bool CheckD3DResult(const char* operation, int32_t result);
    void ApplyBlendMode(int drawMode);
    void SetTextureFiltering(bool linear);

    void DrawImage(MemoryImage* image, float x, float y, const IntRect& sourceRect, const Color& color, int drawMode,
                   bool linear);
    void DrawImageAtFloatClipped(MemoryImage* image, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                                 const Color& color, int drawMode);
    void DrawImageMirrored(MemoryImage* image, float x, float y, const IntRect& sourceRect, const Color& color,
                           int drawMode);
    void DrawImageStretched(MemoryImage* image, const IntRect& destRect, const IntRect& sourceRect,
                            const IntRect& clip, const Color& color, int drawMode, bool fastStretch, bool mirror);
    void DrawImageRotated(MemoryImage* image, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                          const Color& color, int drawMode, float centreX, float centreY, double angle);
    void DrawImageMatrix(const Matrix3x3& matrix, MemoryImage* image, const IntRect* clip, const Color& color,
                         int drawMode, const IntRect& sourceRect, bool linear, float offsetX, float offsetY,
                         bool centre);
    void DrawTexturedTriangles(const TriVertex* triangles, int count, const Color& color, int drawMode,
                               MemoryImage* image, float offsetX, float offsetY, bool linear);
    void DrawLine(const Color& color, int drawMode, double x1, double y1, double x2, double y2);
    void FillRect(const Color& color, const IntRect& rect, int drawMode);
    void FillPolygon(const Color& color, int drawMode, const int* points, int count, const IntRect* clip,
                     int offsetX, int offsetY);
    // The target as 0xFFRRGGBB words, rows pitchWords apart.
    bool ReadTarget(uint32_t* out, int pitchWords);

    // Through the device that holds the image's texture, if any.
    static void ForgetImage(MemoryImage* image);
    static bool ReadBackImage(MemoryImage* image);

    platform::Device3D* Device() { return device_.get(); }
    bool InScene() const { return inScene_; }
    size_t TexturedImageCount() const { return textured_.size(); }

    // Told the text of every failed call; the owner keeps it as "Test3D\RuntimeError".
    std::function<void(const std::string&)> onRuntimeError;
    // While set (the window is minimised) nothing is drawn.
    bool minimised = false;
    int width = 640, height = 480;

private:
    bool FillTextureRecord(MemoryImage* image, TextureRecord& record);
    void UploadTexturePiece(platform::Texture3D* surface, MemoryImage* image, int x, int y, int pw, int ph,
                            int format);
    bool StartImageDraw(MemoryImage* image, int drawMode, bool linear);
    void DrawClippedFan(const IntRect& clip, const std::vector<platform::Vertex3D>& polygon);
    void Draw(const char* check, platform::Primitive type, const platform::Vertex3D* v, int count);

    std::unique_ptr<platform::Device3D> device_;
    bool inScene_ = false;
    bool linear_ = false;
    std::set<MemoryImage*> textured_;
};

// One Sutherland-Hodgman pass on a vertex field (0 x, 1 y, 2 z, 3 u, 4 v), keeping the
// side at or above (Min) or at or below (Max) the bound.
void ClipPolygonMin(const std::vector<platform::Vertex3D>& in, int coordinate, float bound,
                    std::vector<platform::Vertex3D>& out);
void ClipPolygonMax(const std::vector<platform::Vertex3D>& in, int coordinate, float bound,
                    std::vector<platform::Vertex3D>& out);
platform::Vertex3D LerpVertex(const platform::Vertex3D& a, const platform::Vertex3D& b, float t);

} // namespace Zestra
