/*
 * Holds the device code that needs no graphics library: the textures' memory copy, default answers
 * for optional calls, and a device that records instead of drawing. Unlock hands changed pixels on
 * through Commit, which a derived texture may override. The recording device appends its scene,
 * state and draw calls to one list, and a draw finds its texture by looking back through it.
 * Clearing that list therefore also forgets the bound texture.
 */
#include "platform/Device3D.h"

#include <algorithm>
#include <cstring>

namespace platform {

// A row of 100 texels takes 400 bytes in A8R8G8B8 and 200 in the 16-bit formats. Rows have no
// padding, and the pixels start as zeros.
Texture3D::Texture3D(int width, int height, int format)
    : width_(width), height_(height), format_(format), pitch_(width * (format == kTexA8R8G8B8 ? 4 : 2)),
      pixels_(size_t(pitch_) * size_t(height)) {}

int32_t Texture3D::Lock(uint8_t** bits, int* pitch) {
    // One lock at a time: a second one is refused and leaves the caller's pointer and pitch
    // untouched.
    if (locked_ || !bits || !pitch)
        return D3DERR_INVALIDPARAMS;
    locked_ = true;
    *bits = pixels_.data();
    *pitch = pitch_;
    return D3D_OK;
}

int32_t Texture3D::Unlock() {
    if (!locked_)
        return D3DERR_INVALIDPARAMS;
    // Released before Commit, so the texture can be locked again even when the device reports a
    // failure.
    locked_ = false;
    return Commit();
}

int32_t Device3D::SetRenderState(int, uint32_t) { return D3DERR_INVALIDPARAMS; }
int32_t Device3D::SetAlphaOperation(uint32_t) { return D3DERR_INVALIDPARAMS; }

int32_t Device3D::ReadTargetBits(std::vector<uint8_t>& bits, int& pitch) {
    const int w = TargetWidth(), h = TargetHeight();
    std::vector<uint32_t> words(size_t(w) * size_t(h));
    // On failure the caller's bits and pitch stay as they were.
    int32_t r = ReadTarget(words.data(), w);
    if (r < 0)
        return r;
    pitch = w * 4;
    bits.resize(words.size() * 4);
    std::memcpy(bits.data(), words.data(), bits.size());
    return D3D_OK;
}

namespace {
// Opens the protected constructor to the device; the inherited Commit accepts every unlock.
class RecordedTexture : public Texture3D {
public:
    RecordedTexture(int w, int h, int f) : Texture3D(w, h, f) {}
};
} // namespace

RecordingDevice3D::RecordingDevice3D(int width, int height, const Device3DCaps& caps)
    : width_(width), height_(height), caps_(caps) {}

int32_t RecordingDevice3D::Note(const char* name, int value) {
    Call c;
    c.name = name;
    c.value = value;
    calls.push_back(std::move(c));
    return D3D_OK;
}

int32_t RecordingDevice3D::CreateTexture(int width, int height, int format, std::unique_ptr<Texture3D>& out) {
    // A format's value is its own bit, so the mask test refuses formats outside the given caps.
    if (failTextures || width <= 0 || height <= 0 || !(caps_.formats & uint32_t(format)))
        return D3DERR_GENERIC;
    out.reset(new RecordedTexture(width, height, format));
    ++texturesMade;
    return D3D_OK;
}

int32_t RecordingDevice3D::BeginScene() { return Note("BeginScene", 0); }
int32_t RecordingDevice3D::EndScene() { return Note("EndScene", 0); }
// Packs both sizes into one value: 800 x 600 becomes 52429400. The position is not kept.
int32_t RecordingDevice3D::SetViewport(int, int, int w, int h) { return Note("SetViewport", w * 65536 + h); }
int32_t RecordingDevice3D::Clear(uint32_t argb) { return Note("Clear", int(argb)); }
int32_t RecordingDevice3D::SetBlend(bool additive) { return Note("SetBlend", additive); }
int32_t RecordingDevice3D::SetFilter(bool linear) { return Note("SetFilter", linear); }
int32_t RecordingDevice3D::SetAlphaOperation(uint32_t operation) { return Note("SetAlphaOperation", int(operation)); }

int32_t RecordingDevice3D::SetRenderState(int state, uint32_t value) {
    Note("SetRenderState", int(value));
    // Note has just appended the entry, so the last one is this call's.
    calls.back().state = state;
    return D3D_OK;
}

int32_t RecordingDevice3D::SetTexture(Texture3D* texture) {
    Note("SetTexture", 0);
    calls.back().texture = texture;
    return D3D_OK;
}

int32_t RecordingDevice3D::DrawPrimitive(Primitive type, const Vertex3D* vertices, int count) {
    Call c;
    c.name = "DrawPrimitive";
    c.primitive = type;
    c.vertices.assign(vertices, vertices + count);
    // The latest SetTexture decides, even if it set null; with none recorded the texture stays
    // null.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == "SetTexture") {
            c.texture = it->texture;
            break;
        }
    calls.push_back(std::move(c));
    // The call is already recorded, so failed draws appear in the list too. With failDraws at 2,
    // the next two draws fail and the third succeeds.
    if (failDraws > 0) {
        --failDraws;
        return D3DERR_GENERIC;
    }
    return D3D_OK;
}

int32_t RecordingDevice3D::ReadTarget(uint32_t* argb, int pitchWords) {
    // Fills only the visible width with opaque black; words between the width and pitchWords are
    // left alone.
    for (int y = 0; y < height_; ++y)
        std::fill(argb + size_t(y) * size_t(pitchWords), argb + size_t(y) * size_t(pitchWords) + width_, 0xFF000000u);
    return D3D_OK;
}

std::vector<RecordingDevice3D::Call> RecordingDevice3D::Draws() const { return Named("DrawPrimitive"); }

std::vector<RecordingDevice3D::Call> RecordingDevice3D::Named(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

} // namespace platform
