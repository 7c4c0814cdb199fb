// Finding an image file among the formats, joining it with its "_" alpha image, and
// the loaders that open files.
#include "framework/MissingData.h"
#include "framework/files/FileNames.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/codecs/GroupFileSource.h"
#include "framework/graphics/codecs/ImageLib.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>

namespace ImageLib {

namespace {

using Decoder = std::unique_ptr<Image> (*)(const uint8_t*, size_t);

// TGA, PNG and GIF are read whole before decoding.
std::unique_ptr<Image> LoadWhole(const std::string& fileName, Decoder decode) {
    std::vector<uint8_t> data;
    {
        // The inner scope closes the file before the decoding starts.
        GroupFileSource file;
        if (!file.Open(fileName) || !file.ReadAll(data))
            return nullptr;
    }
    return decode(data.data(), data.size());
}

// For readers that need all the bytes in memory; a failed open or read ends the chain before read
// is called.
bool SizeOfWhole(const std::string& fileName, bool (*read)(const uint8_t*, size_t, int&, int&), int& width,
                 int& height) {
    std::vector<uint8_t> data;
    GroupFileSource file;
    return file.Open(fileName) && file.ReadAll(data) && read(data.data(), data.size(), width, height);
}

bool SizeOfTga(const std::string& fileName, int& width, int& height) {
    return SizeOfWhole(fileName, ReadTgaSize, width, height);
}
bool SizeOfPng(const std::string& fileName, int& width, int& height) {
    return SizeOfWhole(fileName, ReadPngSize, width, height);
}
// Hands the open file to the reader as a byte source, so the file need not be loaded whole first.
bool SizeOfJpeg(const std::string& fileName, int& width, int& height) {
    GroupFileSource file;
    return file.Open(fileName) && ReadJpegSize(file, width, height);
}

} // namespace

std::unique_ptr<Image> LoadTgaImage(const std::string& fileName) { return LoadWhole(fileName, DecodeTga); }
std::unique_ptr<Image> LoadPngImage(const std::string& fileName) { return LoadWhole(fileName, DecodePng); }
std::unique_ptr<Image> LoadGifImage(const std::string& fileName) { return LoadWhole(fileName, DecodeGif); }

std::unique_ptr<Image> LoadJpegImage(const std::string& fileName) {
    GroupFileSource file;
    if (!file.Open(fileName))
        return nullptr;
    return DecodeJpeg(file);
}

std::unique_ptr<Image> LoadJ2kImage(const std::string& fileName) {
    // Asked first, so that without the codec no file is opened.
    if (!J2kCodecLoaded())
        return nullptr;
    GroupFileSource file;
    if (!file.Open(fileName))
        return nullptr;
    return DecodeJ2k(file);
}

namespace {

using Loader = std::unique_ptr<Image> (*)(const std::string&);
// Null: the size is the decoded picture's.
using SizeReader = bool (*)(const std::string&, int&, int&);

// One row of the search table. Where size is null, the search has to decode the picture to learn
// its dimensions.
struct Format {
    const char* extension;
    Loader load;
    SizeReader size;
};

const Format kFormats[] = {
    {".tga", LoadTgaImage, SizeOfTga}, {".jpg", LoadJpegImage, SizeOfJpeg}, {".png", LoadPngImage, SizeOfPng},
    {".gif", LoadGifImage, nullptr},   {".j2k", LoadJ2kImage, nullptr},     {".jp2", LoadJ2kImage, nullptr},
};

// Splits name at its extension, if any.
void SplitExtension(const std::string& name, std::string& base, std::string& extension) {
    size_t dot = name.rfind('.');
    size_t separator = name.find_last_of("\\/");
    base = name;
    extension.clear();
    // A dot before the last separator belongs to a folder: "v1.2/logo" has no extension, while
    // "ui/logo.tga" splits into "ui/logo" and ".tga".
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
        extension = name.substr(dot);
        base = name.substr(0, dot);
    }
}

// The two names a picture's alpha image may have: "_name", then "name_".
std::string AlphaName(const std::string& name, bool first) {
    if (!first)
        return name + "_";
    // The underscore goes before the file name, not the folder: "ui/logo" becomes "ui/_logo".
    size_t separator = name.find_last_of("\\/");
    std::string folder = separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
    std::string file = separator == std::string::npos ? name : name.substr(separator + 1);
    return folder + "_" + file;
}

// The first format that reads: its size, the picture's.
bool FindImageSize(const std::string& name, int& width, int& height) {
    std::string base, extension;
    SplitExtension(name, base, extension);
    // A given extension limits the search to its own format, and one not in the table finds
    // nothing. Case is ignored in the match, but the file is opened with the table's spelling:
    // "logo.TGA" is looked up as "logo.tga".
    for (const Format& format : kFormats) {
        if (!extension.empty() && strcasecmp(extension.c_str(), format.extension) != 0)
            continue;
        if (format.size) {
            if (format.size(base + format.extension, width, height))
                return true;
        } else if (std::unique_ptr<Image> image = format.load(base + format.extension)) {
            width = image->width;
            height = image->height;
            return true;
        }
    }
    return false;
}

// Loads the colour picture from the first format that decodes, then joins the alpha image to it.
// Searching for the alpha image calls this function again with withAlpha false, which keeps the
// recursion one level deep. Null only when neither picture is found.
std::unique_ptr<Image> FindImageByName(const std::string& name, bool withAlpha) {
    std::string base, extension;
    SplitExtension(name, base, extension);
    std::unique_ptr<Image> color;
    for (const Format& format : kFormats) {
        if (!extension.empty() && strcasecmp(extension.c_str(), format.extension) != 0)
            continue;
        color = format.load(base + format.extension);
        if (color)
            break;
    }
    if (!withAlpha)
        return color;

    std::unique_ptr<Image> alpha = FindImageByName(AlphaName(name, true), false);
    if (!alpha)
        alpha = FindImageByName(AlphaName(name, false), false);
    if (!alpha)
        return color;

    if (color) {
        // An alpha image of another size is ignored, and the colour picture keeps the alpha it was
        // loaded with.
        if (color->width == alpha->width && color->height == alpha->height) {
            uint32_t* c = color->pixels.get();
            const uint32_t* a = alpha->pixels.get();
            // Colour 0xFF102030 with alpha pixel 0xFF808080 gives 0x80102030.
            for (size_t i = 0, n = color->PixelCount(); i < n; ++i)
                c[i] = (c[i] & 0x00FFFFFFu) | (a[i] & 0xFFu) << 24;
        }
        return color;
    }
    uint32_t* p = alpha->pixels.get();
    // With no colour picture the result is a single colour of varying alpha: a blue value of 0x40
    // with the default colour gives 0x40FFFFFF.
    const uint32_t rgb = AlphaImageColor & 0x00FFFFFFu;
    for (size_t i = 0, n = alpha->PixelCount(); i < n; ++i)
        p[i] = (p[i] & 0xFFu) << 24 | rgb;
    return alpha;
}

} // namespace

