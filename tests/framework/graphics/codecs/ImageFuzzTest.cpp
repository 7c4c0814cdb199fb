// Seeded mutations of valid files of every format: no crash, hang or huge allocation
// (under the sanitizers every allocation is watched).
#include "framework/graphics/codecs/ImageDecodeLimits.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/J2kCodec.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include <zlib.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
// Without the address sanitizer this stays undefined, so no hook is installed and the size check
// at the end of Fuzz is compiled out.
#define WATCH_ALLOCATIONS 1
#endif

using namespace image_fixtures;

namespace {

// Largest single request since Fuzz last reset it, not a running total. It is atomic because the
// hook runs on whichever thread allocates.
std::atomic<size_t> largestAllocation{0};

#ifdef WATCH_ALLOCATIONS
void OnMalloc(const volatile void*, size_t size) {
    size_t seen = largestAllocation.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends either when this size is stored or when
    // another thread has recorded one at least as large.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
void OnFree(const volatile void*) {}
#endif

void WatchAllocations() {
#ifdef WATCH_ALLOCATIONS
    // The static initialiser runs once per process, so the hooks go in a single time although each
    // Fuzz call comes through here.
    static bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    (void)installed;
#endif
}

// A few random edits: bit flips, bytes set to edge values, fields of 0xFF, cuts,
// duplicated and removed pieces.
std::string Mutate(const std::string& seed, std::mt19937& rng) {
    std::string s = seed;
    int edits = 1 + int(rng() % 4);
    // One to four edits. A cut at position 0 empties the string, and the test for empty then stops
    // the loop before rng() % s.size() would divide by zero.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        size_t at = rng() % s.size();
        switch (rng() % 7) {
        case 0: s[at] = char(s[at] ^ (1 << (rng() % 8))); break;
        case 1: s[at] = char(rng()); break;
        case 2: s[at] = char((rng() & 1) ? 0xFF : 0x00); break;
        case 3:
            for (size_t k = at; k < at + 4 && k < s.size(); ++k)
                s[k] = char(0xFF);
            break;
        case 4: s.resize(at); break;
        // The piece is 1 to 64 bytes long; substr shortens it at the end of the string and returns
        // a copy, so inserting into s does not disturb it.
        case 5: s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 64)); break;
        case 6: s.erase(at, 1 + rng() % 16); break;
        }
    }
    return s;
}

// Rewrites every chunk's CRC, so that mutations reach past libpng's checksums.
std::string FixPngCrcs(std::string s) {
    // Chunks start after the 8-byte PNG signature. Each has 4 bytes of length, 4 of type, the data
    // and 4 of CRC, which is the 12 bytes added to length below.
    size_t at = 8;
    while (at + 12 <= s.size()) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(s.data()) + at;
        size_t length = size_t(b[0]) << 24 | size_t(b[1]) << 16 | size_t(b[2]) << 8 | b[3];
        // A mutated length can point past the end, and then no later chunk can be found. The loop
        // condition keeps the subtraction from wrapping, and comparing this way avoids an
        // overflowing sum.
        if (length > s.size() - at - 12)
            break;
        // The CRC covers type and data but not the length field. For a 13-byte header chunk that
        // is 17 bytes from offset 4, with the result stored big-endian at offset 21.
        uint32_t crc = uint32_t(crc32(0, b + 4, uInt(length + 4)));
        for (int k = 0; k < 4; ++k)
            s[at + 8 + length + size_t(k)] = char(crc >> (24 - 8 * k));
        at += length + 12;
    }
    return s;
}

using Decoder = std::unique_ptr<ImageLib::Image> (*)(const std::string&);

// Gives decoders that read from a ByteSource the plain string signature Fuzz expects. The source
// lives on this stack frame, for the length of the call.
std::unique_ptr<ImageLib::Image> ViaSource(std::unique_ptr<ImageLib::Image> (*decode)(ImageLib::ByteSource&),
                                           const std::string& bytes) {
    ImageLib::MemorySource source(bytes.data(), bytes.size());
    return decode(source);
}

