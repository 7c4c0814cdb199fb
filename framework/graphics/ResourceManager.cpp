/*
 * Reads XML descriptions of images, sounds and fonts into records, and later loads the resources
 * behind them. Reading a group files each new record twice: in a table by id, which owns it, and
 * in the group's list, which keeps the order of the XML. Loading walks that list one entry at a
 * time, so a caller can step through a group or load it in one go, and the Require methods then
 * hand out what is loaded. Unloading frees the resources but keeps the records, so a group can be
 * loaded again without reading the XML. Errors go through one recorder that keeps the first
 * message until the next read or load clears it.
 */
#include "framework/graphics/ResourceManager.h"

#include "framework/Saturate.h"
#include "framework/XmlReader.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/fonts/Font.h"
#include "framework/graphics/fonts/FontData.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Zestra {

namespace {

const std::string* Attr(const XmlItem& item, const char* name) { return item.FindAttribute(name); }

bool Has(const XmlItem& item, const char* name) { return item.FindAttribute(name) != nullptr; }

std::string AttrOr(const XmlItem& item, const char* name, const std::string& fallback) {
    const std::string* value = item.FindAttribute(name);
    return value ? *value : fallback;
}

// atoi's reading, with numbers past the int range saturated.
int ToInt(const std::string& text) { return SaturateToInt(int64_t(std::strtoll(text.c_str(), nullptr, 10))); }

int IntAttr(const XmlItem& item, const char* name, int fallback) {
    const std::string* value = item.FindAttribute(name);
    return value ? ToInt(*value) : fallback;
}

// A match at position 0 only proves that a begins with b; the equal length makes it the whole
// text.
bool EqualNoCase(const std::string& a, const char* b) { return StrFindNoCase(a.c_str(), b) == 0 && a.size() == std::strlen(b); }

} // namespace

// The id goes back to -1, which LoadNextEntry takes as not loaded, and a second call releases
// nothing.
void ResourceManager::SoundRes::DeleteResource() {
    if (soundId != -1 && sounds)
        sounds->ReleaseSound(soundId);
    soundId = -1;
}

// The font goes before the image, because an ImageFont is built on a plain pointer to the image
// this record owns.
void ResourceManager::FontRes::DeleteResource() {
    font.reset();
    image.reset();
}

// Either pointer may be null: without a host, image and font entries fail to load, and without
// sounds, sound entries do.
ResourceManager::ResourceManager(ResourceHost* host, ResourceSounds* sounds) : mHost(host), mSounds(sounds) {}

// Sound records release their ids through the sounds object here, so that object must outlive the
// manager.
ResourceManager::~ResourceManager() {
    for (ResMap* table : {&mImages, &mSoundTable, &mFonts})
        for (auto& entry : *table)
            entry.second->DeleteResource();
}

// Keeps the first error and ignores later ones, so a caller may report a failure that a deeper
// call has already recorded. It returns false in both cases, which lets callers write "return
// RecordError(...)".
bool ResourceManager::RecordError(const std::string& message) {
    if (mFailed)
        return false;
    mFailed = true;
    mError = message;
    if (mReader) {
        if (mReader->Line() > 0)
            mError += StrFormat(" on Line %d", mReader->Line());
        if (!mReader->FileName().empty())
            mError += " in File '" + mReader->FileName() + "'";
    }
    return false;
}

// The reader must already stand inside the group's element, since reading stops at the end tag
// that closes it. Reading a group name a second time appends to its list.
bool ResourceManager::ReadGroup(XmlReader* reader, const std::string& group) {
    mReader = reader;
    mCurrentGroup = group;
    mCurrentList = &mGroups[group];
    mCurrentPos = 0;
    mError.clear();
    mFailed = false;
    return ReadGroupEntries();
}

