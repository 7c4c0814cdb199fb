// Uploads the presented picture into a streaming texture once per frame and lets the
// renderer scale it into the destination rectangle; 16-bit pictures are uploaded as
// they are and converted by the renderer.
#include "platform/SdlPresenter.h"

#include <SDL.h>

namespace platform {

namespace {

Uint32 TextureFormat(const PixelFormat& f) {
    if (f == PixelFormat::Rgb565())
        return SDL_PIXELFORMAT_RGB565;
    if (f == PixelFormat::Rgb555())
        return SDL_PIXELFORMAT_RGB555;
    return SDL_PIXELFORMAT_RGB888;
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
        if (!renderer_) {
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (!renderer_)
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer_)
                return false;
        }
        Uint32 kind = TextureFormat(format);
        if (!texture_ || width != width_ || height != height_ || kind != kind_) {
            if (texture_)
                SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, kind, SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!texture_)
                return false;
            width_ = width, height_ = height, kind_ = kind;
        }
        const int bytes = format.bitsPerPixel / 8;
        SDL_Rect area{source.left, source.top, source.Width(), source.Height()};
        if (area.w <= 0 || area.h <= 0 ||
            SDL_UpdateTexture(texture_, &area, pixels + size_t(source.top) * size_t(pitch) + size_t(source.left * bytes),
                              pitch) != 0)
            return false;
        // A part of the picture lands where the whole picture would put it.
        SDL_Rect to{dest.left, dest.top, dest.Width(), dest.Height()};
        if (area.w != width || area.h != height) {
            to.w = int(int64_t(dest.Width()) * width / area.w);
            to.h = int(int64_t(dest.Height()) * height / area.h);
            to.x = dest.left - int(int64_t(source.left) * to.w / width);
            to.y = dest.top - int(int64_t(source.top) * to.h / height);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (SDL_RenderCopy(renderer_, texture_, nullptr, &to) != 0)
            return false;
        SDL_RenderPresent(renderer_);
        return true;
    }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    Uint32 kind_ = 0;
};

} // namespace

std::unique_ptr<Presenter> CreateSdlPresenter(SDL_Window* window) { return std::make_unique<SdlPresenter>(window); }

} // namespace platform