// The seed list must not be empty, since seeds[0] is read. A null image is an accepted result for
// a mutated input; an image that does load must respect the pixel limit.
void Fuzz(const char* format, Decoder decode, const std::vector<std::string>& seeds, int rounds) {
    WatchAllocations();
    for (const std::string& seed : seeds)
        ASSERT_TRUE(decode(seed)) << format << ": the seed itself must load";
    // The fixed number makes a failing round repeatable, and the length of the first seed varies
    // the sequence between formats.
    std::mt19937 rng(20240611u + unsigned(seeds[0].size()));
    // Reset after the seeds were decoded, so that earlier work does not count against this
    // format's limit.
    largestAllocation = 0;
    int loaded = 0;
    for (int i = 0; i < rounds; ++i) {
        std::string input = Mutate(seeds[size_t(i) % seeds.size()], rng);
        auto image = decode(input);
        if (image) {
            ++loaded;
            ASSERT_LE(image->PixelCount(), ImageLib::kMaxDecodedPixels) << format << " round " << i;
        }
    }
#ifdef WATCH_ALLOCATIONS
    // The bound is 67,108,864 bytes for any one allocation.
    EXPECT_LE(largestAllocation.load(), size_t(64) << 20) << format;
#endif
    ::testing::Test::RecordProperty(format, loaded);
}

// The file is read back before dir goes out of scope. A failed save gives an empty string, and
// quality matters for JPEG alone.
std::string Saved(bool png, const ImageLib::Image& picture, int quality) {
    testing_support::TempDir dir;
    std::string path = dir.Path() + "seed";
    bool ok = png ? ImageLib::SavePngImage(path, picture) : ImageLib::SaveJpegImage(path, picture, quality);
    return ok ? dir.Read("seed") : std::string();
}

std::vector<uint32_t> Gradient(int width, int height) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(uint32_t(x * 16) << 24 | uint32_t(y * 16) << 16 | uint32_t(x * y) << 8 | 0x40);
    return pixels;
}

} // namespace

TEST(ImageFuzz, Png) {
    auto picture = MakePicture(16, 16, Gradient(16, 16));
    std::string seed = Saved(true, *picture, 0);
    Fuzz("png", [](const std::string& b) { return ImageLib::DecodePng((const uint8_t*)b.data(), b.size()); },
         {seed}, 1500);
    Fuzz("png with checksums fixed",
         [](const std::string& b) {
             // The checksums are repaired after the mutation, on a copy; the run above leaves them
             // broken and so exercises the rejection path as well.
             std::string fixed = FixPngCrcs(b);
             return ImageLib::DecodePng((const uint8_t*)fixed.data(), fixed.size());
         },
         {seed}, 2500);
}

TEST(ImageFuzz, Jpeg) {
    auto picture = MakePicture(16, 16, Gradient(16, 16));
    Fuzz("jpeg", [](const std::string& b) { return ViaSource(ImageLib::DecodeJpeg, b); },
         {Saved(false, *picture, 90), EncodeJpeg(Gradient(16, 16), 16, 16, false, true)}, 3000);
}

TEST(ImageFuzz, Tga) {
    Fuzz("tga", [](const std::string& b) { return ImageLib::DecodeTga((const uint8_t*)b.data(), b.size()); },
         {Tga(4, 4, 32, 0x28, 3, Gradient(4, 4))}, 1000);
}

TEST(ImageFuzz, Gif) {
    Fuzz("gif", [](const std::string& b) { return ImageLib::DecodeGif((const uint8_t*)b.data(), b.size()); },
         {Bytes(kGifCompressed, sizeof kGifCompressed), Bytes(kGif89Transparent, sizeof kGif89Transparent),
          Bytes(kGifInterlaced, sizeof kGifInterlaced)},
         4000);
}

TEST(ImageFuzz, J2k) {
    ImageLib::LoadJ2kCodecLibrary();
    std::vector<uint32_t> pixels = Gradient(16, 16);
    std::string jp2, j2k;
    // An assertion, because a failed encode would leave Fuzz without a usable seed.
    ASSERT_TRUE(platform::EncodeJ2k(pixels.data(), 16, 16, true, true, jp2));
    ASSERT_TRUE(platform::EncodeJ2k(pixels.data(), 16, 16, false, false, j2k));
    Fuzz("j2k", [](const std::string& b) { return ViaSource(ImageLib::DecodeJ2k, b); }, {jp2, j2k}, 2500);
}