// Fills in what the entry kinds share and puts the record into the table and the current list. On
// failure the caller still owns the record, and mAlreadyDefined tells a taken id from a missing
// path.
bool ResourceManager::ReadCommonAttributes(const XmlItem& item, std::unique_ptr<BaseRes>& owned, ResMap& table) {
    BaseRes* record = owned.get();
    mAlreadyDefined = false;
    std::string path = AttrOr(item, "path", "");
    if (path.empty())
        return RecordError("No path specified.");
    record->attributes = item.attributes;
    // A leading "!" marks a special source, not a file, so the default path stays off it.
    // "!program" entries are passed over when the group loads.
    if (path[0] == '!') {
        record->path = path;
        record->fromProgram = path == "!program";
    } else {
        record->path = mDefaultPath + path;
    }
    const std::string* id = Attr(item, "id");
    // Without an id the file name serves: with the prefix IMAGE_, the path screens\back.png gives
    // IMAGE_back.
    record->id = mDefaultIdPrefix + (id ? *id : GetFileNameWithoutExtension(record->path));
    record->group = mCurrentGroup;
    // A null placeholder tests the id first; owned is moved in only once the place is known to be
    // free, so a duplicate leaves the record with the caller.
    auto inserted = table.emplace(record->id, nullptr);
    if (!inserted.second) {
        mAlreadyDefined = true;
        return RecordError("Resource already defined.");
    }
    inserted.first->second = std::move(owned);
    if (mCurrentList)
        mCurrentList->push_back(record);
    return true;
}

// Returns the record that the caller goes on to fill in: the fresh one, or the existing one when
// allowRedefinition lets a known id be described again. Null means the entry is to be given up.
template <class Res>
Res* ResourceManager::TakeEntry(const XmlItem& item, std::unique_ptr<Res> fresh, ResMap& table) {
    Res* record = fresh.get();
    std::unique_ptr<BaseRes> owned = std::move(fresh);
    if (ReadCommonAttributes(item, owned, table))
        return record;
    if (!(mAlreadyDefined && allowRedefinition))
        return nullptr;
    // A permitted redefinition is no error, so the one ReadCommonAttributes has just recorded is
    // cleared.
    mError.clear();
    mFailed = false;
    auto it = table.find(record->id);
    // The existing record keeps its id, group and place in the list, and takes over the new path
    // and attributes. The fresh one dies with owned at the return, so a pointer to it must not
    // leave this function.
    Res* existing = dynamic_cast<Res*>(it->second.get());
    if (existing) {
        existing->path = record->path;
        existing->attributes = record->attributes;
    }
    return existing;
}

bool ResourceManager::ReadSoundEntry(const XmlItem& item) {
    auto fresh = std::make_unique<SoundRes>();
    fresh->type = RES_SOUND;
    fresh->sounds = mSounds;
    SoundRes* record = TakeEntry(item, std::move(fresh), mSoundTable);
    if (!record)
        return false;
    // Text that does not start with a number leaves the field as it was; the same holds for pan.
    if (const std::string* volume = Attr(item, "volume"))
        std::sscanf(volume->c_str(), "%lf", &record->volume);
    if (const std::string* pan = Attr(item, "pan"))
        std::sscanf(pan->c_str(), "%d", &record->pan);
    return true;
}

