// The 3D device on an SDL renderer: a target texture is the draw surface, textures are
// SDL textures fed from their CPU copies, strips and fans become indexed triangle lists
// for SDL_RenderGeometry. Direct3D 7 puts pixel centres on integers, SDL on halves:
// every vertex moves by +0.5.
#include "platform/Device3D.h"
#include "platform/SdlGl.h"

#include <SDL.h>
#include <dirent.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
        if (texture)
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    ~SdlTexture() override {
        if (texture)
            SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture = nullptr;

    // Every texel has full alpha: blending it is copying it.
    bool opaque = false;

    // The tint of copies; kept until another is asked for, as SDL's software renderer
    // rebuilds its blitter whenever a texture's tint turns on or off.
    void Tint(uint32_t argb) {
        if (argb == tint_)
            return;
        tint_ = argb;
        SDL_Color c = ToColor(argb);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
    }

    // OpenGL sets a texture's filter at once, under draws still waiting in the batch:
    // those are sent first.
    void Filter(SDL_Renderer* renderer, bool linear) {
        if (linear == linear_)
            return;
        SDL_RenderFlush(renderer);
        linear_ = linear;
        SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }

protected:
    int32_t Commit() override {
        opaque = AllOpaque();
        return SDL_UpdateTexture(texture, nullptr, Pixels(), Pitch()) == 0 ? D3D_OK : D3DERR_GENERIC;
    }

private:
    uint32_t tint_ = 0xFFFFFFFFu;
    bool linear_ = false;

    bool AllOpaque() const {
        const size_t n = size_t(Pitch()) * size_t(Height());
        if (Format() == kTexA8R8G8B8) {
            const uint32_t* p = reinterpret_cast<const uint32_t*>(Pixels());
            uint32_t all = ~0u;
            for (size_t i = 0; i < n / 4; ++i)
                all &= p[i];
            return (all >> 24) == 0xFF;
        }
        const uint16_t* p = reinterpret_cast<const uint16_t*>(Pixels());
        uint16_t all = 0xFFFF;
        for (size_t i = 0; i < n / 2; ++i)
            all &= p[i];
        return (all >> 12) == 0xF;
    }
};

// The name of an OpenGL string while the renderer's context is current; empty when
// it is not or the driver has no answer. Taken through SDL so no GL library is linked.
// The loaded library that draws for the current GL context: Mesa's DRI driver, else a
// GL vendor library of the dispatcher (libGLX_nvidia, libGLX_mesa).
std::string LoadedGlDriver() {
    struct Found {
        std::string dri, vendor;
    } found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& f = *static_cast<Found*>(data);
            const char* path = info->dlpi_name ? info->dlpi_name : "";
            const char* base = std::strrchr(path, '/');
            base = base ? base + 1 : path;
            if (f.dri.empty() && std::strstr(base, "_dri.so"))
                f.dri = path;
            else if (f.vendor.empty() && std::strncmp(base, "libGLX_", 7) == 0)
                f.vendor = path;
            return 0;
        },
        &found);
    return found.dri.empty() ? found.vendor : found.dri;
}

class SdlDevice3D : public Device3D {
public:
    SdlDevice3D(int w, int h) : width_(w), height_(h) {}
    ~SdlDevice3D() override {
        if (target_)
            SDL_DestroyTexture(target_);
        CloseRenderer(); // and a GL device's window
        if (surface_)
            SDL_FreeSurface(surface_);
    }

