#pragma once
// Image files: loaders for TGA, JPEG, PNG, GIF and JPEG-2000 into plain 32-bit pictures,
// the name resolution with separate "_" alpha images, and the JPEG and PNG writers.
// Every file is read through the group file system.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ImageLib {

// A loaded picture: width x height words 0xAARRGGBB, top row first, no padding.
class Image {
public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    // Sets the size and allocates the pixels (left uninitialised), with one spare word past
    // the last: a memory image takes the buffer over and keeps its end marker there.
    void Allocate(int w, int h);
    size_t PixelCount() const { return size_t(width) * size_t(height); }

    int width = 0;
    int height = 0;
    std::unique_ptr<uint32_t[]> pixels;
};

// RGB of a picture that is an alpha image alone; white unless a loader's caller
// changes it for one load.
extern uint32_t AlphaImageColor;

// name: relative to the program folder, with or without an extension. Without an
// extension the formats are tried in the order tga, jpg, png, gif, j2k, jp2. With
// withAlpha, "_name" or else "name_" is looked for and its blue channel becomes the alpha.
std::unique_ptr<Image> LoadImageByName(const std::string& name, bool withAlpha);

// The size LoadImageByName's picture would have, from the files' headers where the
// format allows (the pixels are not decoded); false, reported missing, where it would
// load nothing. A file whose header and structure are sound but whose compressed pixels
// are damaged gets its size here though it would not load.
bool ReadImageSizeByName(const std::string& name, bool withAlpha, int& width, int& height);

// A picture as LoadImageByName finds it, for a reader that leaves its pixels as they are:
// while the data folder is declared unchanging, the picture kept for the whole process,
// shared read-only with every other load of it (kept); otherwise one of the caller's own.
struct LoadedImage {
    std::shared_ptr<const Image> kept;
    std::unique_ptr<Image> own;
    // Null when the picture is missing.
    const Image* get() const;
    explicit operator bool() const { return get() != nullptr; }
};
LoadedImage LoadImageForReading(const std::string& name, bool withAlpha);

std::unique_ptr<Image> LoadTgaImage(const std::string& fileName);
std::unique_ptr<Image> LoadJpegImage(const std::string& fileName);
std::unique_ptr<Image> LoadPngImage(const std::string& fileName);
std::unique_ptr<Image> LoadGifImage(const std::string& fileName);
std::unique_ptr<Image> LoadJ2kImage(const std::string& fileName);

// Write through a temporary file that replaces path only when complete.
bool SaveJpegImage(const std::string& path, const Image& image, int quality);
bool SavePngImage(const std::string& path, const Image& image);

// The JPEG-2000 codec: the application loads it at start and frees it at shutdown.
// Without it, JPEG-2000 files do not load.
void LoadJ2kCodecLibrary();
void FreeJ2kCodecLibrary();
bool J2kCodecLoaded();

// A source of file bytes for the decoders.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Bytes delivered, fewer at the end.
    virtual int Read(void* buffer, int count) = 0;
    // Position from the start, clamped into the data; returns the new position.
    virtual int Seek(int64_t position) = 0;
    virtual int Size() const = 0;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    int Read(void* buffer, int count) override;
    int Seek(int64_t position) override;
    int Size() const override { return int(size_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// The decoders behind the loaders, on bytes already in hand. Each returns null for a
// file it refuses; sizes in headers are checked against the data before allocating.
std::unique_ptr<Image> DecodeTga(const uint8_t* data, size_t size);
std::unique_ptr<Image> DecodePng(const uint8_t* data, size_t size);
std::unique_ptr<Image> DecodeGif(const uint8_t* data, size_t size);
std::unique_ptr<Image> DecodeJpeg(ByteSource& source);
std::unique_ptr<Image> DecodeJ2k(ByteSource& source);
// The size the decoder would give, from the header (and for PNG the chunks' structure).
bool ReadTgaSize(const uint8_t* data, size_t size, int& width, int& height);
bool ReadPngSize(const uint8_t* data, size_t size, int& width, int& height);
bool ReadJpegSize(ByteSource& source, int& width, int& height);

} // namespace ImageLib