bool ResourceManager::ReadImageEntry(const XmlItem& item) {
    auto fresh = std::make_unique<ImageRes>();
    fresh->type = RES_IMAGE;
    ImageRes* record = TakeEntry(item, std::move(fresh), mImages);
    if (!record)
        return false;
    record->palettize = !Has(item, "nopal");
    record->a4r4g4b4 = Has(item, "a4r4g4b4");
    record->a8r8g8b8 = Has(item, "a8r8g8b8");
    record->ddsurface = Has(item, "ddsurface");
    record->minSubdivide = Has(item, "minsubdivide");
    bool runs3D = mHost && mHost->DisplayRuns3D();
    // "nobits" applies on each display, "nobits3d" only when it runs 3D and "nobits2d" only when
    // it does not. Without a host the display counts as not 3D.
    record->purgeBits = Has(item, "nobits") || (Has(item, "nobits3d") && runs3D) || (Has(item, "nobits2d") && !runs3D);
    // The default prefix only goes before a named alpha image or grid: alone it is no file.
    std::string alphaImage = AttrOr(item, "alphaimage", ""), alphaGrid = AttrOr(item, "alphagrid", "");
    record->alphaImagePath = alphaImage.empty() ? std::string() : mDefaultPath + alphaImage;
    record->alphaGridPath = alphaGrid.empty() ? std::string() : mDefaultPath + alphaGrid;
    record->variant = AttrOr(item, "variant", "");
    // Read as hexadecimal without alpha, so FF0000 gives 0xFF0000; unreadable text leaves the
    // colour unchanged.
    if (const std::string* color = Attr(item, "alphacolor")) {
        unsigned value = 0xFFFFFF;
        if (std::sscanf(color->c_str(), "%x", &value) == 1)
            record->alphaColor = value;
    }
    // Fewer than one row or column would divide by zero when cels are cut; more than
    // kMaxCels would only make frame tables no picture can fill.
    record->rows = std::clamp(IntAttr(item, "rows", 1), 1, kMaxCels);
    record->cols = std::clamp(IntAttr(item, "cols", 1), 1, kMaxCels);

    std::string anim = AttrOr(item, "anim", "none");
    ImageAnimInfo& info = record->animInfo;
    if (EqualNoCase(anim, "none"))
        info.kind = ImageAnimInfo::None;
    else if (EqualNoCase(anim, "once"))
        info.kind = ImageAnimInfo::Once;
    else if (EqualNoCase(anim, "pingpong"))
        info.kind = ImageAnimInfo::PingPong;
    else if (EqualNoCase(anim, "loop"))
        info.kind = ImageAnimInfo::Loop;
    else
        return RecordError("Invalid animation type.");
    // A still image needs no timing, so its delay and frame map attributes are not read.
    if (info.kind == ImageAnimInfo::None)
        return true;
    info.frameDelay = IntAttr(item, "framedelay", 1);
    int beginDelay = IntAttr(item, "begindelay", 0), endDelay = IntAttr(item, "enddelay", 0);
    if (const std::string* delays = Attr(item, "perframedelay"))
        info.perFrameDelays = ParseIntList(*delays);
    if (const std::string* map = Attr(item, "framemap"))
        info.frameMap = ParseIntList(*map);
    // The larger of the two counts is passed on: 12 for a strip of 1 row and 12 columns, and also
    // for 12 rows and 1 column. The delay list and frame map are stored before this call.
    info.Compute(std::max(record->rows, record->cols), beginDelay, endDelay);
    return true;
}

bool ResourceManager::ReadFontEntry(const XmlItem& item) {
    auto fresh = std::make_unique<FontRes>();
    fresh->type = RES_FONT;
    FontRes* record = TakeEntry(item, std::move(fresh), mFonts);
    if (!record)
        return false;
    record->imagePath = AttrOr(item, "image", "");
    record->tags = AttrOr(item, "tags", "");
    // The "!" kept the default path off, so the marker is still at the front; "!sys:Name" leaves
    // "Name" as the path. The id was already formed from the longer text.
    if (record->path.compare(0, 5, "!sys:") == 0) {
        record->sysFont = true;
        record->path = record->path.substr(5);
        const std::string* size = Attr(item, "size");
        // atoi gives 0 for text that is no number, so the check below catches a missing,
        // unreadable or negative size alike.
        record->pointSize = size ? std::atoi(size->c_str()) : 0;
        if (record->pointSize < 1)
            return RecordError("SysFont needs point size");
        record->bold = Has(item, "bold");
        record->italic = Has(item, "italic");
        record->shadow = Has(item, "shadow");
        record->underline = Has(item, "underline");
    }
    return true;
}

