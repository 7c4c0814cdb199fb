// The 3D device on an SDL renderer: a target texture is the draw surface, textures are
// SDL textures fed from their CPU copies, strips and fans become indexed triangle lists
// for SDL_RenderGeometry. Direct3D 7 puts pixel centres on integers, SDL on halves:
// every vertex moves by +0.5.
#include "platform/Device3D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

SDL_Color ToColor(uint32_t argb) {
    return SDL_Color{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
}

class SdlTexture : public Texture3D {
public:
    SdlTexture(SDL_Renderer* renderer, int w, int h, int format) : Texture3D(w, h, format) {
        texture = SDL_CreateTexture(renderer,
                                    format == kTexA8R8G8B8 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ARGB4444,
                                    SDL_TEXTUREACCESS_STATIC, w, h);
    }
    ~SdlTexture() override {
        if (texture)
            SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture = nullptr;

protected:
    int32_t Commit() override {
        return SDL_UpdateTexture(texture, nullptr, Pixels(), Pitch()) == 0 ? D3D_OK : D3DERR_GENERIC;
    }
};

// The name of an OpenGL string while the renderer's context is current; empty when
// it is not or the driver has no answer. Taken through SDL so no GL library is linked.
std::string GlString(unsigned name) {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get && SDL_GL_GetCurrentContext() ? get(name) : nullptr;
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

class SdlDevice3D : public Device3D {
public:
    SdlDevice3D(int w, int h) : width_(w), height_(h) {}
    ~SdlDevice3D() override {
        if (target_)
            SDL_DestroyTexture(target_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (surface_)
            SDL_FreeSurface(surface_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (video_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(Renderer3D kind, std::string* error) {
        if (kind == Renderer3D::OpenGL)
            OpenGl();
        else if ((surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888)))
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_)
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_,
                                        height_);
        if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) {
            if (error)
                *error = SDL_GetError();
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
            name_ = info.name;
        if (kind == Renderer3D::OpenGL) {
            const std::string vendor = GlString(0x1F00), card = GlString(0x1F01); // GL_VENDOR, GL_RENDERER
            if (!vendor.empty() || !card.empty())
                name_ += ": " + vendor + ", " + card;
        }
        return true;
    }

    // SDL's OpenGL renderer on a hidden window; SDL_GetError tells why when it fails.
    void OpenGl() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        video_ = true;
        int driver = -1;
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n && driver < 0; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "opengl") == 0)
                driver = i;
        }
        if (driver < 0) {
            SDL_SetError("no OpenGL renderer");
            return;
        }
        window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width_, height_,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window_)
            renderer_ = SDL_CreateRenderer(window_, driver, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }

    Device3DCaps Caps() const override {
        Device3DCaps caps;
        caps.maxTextureWidth = caps.maxTextureHeight = 1024;
        return caps;
    }
    int TargetWidth() const override { return width_; }
    int TargetHeight() const override { return height_; }
    std::string Identity() const override { return name_; }

    int32_t CreateTexture(int w, int h, int format, std::unique_ptr<Texture3D>& out) override {
        if (w <= 0 || h <= 0 || (format != kTexA8R8G8B8 && format != kTexA4R4G4B4))
            return D3DERR_INVALIDPARAMS;
        auto t = std::make_unique<SdlTexture>(renderer_, w, h, format);
        if (!t->texture)
            return D3DERR_OUTOFMEMORY;
        out = std::move(t);
        return D3D_OK;
    }
    int32_t BeginScene() override { return SDL_SetRenderTarget(renderer_, target_) == 0 ? D3D_OK : D3DERR_GENERIC; }
    int32_t EndScene() override { return D3D_OK; }
    int32_t SetViewport(int x, int y, int w, int h) override {
        SDL_Rect r{x, y, w, h};
        return SDL_RenderSetViewport(renderer_, &r) == 0 ? D3D_OK : D3DERR_GENERIC;
    }
    int32_t Clear(uint32_t argb) override {
        SDL_Color c = ToColor(argb);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        return SDL_RenderClear(renderer_) == 0 ? D3D_OK : D3DERR_GENERIC;
    }
    int32_t SetBlend(bool additive) override {
        blend_ = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        return SDL_SetRenderDrawBlendMode(renderer_, blend_) == 0 ? D3D_OK : D3DERR_GENERIC;
    }
    int32_t SetFilter(bool linear) override {
        linear_ = linear;
        return D3D_OK;
    }
    int32_t SetTexture(Texture3D* texture) override {
        texture_ = static_cast<SdlTexture*>(texture);
        return D3D_OK;
    }

    int32_t DrawPrimitive(Primitive type, const Vertex3D* v, int count) override {
        if (count < 2)
            return D3DERR_INVALIDPARAMS;
        if (type == Primitive::LineStrip) {
            points_.resize(size_t(count));
            for (int i = 0; i < count; ++i)
                points_[size_t(i)] = SDL_FPoint{v[i].x + 0.5f, v[i].y + 0.5f};
            SDL_Color c = ToColor(v[0].diffuse);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            return SDL_RenderDrawLinesF(renderer_, points_.data(), count) == 0 ? D3D_OK : D3DERR_GENERIC;
        }
        if (texture_ && type == Primitive::TriangleStrip && count == 4 && IsRectangle(v))
            return CopyRectangle(v);
        vertices_.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            vertices_[size_t(i)] = SDL_Vertex{{v[i].x + 0.5f, v[i].y + 0.5f}, ToColor(v[i].diffuse), {v[i].u, v[i].v}};
        indices_.clear();
        if (type == Primitive::TriangleList) {
            for (int i = 0; i + 2 < count; i += 3)
                indices_.insert(indices_.end(), {i, i + 1, i + 2});
        } else {
            for (int i = 0; i + 2 < count; ++i)
                if (type == Primitive::TriangleStrip)
                    indices_.insert(indices_.end(), {i, i + 1, i + 2});
                else
                    indices_.insert(indices_.end(), {0, i + 1, i + 2});
        }
        SDL_Texture* t = texture_ ? texture_->texture : nullptr;
        if (t) {
            SDL_SetTextureBlendMode(t, blend_);
            SDL_SetTextureScaleMode(t, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        return SDL_RenderGeometry(renderer_, t, vertices_.data(), count, indices_.data(), int(indices_.size())) == 0
                   ? D3D_OK
                   : D3DERR_GENERIC;
    }

    // An axis-aligned quad of one colour: the renderer's copy samples texels exactly
    // where its triangle filler drifts by a texel.
    static bool IsRectangle(const Vertex3D* v) {
        return v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[2].y && v[1].y == v[3].y &&
               v[0].u == v[1].u && v[2].u == v[3].u && v[0].v == v[2].v && v[1].v == v[3].v &&
               v[0].diffuse == v[1].diffuse && v[0].diffuse == v[2].diffuse && v[0].diffuse == v[3].diffuse;
    }

    int32_t CopyRectangle(const Vertex3D* v) {
        SDL_Texture* t = texture_->texture;
        const float tw = float(texture_->Width()), th = float(texture_->Height());
        float x0 = v[0].x + 0.5f, x1 = v[2].x + 0.5f, y0 = v[0].y + 0.5f, y1 = v[1].y + 0.5f;
        float u0 = v[0].u * tw, u1 = v[2].u * tw, t0 = v[0].v * th, t1 = v[1].v * th;
        int flip = SDL_FLIP_NONE;
        if (x1 < x0)
            std::swap(x0, x1), flip ^= SDL_FLIP_HORIZONTAL;
        if (u1 < u0)
            std::swap(u0, u1), flip ^= SDL_FLIP_HORIZONTAL;
        if (y1 < y0)
            std::swap(y0, y1), flip ^= SDL_FLIP_VERTICAL;
        if (t1 < t0)
            std::swap(t0, t1), flip ^= SDL_FLIP_VERTICAL;
        SDL_Rect src{int(std::lround(u0)), int(std::lround(t0)), int(std::lround(u1 - u0)), int(std::lround(t1 - t0))};
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_Color c = ToColor(v[0].diffuse);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_SetTextureBlendMode(t, blend_);
        SDL_SetTextureScaleMode(t, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        int r = SDL_RenderCopyExF(renderer_, t, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        return r == 0 ? D3D_OK : D3DERR_GENERIC;
    }

    int32_t ReadTarget(uint32_t* argb, int pitchWords) override {
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb, pitchWords * 4) != 0)
            return D3DERR_GENERIC;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                argb[size_t(y) * size_t(pitchWords) + size_t(x)] |= 0xFF000000u;
        return D3D_OK;
    }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    bool video_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SdlTexture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    bool linear_ = false;
    std::string name_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_FPoint> points_;
    std::vector<int> indices_;
};

} // namespace

std::unique_ptr<Device3D> CreateSdlDevice3D(int width, int height, std::string* error, Renderer3D renderer) {
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "bad target size";
        return nullptr;
    }
    auto device = std::make_unique<SdlDevice3D>(width, height);
    if (!device->Open(renderer, error))
        return nullptr;
    return device;
}

} // namespace platform
