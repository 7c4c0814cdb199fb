#pragma once
// The 3D device, our stand-in for Direct3D 7: textures, blend and filter state, a
// viewport, clear and primitive drawing into one render target. Pixel centres lie on
// integers as Direct3D 7 has them; the SDL device moves every vertex by +0.5.
// Texture pixels are kept in a CPU copy: lock reads and writes it, unlock sends it on.
// The recording device keeps every call for tests and can fail on demand.
#include "platform/DisplayService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class WindowService;

// Result codes in Direct3D's numbering, so that error texts name them.
enum : int32_t {
    D3D_OK = 0,
    D3DERR_GENERIC = int32_t(0x80004005u),
    D3DERR_INVALIDPARAMS = int32_t(0x80070057u),
    D3DERR_OUTOFMEMORY = int32_t(0x8007000Eu),
};

// Texture formats; the value is the format's bit in a set of supported formats.
enum : int { kTexA8R8G8B8 = 1, kTexA4R4G4B4 = 2, kTexR5G6B5 = 4, kTexPalette8 = 8 };

enum class Primitive { TriangleStrip, TriangleFan, TriangleList, LineStrip };

// Render states, blend factors, cull modes and texture-stage operations in Direct3D's numbering.
enum : int { kRsSrcBlend = 19, kRsDestBlend = 20, kRsCullMode = 22, kRsAlphaBlendEnable = 27 };
enum : uint32_t { kBlendZero = 1, kBlendOne = 2, kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6 };
enum : uint32_t { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };
enum : uint32_t { kTopSelectArg1 = 2, kTopModulate = 4 };

// 32 bytes, in Direct3D's pre-transformed layout.
struct Vertex3D {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t diffuse = 0, specular = 0;
    float u = 0, v = 0;
};

struct Device3DCaps {
    int maxTextureWidth = 1024, maxTextureHeight = 1024;
    int minTextureWidth = 1, minTextureHeight = 1;
    int maxAspect = 0; // 0: no limit
    uint32_t formats = kTexA8R8G8B8 | kTexA4R4G4B4;
};

class Texture3D {
public:
    virtual ~Texture3D() = default;
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Format() const { return format_; }
    // The CPU copy: 4 bytes per texel for A8R8G8B8, 2 for A4R4G4B4 and R5G6B5.
    int32_t Lock(uint8_t** bits, int* pitch);
    int32_t Unlock();
    const uint8_t* Pixels() const { return pixels_.data(); }
    int Pitch() const { return pitch_; }

protected:
    Texture3D(int width, int height, int format);
    // The device takes the changed pixels.
    virtual int32_t Commit() { return D3D_OK; }

private:
    int width_, height_, format_, pitch_;
    bool locked_ = false;
    std::vector<uint8_t> pixels_;
};

class Device3D {
public:
    virtual ~Device3D() = default;
    virtual Device3DCaps Caps() const = 0;
    virtual int TargetWidth() const = 0;
    virtual int TargetHeight() const = 0;
    virtual int32_t CreateTexture(int width, int height, int format, std::unique_ptr<Texture3D>& out) = 0;
    virtual int32_t BeginScene() = 0;
    virtual int32_t EndScene() = 0;
    virtual int32_t SetViewport(int x, int y, int width, int height) = 0;
    virtual int32_t Clear(uint32_t argb) = 0;
    // Source alpha over the target, or source alpha times source added to it.
    virtual int32_t SetBlend(bool additive) = 0;
    // Blend enable and factors, cull mode; a device that knows no such state refuses it.
    virtual int32_t SetRenderState(int state, uint32_t value);
    // Stage 0: texture alpha alone (kTopSelectArg1) or times the vertex alpha (kTopModulate).
    virtual int32_t SetAlphaOperation(uint32_t operation);
    virtual int32_t SetFilter(bool linear) = 0;
    // Null draws untextured.
    virtual int32_t SetTexture(Texture3D* texture) = 0;
    virtual int32_t DrawPrimitive(Primitive type, const Vertex3D* vertices, int count) = 0;
    // The target as 0xFFRRGGBB words, rows pitchWords apart.
    virtual int32_t ReadTarget(uint32_t* argb, int pitchWords) = 0;
    virtual PixelFormat TargetLayout() const { return PixelFormat::Rgb32(); }
    // The target in its own layout, rows pitch bytes apart.
    virtual int32_t ReadTargetBits(std::vector<uint8_t>& bits, int& pitch);
    // The card's identity: the renderer's name, with OpenGL its vendor and renderer.
    virtual std::string Identity() const { return std::string(); }
    // The driver library drawing for the device (a path), empty when unknown.
    virtual std::string DriverFile() const { return std::string(); }
    // The card's total video memory; false when the driver does not tell.
    virtual bool VideoMemory(uint64_t& bytes) const {
        (void)bytes;
        return false;
    }
};