// The defaults apply to the entries that follow. ReadGroup does not reset them, so they carry over
// into the next group until another SetDefaults replaces them.
bool ResourceManager::ReadDefaultsEntry(const XmlItem& item) {
    // Logical file names separate folders with backslashes.
    if (const std::string* path = Attr(item, "path"))
        mDefaultPath = RemoveTrailingSlash(*path) + "\\";
    if (const std::string* prefix = Attr(item, "idprefix"))
        mDefaultIdPrefix = RemoveTrailingSlash(*prefix);
    return true;
}

// Reads entries until the group's own end tag. The first bad entry stops the reading, and records
// made before it stay in the tables.
bool ResourceManager::ReadGroupEntries() {
    if (!mReader)
        return false;
    XmlItem item;
    for (;;) {
        if (!mReader->ReadItem(item))
            return mReader->HasFailed() ? RecordError(mReader->ErrorText()) : RecordError("Unexpected End of File");
        switch (item.type) {
        case XmlItem::TYPE_START: {
            bool ok;
            if (item.value == "Image")
                ok = ReadImageEntry(item);
            else if (item.value == "Sound")
                ok = ReadSoundEntry(item);
            else if (item.value == "Font")
                ok = ReadFontEntry(item);
            else if (item.value == "SetDefaults")
                ok = ReadDefaultsEntry(item);
            else
                return RecordError("Invalid Section '" + item.value + "'");
            if (!ok)
                return false;
            // An entry carries its data in attributes, so its end tag must be the very next item.
            // Taking it here means that an end tag seen by the outer switch closes the group.
            XmlItem end;
            if (!mReader->ReadItem(end))
                return mReader->HasFailed() ? RecordError(mReader->ErrorText()) : RecordError("Unexpected element found.");
            if (end.type != XmlItem::TYPE_END)
                return RecordError("Unexpected element found.");
            break;
        }
        case XmlItem::TYPE_TEXT:
            return RecordError("Element Not Expected '" + item.value + "'");
        case XmlItem::TYPE_END:
            return true;
        default: // instructions and comments
            break;
        }
    }
}

void ResourceManager::UnloadGroup(const std::string& group) {
    UnloadGroupInTable(mImages, group);
    UnloadGroupInTable(mSoundTable, group);
    UnloadGroupInTable(mFonts, group);
    mLoadedGroups.erase(group);
}

// An empty group name matches each record in the table. The records themselves stay, ready to be
// loaded again.
void ResourceManager::UnloadGroupInTable(ResMap& table, const std::string& group) {
    for (auto& entry : table)
        if (group.empty() || entry.second->group == group)
            entry.second->DeleteResource();
}