namespace {

// Pictures decoded from a data folder that does not change while the process runs (a test
// program's generated data), kept by name up to a budget: every game a test program
// starts decodes the same start pictures again. Readers share them read-only.
struct KeptPictures {
    static constexpr size_t kBudgetBytes = size_t(256) << 20;
    std::mutex lock;
    std::string folder;
    size_t bytes = 0;
    std::map<std::string, std::shared_ptr<const Image>> pictures;
    // The sizes read from the files' headers: every layout a game loads asks for them.
    std::map<std::string, std::pair<int, int>> sizes;

    // Under the lock: what was kept of another folder goes.
    void Follow(const std::string& from) {
        // Clearing the maps does not pull pictures away from readers still holding them, since
        // each has its own shared_ptr.
        if (folder == from)
            return;
        folder = from;
        pictures.clear();
        sizes.clear();
        bytes = 0;
    }
};

KeptPictures& ThePictures() {
    // Built at the first call, which the language makes safe between threads; the lock inside
    // guards everything after that.
    static KeptPictures kept;
    return kept;
}

// A deep copy for callers that may change the pixels. Only the picture's own words are copied, not
// the spare one past them.
std::unique_ptr<Image> CopyOf(const Image& image) {
    auto copy = std::make_unique<Image>();
    copy->Allocate(image.width, image.height);
    std::memcpy(copy->pixels.get(), image.pixels.get(), image.PixelCount() * sizeof(uint32_t));
    return copy;
}

// Everything that changes the result must be in the key. The alpha colour is part of it because a
// picture made from an alpha image alone takes its RGB from there: "UI/LOGO" with alpha and the
// default colour gives "UI/LOGO|A16777215".
std::string KeyOf(const std::string& name, bool withAlpha) {
    return Zestra::StringToUpper(name) + (withAlpha ? "|A" : "|") + std::to_string(AlphaImageColor);
}

std::unique_ptr<Image> DecodeImageByName(const std::string& name, bool withAlpha) {
    std::unique_ptr<Image> found;
    {
        // The formats and the alpha image are tried in turn: only a name none of them
        // answers is missing.
        Zestra::QuietLookups quiet;
        found = FindImageByName(name, withAlpha);
    }
    if (!found)
        Zestra::ReportMissing(Zestra::MissingKind::kFile, name);
    return found;
}

} // namespace