    bool Open(Renderer3D kind, std::string* error) {
        const bool preferred = kind == Renderer3D::Preferred;
        if (preferred) {
            // The card draws where it can; a GL driver that rasterises in software is
            // slower than SDL's own software renderer, which needs no window either.
            kind = Renderer3D::Software;
            if (HintAllowsOpenGl() && KnownHardwareGl() != 0) {
                OpenGl();
                if (renderer_ && CurrentGlInHardware()) {
                    kind = Renderer3D::OpenGL;
                    NoteHardwareGl(true);
                } else {
                    NoteHardwareGl(false);
                    CloseRenderer();
                }
            }
        } else if (kind == Renderer3D::OpenGL) {
            OpenGl();
        }
        if (kind == Renderer3D::Software)
            OpenSoftware();
        if (!MakeTarget() && preferred && kind == Renderer3D::OpenGL) {
            // A card that cannot hold the target leaves the drawing to the processor.
            CloseRenderer();
            kind = Renderer3D::Software;
            OpenSoftware();
            MakeTarget();
        }
        if (!target_) {
            if (error)
                *error = SDL_GetError();
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
            name_ = info.name;
        oneOne_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                             SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        if (SDL_SetRenderDrawBlendMode(renderer_, oneOne_) != 0)
            oneOne_ = SDL_BLENDMODE_ADD; // the nearest the renderer has
        SDL_SetRenderDrawBlendMode(renderer_, blend_);
        if (kind == Renderer3D::OpenGL) {
            const std::string vendor = GlString(0x1F00), card = GlString(0x1F01); // GL_VENDOR, GL_RENDERER
            if (!vendor.empty() || !card.empty())
                name_ += ": " + vendor + ", " + card;
            driverFile_ = LoadedGlDriver();
            videoMemoryKnown_ = QueryGlVideoMemory(videoMemory_);
        }
        return true;
    }

    void OpenSoftware() {
        if ((surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888)))
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }

    bool MakeTarget() {
        if (renderer_)
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_,
                                        height_);
        if (target_ && SDL_SetRenderTarget(renderer_, target_) != 0) {
            SDL_DestroyTexture(target_);
            target_ = nullptr;
        }
        return target_ != nullptr;
    }

    // SDL's render-driver setting, when given, names the renderer to use.
    static bool HintAllowsOpenGl() {
        const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        return !hint || !*hint || SDL_strcasecmp(hint, "opengl") == 0;
    }

    void CloseRenderer() {
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (video_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        renderer_ = nullptr;
        window_ = nullptr;
        video_ = false;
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
        if (!window_)
            return;
        // Nothing else draws with this context, so the renderer may keep draws in a batch.
        const char* batching = SDL_GetHint(SDL_HINT_RENDER_BATCHING);
        const std::string before = batching ? batching : "";
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer_ = SDL_CreateRenderer(window_, driver, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
#if SDL_VERSION_ATLEAST(2, 24, 0)
        if (!batching) {
            SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
            return;
        }
#endif
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, before.c_str());
    }

    Device3DCaps Caps() const override {
        Device3DCaps caps;
        caps.maxTextureWidth = caps.maxTextureHeight = 1024;
        return caps;
    }
    int TargetWidth() const override { return width_; }
    int TargetHeight() const override { return height_; }
    std::string Identity() const override { return name_; }
    std::string DriverFile() const override { return driverFile_; }
    bool VideoMemory(uint64_t& bytes) const override {
        bytes = videoMemory_;
        return videoMemoryKnown_;
    }

    // Total video memory from whichever extension the driver offers: NVIDIA's and Mesa's
    // give the total, ATI's only what is free of it.
    static bool QueryGlVideoMemory(uint64_t& bytes) {
        using GetIntegerv = void (*)(unsigned, int*);
        auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
        if (!getIntegerv || !SDL_GL_GetCurrentContext())
            return false;
        int kb[4] = {0, 0, 0, 0};
        if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info")) {
            getIntegerv(0x9048, kb); // GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
        } else if (SDL_GL_ExtensionSupported("GL_ATI_meminfo")) {
            getIntegerv(0x87FC, kb); // GL_TEXTURE_FREE_MEMORY_ATI
        } else {
            using QueryRenderer = int (*)(int, unsigned*);
            auto query = reinterpret_cast<QueryRenderer>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
            unsigned mb = 0;
            if (!query || !query(0x8187, &mb)) // GLX_RENDERER_VIDEO_MEMORY_MESA
                return false;
            kb[0] = int(std::min<unsigned>(mb, 0x7FFFFFFFu / 1024u) * 1024u);
        }
        if (kb[0] <= 0)
            return false;
        bytes = uint64_t(kb[0]) * 1024u;
        return true;
    }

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
        blendEnabled_ = true;
        srcBlend_ = kBlendSrcAlpha;
        destBlend_ = additive ? kBlendOne : kBlendInvSrcAlpha;
        return ApplyBlendStates();
    }
    int32_t SetRenderState(int state, uint32_t value) override {
        switch (state) {
        case kRsAlphaBlendEnable:
            blendEnabled_ = value != 0;
            return ApplyBlendStates();
        case kRsSrcBlend:
            srcBlend_ = value;
            return ApplyBlendStates();
        case kRsDestBlend:
            destBlend_ = value;
            return ApplyBlendStates();
        case kRsCullMode: // the renderer draws both windings whatever is asked
            return value >= kCullNone && value <= kCullCounterClockwise ? D3D_OK : D3DERR_INVALIDPARAMS;
        default:
            return D3DERR_INVALIDPARAMS;
        }
    }
    int32_t SetAlphaOperation(uint32_t operation) override {
        if (operation != kTopSelectArg1 && operation != kTopModulate)
            return D3DERR_INVALIDPARAMS;
        selectTextureAlpha_ = operation == kTopSelectArg1;
        return D3D_OK;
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
        SDL_Rect src, dst;
        if (texture_ && type == Primitive::TriangleFan && count == 4 && IsTexelRectangle(v, src, dst))
            return Copy(src, SDL_FRect{float(dst.x), float(dst.y), float(dst.w), float(dst.h)}, SDL_FLIP_NONE,
                        v[0].diffuse);
        vertices_.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            vertices_[size_t(i)] = SDL_Vertex{{v[i].x + 0.5f, v[i].y + 0.5f}, VertexColor(v[i].diffuse), {v[i].u, v[i].v}};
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
            texture_->Tint(0xFFFFFFFFu);
            bool opaque = texture_->opaque;
            for (int i = 0; i < count && opaque && !selectTextureAlpha_; ++i)
                opaque = (v[i].diffuse >> 24) == 0xFF;
            SDL_SetTextureBlendMode(t, opaque && blend_ == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : blend_);
            texture_->Filter(renderer_, linear_);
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
        return Copy(src, SDL_FRect{x0, y0, x1 - x0, y1 - y0}, flip, v[0].diffuse);
    }

    // A fan that is a rectangle on whole pixels showing texels one to one, each pixel
    // centre on a texel centre (as the clipper leaves an image cut to the screen): the
    // pixels it covers and the texels they show. The triangle filler of SDL's software
    // renderer would sample some of them a texel off.
    bool IsTexelRectangle(const Vertex3D* v, SDL_Rect& src, SDL_Rect& dst) const {
        for (int i = 0; i < 4; ++i) {
            const Vertex3D &a = v[i], &b = v[(i + 1) % 4];
            const bool alongX = a.y == b.y && a.v == b.v && a.x != b.x, alongY = a.x == b.x && a.u == b.u && a.y != b.y;
            if (a.diffuse != v[0].diffuse || alongX == alongY || (i % 2 ? alongY : alongX) != (v[0].y == v[1].y))
                return false;
        }
        const Vertex3D& first = *std::min_element(v, v + 4, [](const Vertex3D& a, const Vertex3D& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        const Vertex3D& last = *std::max_element(v, v + 4, [](const Vertex3D& a, const Vertex3D& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        const float tw = float(texture_->Width()), th = float(texture_->Height());
        const float su = (last.u - first.u) * tw / (last.x - first.x), sv = (last.v - first.v) * th / (last.y - first.y);
        if (std::fabs(su - 1) > 1e-4f || std::fabs(sv - 1) > 1e-4f)
            return false;
        // Pixel centres lie on integers here; a rectangle covers those from its left and
        // top edges up to, not on, its right and bottom edges.
        const int x0 = int(std::ceil(first.x)), x1 = int(std::ceil(last.x));
        const int y0 = int(std::ceil(first.y)), y1 = int(std::ceil(last.y));
        const float tx = first.u * tw + (float(x0) - first.x), ty = first.v * th + (float(y0) - first.y);
        const float cx = std::floor(tx), cy = std::floor(ty);
        if (std::fabs(tx - cx - 0.5f) > 1e-3f || std::fabs(ty - cy - 0.5f) > 1e-3f)
            return false;
        src = SDL_Rect{int(cx), int(cy), x1 - x0, y1 - y0};
        dst = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        return src.w > 0 && src.h > 0 && src.x >= 0 && src.y >= 0 && src.x + src.w <= texture_->Width() &&
               src.y + src.h <= texture_->Height();
    }

    // The texture's src rectangle into dst, tinted by the diffuse colour. An opaque
    // texture drawn opaque over the target is copied rather than blended: the same
    // pixels, less work.
    int32_t Copy(const SDL_Rect& src, const SDL_FRect& dst, int flip, uint32_t diffuse) {
        SDL_Texture* t = texture_->texture;
        if (selectTextureAlpha_)
            diffuse |= 0xFF000000u; // texture alpha alone
        texture_->Tint(diffuse);
        SDL_SetTextureBlendMode(t, texture_->opaque && (diffuse >> 24) == 0xFF && blend_ == SDL_BLENDMODE_BLEND
                                       ? SDL_BLENDMODE_NONE
                                       : blend_);
        texture_->Filter(renderer_, linear_);
        // An unturned copy of the same size skips the turning copy's extra surfaces.
        int r = flip == SDL_FLIP_NONE && float(src.w) == dst.w && float(src.h) == dst.h
                    ? SDL_RenderCopyF(renderer_, t, &src, &dst)
                    : SDL_RenderCopyExF(renderer_, t, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        return r == 0 ? D3D_OK : D3DERR_GENERIC;
    }

    int32_t ReadTarget(uint32_t* argb, int pitchWords) override {
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb, pitchWords * 4) != 0)
            return D3DERR_GENERIC;
        const int w = width_, h = height_; // locals: the stores below cannot change them
        for (int y = 0; y < h; ++y) {
            uint32_t* row = argb + size_t(y) * size_t(pitchWords);
            for (int x = 0; x < w; ++x)
                row[x] |= 0xFF000000u;
        }
        return D3D_OK;
    }

private:
    // SRCALPHA/INVSRCALPHA is SDL's blend, SRCALPHA/ONE its add; ONE/ONE a composed mode
    // where the renderer takes one, else add. Pairs SDL has no mode for draw as blend.
    int32_t ApplyBlendStates() {
        if (!blendEnabled_)
            blend_ = SDL_BLENDMODE_NONE;
        else if (destBlend_ == kBlendOne)
            blend_ = srcBlend_ == kBlendOne ? oneOne_ : SDL_BLENDMODE_ADD;
        else
            blend_ = SDL_BLENDMODE_BLEND;
        return SDL_SetRenderDrawBlendMode(renderer_, blend_) == 0 ? D3D_OK : D3DERR_GENERIC;
    }
    // With texture alpha alone the vertex alpha plays no part.
    SDL_Color VertexColor(uint32_t argb) const {
        SDL_Color c = ToColor(argb);
        if (selectTextureAlpha_ && texture_)
            c.a = 255;
        return c;
    }

    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    bool video_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SdlTexture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    SDL_BlendMode oneOne_ = SDL_BLENDMODE_ADD;
    bool blendEnabled_ = true;
    uint32_t srcBlend_ = kBlendSrcAlpha, destBlend_ = kBlendInvSrcAlpha;
    bool selectTextureAlpha_ = false;
    bool linear_ = false;
    std::string name_;
    std::string driverFile_;
    uint64_t videoMemory_ = 0;
    bool videoMemoryKnown_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_FPoint> points_;
    std::vector<int> indices_;
};

} // namespace

namespace {

// OpenGL's names on a hidden window with a bare context; the answer is noted for the
// process. False where SDL has no OpenGL renderer or no context can be made.
bool AskOpenGl(Renderer3DIdentity& out) {
    bool hardware = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        bool renderer = false;
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n && !renderer; ++i) {
            SDL_RendererInfo info;
            renderer = SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "opengl") == 0;
        }
        SDL_Window* window = renderer ? SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                                         SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)
                                      : nullptr;
        if (SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr) {
            hardware = CurrentGlInHardware();
            if (hardware) {
                out.hardware = true;
                // As the OpenGL device names itself.
                out.identity = "opengl: " + GlString(0x1F00) + ", " + GlString(0x1F01);
                out.driverFile = LoadedGlDriver();
                out.videoMemoryKnown = SdlDevice3D::QueryGlVideoMemory(out.videoMemory);
            }
            SDL_GL_DeleteContext(context);
        }
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    NoteHardwareGl(hardware);
    return hardware;
}

} // namespace