bool ResourceManager::LoadImageEntry(ImageRes* record) {
    if (!mHost)
        return RecordError(StrFormat("Failed to load image: %s", record->path.c_str()));
    SharedImageHandle handle;
    bool created = false;
    // The colour reaches the decoder through a global, set just for this call and put back to
    // white afterwards so that it does not affect the next image.
    ImageLib::AlphaImageColor = record->alphaColor;
    mHost->AcquireSharedImage(handle, record->path, record->variant, &created);
    ImageLib::AlphaImageColor = 0xFFFFFF;
    auto* image = dynamic_cast<MemoryImage*>(handle.GetImage());
    if (!image)
        return RecordError(StrFormat("Failed to load image: %s", record->path.c_str()));
    // A shared image that already existed has been through these steps before; alpha is merged in
    // only when this call created it.
    if (created) {
        if (!record->alphaImagePath.empty() && !ApplyAlphaImage(record, image))
            return false;
        if (!record->alphaGridPath.empty() && !ApplyAlphaGrid(record, image))
            return false;
    }
    image->RecomputeAlphaFlags();
    // The record takes the handle only after the alpha steps have succeeded, so a failure there
    // leaves the entry unloaded.
    record->handle = std::move(handle);
    bool purge = record->purgeBits;
    if (record->ddsurface) {
        image->RecomputeAlphaFlags();
        // Only an image without alpha is marked for a surface, and its pixels are then dropped
        // below even without a "nobits" attribute.
        if (!image->HasAlpha) {
            if (auto* surfaceImage = dynamic_cast<DDImage*>(image))
                surfaceImage->surfaceWanted = true;
            purge = true;
        }
    }
    // An image that already has a surface is just marked for palettizing; others are converted at
    // once.
    if (record->palettize) {
        auto* surfaceImage = dynamic_cast<DDImage*>(image);
        if (surfaceImage && surfaceImage->HasSurface())
            image->palettizeWanted = true;
        else
            image->Palettize();
    }
    if (record->a4r4g4b4)
        image->textureHints |= MemoryImage::HINT_A4R4G4B4;
    if (record->a8r8g8b8)
        image->textureHints |= MemoryImage::HINT_A8R8G8B8;
    if (record->minSubdivide)
        image->textureHints |= MemoryImage::HINT_MINSUBDIVIDE;
    // The image gets a copy of its own, so the record keeps its description for a later load.
    if (record->animInfo.kind != ImageAnimInfo::None) {
        image->animInfo = std::make_unique<ImageAnimInfo>(record->animInfo);
        image->celRows = record->rows;
        image->celColumns = record->cols;
    }
    // Dropping the pixels comes last, after the steps above that work on them.
    if (purge)
        image->DiscardBits();
    OnEntryLoaded(record);
    return true;
}

// The lowest byte of each pixel in the second picture becomes the alpha of the first, so that
// picture should be grey: 0xFF808080 over 0xFF102030 gives 0x80102030.
bool ResourceManager::ApplyAlphaImage(ImageRes* record, MemoryImage* image) {
    ImageLib::LoadedImage loaded = ImageLib::LoadImageForReading(record->alphaImagePath, false);
    const ImageLib::Image* alpha = loaded.get();
    if (!alpha)
        return RecordError(StrFormat("Failed to load image: %s", record->alphaImagePath.c_str()));
    // The loop below runs over both buffers with one index, so unequal sizes must stop here.
    if (alpha->width != image->width || alpha->height != image->height)
        return RecordError(StrFormat("AlphaImage size mismatch between %s and %s", record->path.c_str(),
                                     record->alphaImagePath.c_str()));
    uint32_t* bits = image->GetBits();
    size_t count = alpha->PixelCount();
    for (size_t i = 0; i < count; ++i)
        bits[i] = (bits[i] & 0x00FFFFFF) | ((alpha->pixels[i] & 0xFF) << 24);
    image->MarkBitsChanged();
    return true;
}

// Lays one cel-sized alpha picture over each cel: a 256 by 128 image with 2 rows and 4 columns
// needs a 64 by 64 grid. ReadImageEntry keeps rows and cols at 1 or more, so the divisions hold.
bool ResourceManager::ApplyAlphaGrid(ImageRes* record, MemoryImage* image) {
    ImageLib::LoadedImage loaded = ImageLib::LoadImageForReading(record->alphaGridPath, false);
    const ImageLib::Image* grid = loaded.get();
    if (!grid)
        return RecordError(StrFormat("Failed to load image: %s", record->alphaGridPath.c_str()));
    int celWidth = image->width / record->cols, celHeight = image->height / record->rows;
    if (grid->width != celWidth || grid->height != celHeight)
        return RecordError(StrFormat("GridAlphaImage size mismatch between %s and %s", record->path.c_str(),
                                     record->alphaGridPath.c_str()));
    uint32_t* bits = image->GetBits();
    for (int row = 0; row < record->rows; ++row)
        for (int col = 0; col < record->cols; ++col)
            for (int y = 0; y < celHeight; ++y) {
                // Start of line y within the cel: with that 256 by 128 image, row 1, column 3 and
                // y 2 give 66 * 256 + 192 = 17088.
                uint32_t* out = bits + size_t(row * celHeight + y) * size_t(image->width) + size_t(col * celWidth);
                const uint32_t* in = grid->pixels.get() + size_t(y) * size_t(celWidth);
                for (int x = 0; x < celWidth; ++x)
                    out[x] = (out[x] & 0x00FFFFFF) | ((in[x] & 0xFF) << 24);
            }
    image->MarkBitsChanged();
    return true;
}