const Image* LoadedImage::get() const { return kept ? kept.get() : own.get(); }

// Without an unchanging folder each call decodes a picture for the caller. With one, the kept
// pictures are searched first and a newly decoded one is added. The lock is released during the
// decoding so that other threads are not held up; the state therefore has to be checked again
// before anything is stored.
LoadedImage LoadImageForReading(const std::string& name, bool withAlpha) {
    LoadedImage loaded;
    const std::string folder = Zestra::UnchangingFolderInUse();
    if (folder.empty()) {
        loaded.own = DecodeImageByName(name, withAlpha);
        return loaded;
    }
    KeptPictures& kept = ThePictures();
    const std::string key = KeyOf(name, withAlpha);
    {
        std::lock_guard<std::mutex> guard(kept.lock);
        kept.Follow(folder);
        auto found = kept.pictures.find(key);
        if (found != kept.pictures.end()) {
            loaded.kept = found->second;
            return loaded;
        }
    }
    loaded.own = DecodeImageByName(name, withAlpha);
    if (!loaded.own)
        return loaded;
    const size_t bytes = loaded.own->PixelCount() * sizeof(uint32_t);
    std::lock_guard<std::mutex> guard(kept.lock);
    // Another thread may have switched the folder meanwhile, and this picture must not be filed
    // under the new one. Nothing is evicted for space: a picture that would exceed the budget
    // stays the caller's own.
    if (kept.folder == folder && kept.bytes + bytes <= KeptPictures::kBudgetBytes) {
        // If another thread stored the same key first, emplace keeps that picture and the one
        // decoded here is freed; all readers then share the first, and its bytes are counted once.
        auto placed = kept.pictures.emplace(key, std::shared_ptr<const Image>(std::move(loaded.own)));
        if (placed.second)
            kept.bytes += bytes;
        loaded.kept = placed.first->second;
        loaded.own.reset();
    }
    return loaded;
}

// The result is the caller's to modify, so a kept picture is copied; one of the caller's own is
// moved out without a copy.
std::unique_ptr<Image> LoadImageByName(const std::string& name, bool withAlpha) {
    LoadedImage loaded = LoadImageForReading(name, withAlpha);
    return loaded.kept ? CopyOf(*loaded.kept) : std::move(loaded.own);
}

namespace {

// Only looks: on a different folder it reports a miss and leaves the kept data alone, while
// KeepSize is what switches folders.
bool FindKeptSize(const std::string& folder, const std::string& key, int& width, int& height) {
    KeptPictures& kept = ThePictures();
    std::lock_guard<std::mutex> guard(kept.lock);
    if (kept.folder != folder)
        return false;
    auto found = kept.sizes.find(key);
    if (found == kept.sizes.end())
        return false;
    width = found->second.first;
    height = found->second.second;
    return true;
}

// Follow comes first, so that sizes of two folders never mix. A size already stored under the key
// is left as it is.
void KeepSize(const std::string& folder, const std::string& key, int width, int height) {
    KeptPictures& kept = ThePictures();
    std::lock_guard<std::mutex> guard(kept.lock);
    kept.Follow(folder);
    kept.sizes.emplace(key, std::make_pair(width, height));
}

} // namespace

bool ReadImageSizeByName(const std::string& name, bool withAlpha, int& width, int& height) {
    // Of a folder declared unchanging, a size once read is kept for every later game.
    const std::string folder = Zestra::UnchangingFolderInUse();
    // The key is needed only where sizes are kept, so otherwise it is not built.
    const std::string key = folder.empty() ? std::string() : KeyOf(name, withAlpha);
    if (!folder.empty() && FindKeptSize(folder, key, width, height))
        return true;
    bool found;
    {
        Zestra::QuietLookups quiet;
        // A picture missing its colour file is its alpha image alone.
        found = FindImageSize(name, width, height) ||
                (withAlpha && (FindImageSize(AlphaName(name, true), width, height) ||
                               FindImageSize(AlphaName(name, false), width, height)));
    }
    // Misses are not kept: asking again for a missing picture searches the files and reports it
    // once more.
    if (!found)
        Zestra::ReportMissing(Zestra::MissingKind::kFile, name);
    else if (!folder.empty())
        KeepSize(folder, key, width, height);
    return found;
}

} // namespace ImageLib