// Keeps every call; the target is not drawn.
class RecordingDevice3D : public Device3D {
public:
    struct Call {
        std::string name; // "SetTexture", "DrawPrimitive", "SetBlend", "SetRenderState", "Clear", ...
        Primitive primitive = Primitive::TriangleStrip;
        int state = 0; // SetRenderState
        std::vector<Vertex3D> vertices;
        const Texture3D* texture = nullptr;
        int value = 0;
    };

    RecordingDevice3D(int width, int height, const Device3DCaps& caps = Device3DCaps());
    Device3DCaps Caps() const override { return caps_; }
    int TargetWidth() const override { return width_; }
    int TargetHeight() const override { return height_; }
    int32_t CreateTexture(int width, int height, int format, std::unique_ptr<Texture3D>& out) override;
    int32_t BeginScene() override;
    int32_t EndScene() override;
    int32_t SetViewport(int x, int y, int width, int height) override;
    int32_t Clear(uint32_t argb) override;
    int32_t SetBlend(bool additive) override;
    int32_t SetRenderState(int state, uint32_t value) override;
    int32_t SetAlphaOperation(uint32_t operation) override;
    int32_t SetFilter(bool linear) override;
    int32_t SetTexture(Texture3D* texture) override;
    int32_t DrawPrimitive(Primitive type, const Vertex3D* vertices, int count) override;
    int32_t ReadTarget(uint32_t* argb, int pitchWords) override;

    std::vector<Call> Draws() const; // the DrawPrimitive calls only
    std::vector<Call> Named(const std::string& name) const;

    std::vector<Call> calls;
    int failDraws = 0;       // tests: this many next draws fail
    bool failTextures = false; // tests: texture creation fails
    int texturesMade = 0;

private:
    int32_t Note(const char* name, int value);
    int width_, height_;
    Device3DCaps caps_;
};

// The renderer an SDL device draws with: SDL's software renderer (needs no window), or
// OpenGL on a hidden window of the device's own. Preferred takes OpenGL when the card
// rasterises it in hardware and SDL's render-driver setting does not name another
// renderer, else software.
enum class Renderer3D { Software, OpenGL, Preferred };

// Whether the preferred renderer would be OpenGL drawing in hardware: SDL's render-driver
// setting allows OpenGL and its driver is not a software rasteriser. Asked once per
// process (it costs a hidden window and a GL context).
bool HardwareRasteriser3D();

// What a preferred device would tell of the card (Identity, DriverFile, VideoMemory),
// asked without making one: OpenGL's names come from a bare context, which costs less
// than a renderer and its target. False when not even the software renderer answers.
struct Renderer3DIdentity {
    std::string identity;
    std::string driverFile;
    uint64_t videoMemory = 0;
    bool videoMemoryKnown = false;
    bool hardware = false; // OpenGL drawing in hardware
};
bool IdentifyPreferredRenderer3D(Renderer3DIdentity& out);

// What decides IdentifyPreferredRenderer3D's answer, told without a GL context: SDL's
// video and render drivers, the displays, the environment that picks a GL driver, the
// system's library cache (rewritten whenever libraries, a GL driver among them, are
// installed) and the graphics devices. A text of its own; the same text later means the
// same answer.
std::string QuickRenderer3DKey();

// Draws with an SDL renderer into a target texture of the given size.
std::unique_ptr<Device3D> CreateSdlDevice3D(int width, int height, std::string* error,
                                            Renderer3D renderer = Renderer3D::Software);

} // namespace platform