ResourceManager::FontRes* ResourceManager::FindFontEntry(const std::string& id) {
    auto it = mFonts.find(id);
    return it == mFonts.end() ? nullptr : static_cast<FontRes*>(it->second.get());
}

// Four sources are tried in a fixed order: a system font, a font over a named image, a copy of
// another entry's font, and a font made from the path alone. The record gets the font only when it
// is complete.
bool ResourceManager::LoadFontEntry(FontRes* record) {
    if (!mHost)
        return RecordError(StrFormat("Failed to load font: %s", record->path.c_str()));
    std::unique_ptr<Font> font;
    if (record->sysFont) {
        font.reset(mHost->CreateSysFont(record->path, record->pointSize, record->bold, record->italic,
                                        record->underline, record->shadow));
    } else if (!record->imagePath.empty()) {
        // The record keeps the image alive for as long as the font built on it.
        record->image.reset(mHost->LoadImageFile(record->imagePath));
        if (!record->image)
            return RecordError(StrFormat("Failed to load image: %s", record->imagePath.c_str()));
        font = std::make_unique<ImageFont>(record->image.get(), record->path);
    } else if (record->path.compare(0, 5, "!ref:") == 0) {
        // The id is looked up as written, without the default prefix. The other font must be
        // loaded already, so within one group its entry has to come first.
        std::string id = record->path.substr(5);
        FontRes* other = FindFontEntry(id);
        if (!other || !other->font)
            return RecordError("Ref font not found: " + id);
        font.reset(other->font->Duplicate());
    } else {
        font.reset(mHost->CreateImageFont(record->path));
    }
    // System fonts of another type, and a null font, skip this block; the null one is reported
    // further down.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font.get())) {
        if (!imageFont->GetDescription() || !imageFont->GetDescription()->loaded)
            return RecordError(StrFormat("Failed to load font: %s", record->path.c_str()));
        if (!record->tags.empty()) {
            // Tags texts are cut where the original buffer ended.
            std::string tags = record->tags.substr(0, 1023);
            size_t start = 0;
            while (start < tags.size()) {
                // Neighbouring separators leave an empty piece, which is not added: "bold, big"
                // gives "bold" and "big".
                size_t end = tags.find_first_of(", \r\n\t", start);
                if (end == std::string::npos)
                    end = tags.size();
                if (end > start)
                    imageFont->AddTag(tags.substr(start, end - start));
                start = end + 1;
            }
            imageFont->Prepare();
        }
    }
    if (!font)
        return RecordError(StrFormat("Failed to load font: %s", record->path.c_str()));
    record->font = std::move(font);
    OnEntryLoaded(record);
    return true;
}

// The id is stored last, so a failed load leaves the record at -1 and unloaded. A missing sounds
// object is reported as running out of ids.
bool ResourceManager::LoadSoundEntry(SoundRes* record) {
    int id = mSounds ? mSounds->GetFreeSoundId() : -1;
    if (id == -1)
        return RecordError("Out of free sound ids");
    if (!mSounds->LoadSound(id, record->path))
        return RecordError(StrFormat("Failed to load sound: %s", record->path.c_str()));
    // A negative volume means none is set, and the sound keeps the base volume it has.
    if (record->volume >= 0)
        mSounds->SetBaseVolume(id, record->volume);
    if (record->pan != 0)
        mSounds->SetBasePan(id, record->pan);
    record->soundId = id;
    OnEntryLoaded(record);
    return true;
}

