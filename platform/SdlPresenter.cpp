// Shows the presented picture in an SDL window. Where a renderer draws in hardware the
// picture is written straight into a locked streaming texture (16-bit pictures widened on
// the way) and the renderer scales it into the destination rectangle. Everywhere else
// (no hardware renderer, OpenGL on a software rasteriser, or SDL's render-driver setting
// naming "software") the picture is written straight into the window's own surface,
// which is what SDL's software renderer would copy it into, without that copy. The window
// is cleared only where the picture leaves part of it uncovered.
#include "platform/SdlPresenter.h"

#include "platform/SdlGl.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace platform {

namespace {

// The window surfaces the picture is written into directly: 32-bit, red, green, blue.
bool Writable(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu &&
           surface->pitch % 4 == 0;
}

class SdlPresenter : public Presenter {
public:
    explicit SdlPresenter(SDL_Window* window) : window_(window) {}
    ~SdlPresenter() override {
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
    }

    bool Present(const uint8_t* pixels, int pitch, int width, int height, const PixelFormat& format,
                 const ScreenRect& source, const ScreenRect& dest) override {
        if (!chosen_)
            Choose();
        if (!renderer_)
            return PresentToSurface(pixels, pitch, width, height, format, source, dest);
        return PresentWithRenderer(pixels, pitch, width, height, format, source, dest);
    }

    void Invalidate() override { shown_.Forget(); }
    void HintChanged(const std::vector<ScreenRect>& areas) override { shown_.Hint(areas); }

private:
    // A renderer only where it draws in hardware, or where SDL's setting names one other
    // than the software renderer; else the window's surface.
    void Choose() {
        chosen_ = true;
        const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool named = hint && *hint;
        if (named && SDL_strcasecmp(hint, "software") == 0)
            return UseSurfaceOr();
        // SDL's accelerated renderers here all draw through OpenGL: where the process has
        // found it drawing in software (the 3D test asks first), one made only to be
        // thrown away would cost a GL context and the window's re-creation.
        if (!named && KnownHardwareGl() == 0)
            return UseSurfaceOr();
        renderer_ = SDL_CreateRenderer(window_, -1, named ? 0 : SDL_RENDERER_ACCELERATED);
        if (!renderer_ || named)
            return UseSurfaceOr();
        SDL_RendererInfo info;
        const bool gl = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                        SDL_strncasecmp(info.name, "opengl", 6) == 0;
        if (gl) {
            const bool hardware = CurrentGlInHardware();
            NoteHardwareGl(hardware);
            if (!hardware) {
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
            }
        }
        UseSurfaceOr();
    }

    // Without a renderer: the window's surface when the picture can be written into it,
    // else SDL's software renderer.
    void UseSurfaceOr() {
        if (renderer_)
            return;
        // Unless told otherwise SDL would back the surface with an accelerated renderer
        // (OpenGL, even on a software rasteriser) instead of the system's own.
        if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || !Writable(surface))
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }

    // Only the part of the window where the picture changed is written and sent to the
    // window system; the window's surface keeps the rest from the last present.
    bool PresentToSurface(const uint8_t* pixels, int pitch, int width, int height, const PixelFormat& format,
                          const ScreenRect& source, const ScreenRect& dest) {
        // Asked every time: a resized window gets a new surface.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || !Writable(surface))
            return false;
        if (surface != surface_) {
            surface_ = surface;
            shown_.Forget();
        }
        const ShownPicture::Show show =
            shown_.Compare(pixels, pitch, width, height, format, source, dest, surface->w, surface->h, areas_);
        if (show == ShownPicture::Show::Nothing)
            return true;
        if (SDL_LockSurface(surface) != 0) {
            shown_.Forget();
            return false;
        }
        const bool part = show == ShownPicture::Show::Part;
        if (part)
            for (const ScreenRect& area : areas_)
                ShowPicture(pixels, pitch, format, source, dest, static_cast<uint32_t*>(surface->pixels),
                            surface->pitch / 4, surface->w, surface->h, &area);
        else
            ShowPicture(pixels, pitch, format, source, dest, static_cast<uint32_t*>(surface->pixels), surface->pitch / 4,
                        surface->w, surface->h);
        SDL_UnlockSurface(surface);
        changed_.clear();
        for (const ScreenRect& area : areas_)
            changed_.push_back(SDL_Rect{area.left, area.top, area.Width(), area.Height()});
        const bool ok = part ? SDL_UpdateWindowSurfaceRects(window_, changed_.data(), int(changed_.size())) == 0
                             : SDL_UpdateWindowSurface(window_) == 0;
        if (!ok)
            shown_.Forget();
        return ok;
    }

    bool PresentWithRenderer(const uint8_t* pixels, int pitch, int width, int height, const PixelFormat& format,
                             const ScreenRect& source, const ScreenRect& dest) {
        if (!texture_ || width != width_ || height != height_) {
            if (texture_)
                SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!texture_)
                return false;
            width_ = width, height_ = height;
        }
        SDL_Rect area{source.left, source.top, source.Width(), source.Height()};
        void* bits = nullptr;
        int texturePitch = 0;
        if (area.w <= 0 || area.h <= 0 || SDL_LockTexture(texture_, &area, &bits, &texturePitch) != 0)
            return false;
        const ScreenRect all{0, 0, area.w, area.h};
        ShowPicture(pixels + size_t(source.top) * size_t(pitch) + size_t(source.left * format.bitsPerPixel / 8), pitch,
                    format, all, all, static_cast<uint32_t*>(bits), texturePitch / 4, area.w, area.h);
        SDL_UnlockTexture(texture_);
        // A part of the picture lands where the whole picture would put it.
        SDL_Rect to{dest.left, dest.top, dest.Width(), dest.Height()};
        if (area.w != width || area.h != height) {
            to.w = int(int64_t(dest.Width()) * width / area.w);
            to.h = int(int64_t(dest.Height()) * height / area.h);
            to.x = dest.left - int(int64_t(source.left) * to.w / width);
            to.y = dest.top - int(int64_t(source.top) * to.h / height);
        }
        int outputWidth = 0, outputHeight = 0;
        SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
        if (to.x > 0 || to.y > 0 || to.x + to.w < outputWidth || to.y + to.h < outputHeight) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        if (SDL_RenderCopy(renderer_, texture_, nullptr, &to) != 0)
            return false;
        SDL_RenderPresent(renderer_);
        return true;
    }

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr; // the window surface the remembered picture is in
    ShownPicture shown_;
    std::vector<ScreenRect> areas_; // of the present, kept to spare an allocation each time
    std::vector<SDL_Rect> changed_;
    bool chosen_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

} // namespace

std::unique_ptr<Presenter> CreateSdlPresenter(SDL_Window* window) { return std::make_unique<SdlPresenter>(window); }

} // namespace platform
