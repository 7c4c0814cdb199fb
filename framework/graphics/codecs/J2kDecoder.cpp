// JPEG-2000 through the codec table: the application loads the codec at start; the
// first decode binds its entry points and checks its version.
#include "framework/graphics/codecs/ImageDecodeLimits.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/J2kCodec.h"

#include <mutex>

namespace ImageLib {

namespace {

// Wavelet coding of a flat picture reaches very high ratios; beyond the free size a
// picture needs some data in proportion.
constexpr uint64_t kJ2kPixelsPerByte = 1024;

std::mutex codecMutex; // guards the codec binding below
const platform::J2kCodecTable* codecModule = nullptr;
bool codecUnbound = true;

// The codec's entry points, bound on first use; null without a usable codec.
const platform::J2kCodecTable* BoundCodec() {
    std::lock_guard<std::mutex> lock(codecMutex);
    if (!codecModule)
        return nullptr;
    if (codecUnbound) {
        codecUnbound = false;
        const platform::J2kCodecTable* c = codecModule;
        bool complete = c->J2K_getVersion && c->J2K_OpenCustom && c->J2K_OpenFile && c->J2K_Close &&
                        c->J2K_GetInfo && c->J2K_GetResolutionDimensions && c->J2K_Decode &&
                        c->J2K_getLastError && c->J2K_getErrorStr;
        if (!complete || c->J2K_getVersion() < 0x120000)
            codecModule = nullptr;
    }
    return codecModule;
}

int SeekCallback(void* user, int position) {
    return user ? static_cast<ByteSource*>(user)->Seek(position) : 0;
}

int ReadCallback(void* buffer, int count, void* user) {
    return user ? static_cast<ByteSource*>(user)->Read(buffer, count) : 0;
}

void CloseCallback(void*) {}

const platform::J2kCallbacks kCallbacks = {SeekCallback, ReadCallback, CloseCallback};

} // namespace

void LoadJ2kCodecLibrary() {
    std::lock_guard<std::mutex> lock(codecMutex);
    codecModule = platform::LoadJ2kCodec();
    codecUnbound = true;
}

void FreeJ2kCodecLibrary() {
    std::lock_guard<std::mutex> lock(codecMutex);
    codecModule = nullptr;
}

bool J2kCodecLoaded() {
    std::lock_guard<std::mutex> lock(codecMutex);
    return codecModule != nullptr;
}

std::unique_ptr<Image> DecodeJ2k(ByteSource& source) {
    const platform::J2kCodecTable* codec = BoundCodec();
    if (!codec)
        return nullptr;
    void* picture = codec->J2K_OpenCustom(&source, &kCallbacks);
    if (!picture) {
        codec->J2K_getErrorStr(codec->J2K_getLastError());
        return nullptr;
    }
    int width = 0, height = 0, unused = 0;
    if (codec->J2K_GetInfo(picture, &width, &height, &unused) != 0) {
        codec->J2K_Close(picture);
        return nullptr;
    }
    codec->J2K_GetResolutionDimensions(picture, 0, &width, &height);
    if (width <= 0 || height <= 0 ||
        !PictureFitsData(uint64_t(width), uint64_t(height), uint64_t(source.Size()), kJ2kPixelsPerByte)) {
        codec->J2K_Close(picture);
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    image->Allocate(width, height);
    uint8_t* buffer = reinterpret_cast<uint8_t*>(image->pixels.get());
    int size = width * height * 4;
    int pitch = width * 4;
    if (codec->J2K_Decode(picture, &buffer, &size, "bpp=4,rl=0", &pitch) != 0) {
        codec->J2K_Close(picture);
        return nullptr;
    }
    codec->J2K_Close(picture);
    // Always opaque: transparency comes from a "_" alpha image.
    uint32_t* pixels = image->pixels.get();
    for (size_t i = 0, n = image->PixelCount(); i < n; ++i)
        pixels[i] |= 0xFF000000u;
    return image;
}

} // namespace ImageLib