// Loads at most one entry per call, passing over those already loaded, so a caller can do other
// work between entries. False means either the end of the list or an error; mFailed tells which.
bool ResourceManager::LoadNextEntry() {
    if (mFailed || !mCurrentList)
        return false;
    while (mCurrentPos < mCurrentList->size()) {
        BaseRes* record = (*mCurrentList)[mCurrentPos++];
        if (record->fromProgram)
            continue;
        switch (record->type) {
        case RES_IMAGE: {
            auto* image = static_cast<ImageRes*>(record);
            if (!image->handle.GetImage())
                return LoadImageEntry(image);
            break;
        }
        case RES_SOUND: {
            auto* sound = static_cast<SoundRes*>(record);
            if (sound->soundId == -1)
                return LoadSoundEntry(sound);
            break;
        }
        case RES_FONT: {
            auto* font = static_cast<FontRes*>(record);
            if (!font->font)
                return LoadFontEntry(font);
            break;
        }
        }
    }
    return false;
}

// Called after each successful image, font or sound load; it does nothing here.
void ResourceManager::OnEntryLoaded(BaseRes*) {}

// Goes back to the start of the group's list. An unknown name gets a new, empty list, so loading
// it does nothing and succeeds.
void ResourceManager::BeginGroupLoad(const std::string& group) {
    mError.clear();
    mFailed = false;
    mCurrentGroup = group;
    mCurrentList = &mGroups[group];
    mCurrentPos = 0;
}

// Entries loaded before a failure stay loaded, but the group is not noted as loaded.
bool ResourceManager::LoadGroup(const std::string& group) {
    mError.clear();
    mFailed = false;
    BeginGroupLoad(group);
    while (LoadNextEntry()) {
    }
    if (mFailed)
        return false;
    mLoadedGroups.insert(group);
    return true;
}

// Throws when the image is unknown or not loaded. The exception is an entry from the program with
// allowMissingProgramResources set, which gives an empty handle that the caller must check.
SharedImageHandle ResourceManager::RequireImage(const std::string& id) {
    SharedImageHandle result;
    auto it = mImages.find(id);
    auto* record = it == mImages.end() ? nullptr : static_cast<ImageRes*>(it->second.get());
    if (record && record->handle.GetImage()) {
        if (record->handle.shared)
            result.Assign(record->handle);
        else
            result.AssignImage(record->handle.GetImage());
        return result;
    }
    if (record && allowMissingProgramResources && record->fromProgram)
        return result;
    RecordError(StrFormat("Image resource not found: %s", id.c_str()));
    throw ResourceManagerException(mError);
}

// The result can be -1 for a program entry when missing ones are allowed.
int ResourceManager::RequireSound(const std::string& id) {
    auto it = mSoundTable.find(id);
    auto* record = it == mSoundTable.end() ? nullptr : static_cast<SoundRes*>(it->second.get());
    if (record && (record->soundId != -1 || (allowMissingProgramResources && record->fromProgram)))
        return record->soundId;
    RecordError(StrFormat("Sound resource not found: %s", id.c_str()));
    throw ResourceManagerException(mError);
}

// The record keeps ownership of the font, so the pointer is good only until the entry is unloaded
// or the manager goes.
Font* ResourceManager::RequireFont(const std::string& id) {
    FontRes* record = FindFontEntry(id);
    if (record && record->font)
        return record->font.get();
    RecordError(StrFormat("Font resource not found: %s", id.c_str()));
    throw ResourceManagerException(mError);
}

// An empty piece counts as 0, so "5,,7" gives 5, 0, 7 and an empty text gives a single 0; the list
// is never empty.
std::vector<int> ResourceManager::ParseIntList(const std::string& text) {
    std::vector<int> values;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        values.push_back(ToInt(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

} // namespace Zestra