bool HardwareRasteriser3D() {
    if (!SdlDevice3D::HintAllowsOpenGl())
        return false;
    Renderer3DIdentity unused;
    if (KnownHardwareGl() < 0)
        AskOpenGl(unused);
    return KnownHardwareGl() == 1;
}

bool IdentifyPreferredRenderer3D(Renderer3DIdentity& out) {
    out = Renderer3DIdentity();
    if (SdlDevice3D::HintAllowsOpenGl() && KnownHardwareGl() != 0 && AskOpenGl(out))
        return true;
    // SDL's software renderer needs no window: a device of one pixel names it.
    std::unique_ptr<Device3D> software = CreateSdlDevice3D(1, 1, nullptr, Renderer3D::Software);
    if (!software)
        return false;
    out.identity = software->Identity();
    return true;
}

namespace {

// The first line of a small system file; empty when it cannot be read.
std::string FirstLine(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return std::string();
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    std::string text = read ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

std::string QuickRenderer3DKey() {
    std::string key = "v1";
    auto add = [&key](const char* name, const std::string& value) {
        key += ';';
        key += name;
        key += '=';
        key += value;
    };
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    add("render", hint ? hint : "");
    // The displays as the video driver tells them; its own start when nobody made it yet.
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (started || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const char* video = SDL_GetCurrentVideoDriver();
        add("video", video ? video : "");
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            const char* name = SDL_GetDisplayName(i);
            SDL_DisplayMode mode{};
            SDL_GetDesktopDisplayMode(i, &mode);
            add("display", std::string(name ? name : "") + " " + std::to_string(mode.w) + "x" + std::to_string(mode.h) +
                               "@" + std::to_string(mode.refresh_rate) + "/" + std::to_string(mode.format));
        }
        if (!started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "LIBGL_ALWAYS_INDIRECT",
                             "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME",
                             "__NV_PRIME_RENDER_OFFLOAD", "DRI_PRIME", "SDL_OPENGL_LIBRARY", "SDL_VIDEO_GL_DRIVER",
                             "LD_LIBRARY_PATH", "LD_PRELOAD"}) {
        const char* value = std::getenv(name);
        add(name, value ? value : "");
    }
    struct stat st {};
    if (::stat("/etc/ld.so.cache", &st) == 0)
        add("libraries", std::to_string((long long)st.st_mtime) + "." + std::to_string((long long)st.st_size));
    // The graphics devices (card0, not its outputs such as card0-HDMI-A-1) and their makers.
    if (DIR* folder = ::opendir("/sys/class/drm")) {
        std::vector<std::string> cards;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.compare(0, 4, "card") == 0 && name.find('-') == std::string::npos) {
                const std::string device = "/sys/class/drm/" + name + "/device/";
                cards.push_back(name + ":" + FirstLine(device + "vendor") + ":" + FirstLine(device + "device"));
            }
        }
        ::closedir(folder);
        std::sort(cards.begin(), cards.end());
        for (const std::string& card : cards)
            add("card", card);
    }
    add("nvidia", FirstLine("/proc/driver/nvidia/version"));
    return key;
}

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
