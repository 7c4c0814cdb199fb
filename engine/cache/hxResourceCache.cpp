/*
 * Holds pictures, hit masks and open videos under normalised names and loads them when first asked
 * for. Lookup applies pending file changes, finds the entry and stamps it with the game's time and
 * state. On a miss the picture comes from the decode-ahead worker or is decoded at once, and
 * Insert stores it. Each entry remembers the bytes it adds to cachedBytes_, so Insert, Erase and
 * Recount must keep the two in step. EvictUnused reads that total and the stamps to choose what to
 * unload.
 */
#include "engine/cache/hxResourceCache.h"

#include "engine/video/hxVideoController.h"
#include "framework/app/EngineHost.h"
#include "framework/MissingData.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/HitMask.h"
#include "framework/graphics/codecs/ImageDecodeLimits.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/FolderWatcher.h"

#include <strings.h>
#include <vector>

hxResourceCache* g_pHxResourceCache = nullptr;

namespace {

// Long enough for any name the game uses plus a fall-back extension.
constexpr size_t kKeyCapacity = 300;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The form in which changed file names and cache keys are compared; the keys themselves are stored
// in lower case.
std::string UpperName(std::string name) {
    for (char& c : name)
        c = c == '/' ? '\\' : UpperAscii(c);
    return name;
}

Zestra::MemoryImage* LoadImageFile(Zestra::EngineHost* host, const std::string& name) {
    if (host)
        return host->LoadImageFile(name, true);
    return Zestra::ImageHost::GetRegistry(Zestra::ImageHost::GetApp()).LoadImageFile(name, true);
}

void CreateImageWithMask(Zestra::EngineHost* host, const std::string& name, Zestra::MemoryImage*& image,
                         std::unique_ptr<Zestra::HitMask>& mask) {
    if (host)
        host->CreateImageWithMask(name, image, mask);
    else
        Zestra::ImageHost::GetRegistry(Zestra::ImageHost::GetApp()).CreateImageWithMask(name, image, mask);
}

Zestra::MemoryImage* CreateImageFromDecoded(Zestra::EngineHost* host, const std::string& name,
                                            ImageLib::LoadedImage& file) {
    if (host)
        return host->CreateImageFromDecoded(name, file);
    return Zestra::ImageHost::GetRegistry(Zestra::ImageHost::GetApp()).CreateImageFromDecoded(name, file);
}

// Without the game's clock, entries are stamped with the time of the last update.
float UpdateTime() { return float(platform::GetTickCount()) * 0.001f; }

} // namespace

hxCachedImage::hxCachedImage() = default;
hxCachedImage::~hxCachedImage() = default;

hxResourceCache::hxResourceCache(hxResourceCacheOptions options)
    : folder_(options.folder), limitMegabytes_(options.limitMegabytes), quietMs_(options.quietMs),
      updateTime_(UpdateTime()), reloadStamp_(platform::GetTickCount()), watcher_(std::move(options.watcher)),
      host_(options.host) {
    // Lets SetKey, and the extensions Find appends, work without allocating on each look-up.
    key_.reserve(kKeyCapacity);
    if (folder_.empty())
        folder_ = platform::ToNativePath(Zestra::GetGroupBaseFolder());
    if (folder_.empty())
        folder_ = platform::CurrentFolder();
    if (!watcher_)
        watcher_ = platform::CreateFolderWatcher();
    // A folder declared unchanging (a test program's generated data) has nothing to watch.
    const std::string unchanging = Zestra::UnchangingFolderInUse();
    if (unchanging.empty() || platform::ToNativePath(unchanging) != folder_)
        watching_ = watcher_->Start(folder_, [this](const std::string& name) { OnFileChanged(name); });
    videoOpener_ = [](const std::string& path) -> std::unique_ptr<hxVideoSource> { return OpenVideoClip(path); };
}

// Stopped first, because its callback writes to members of this object.
hxResourceCache::~hxResourceCache() { watcher_->Stop(); }

void hxResourceCache::SetGameClock(std::function<float()> gameTime, std::function<int()> gameState) {
    gameTime_ = std::move(gameTime);
    gameState_ = std::move(gameState);
}

bool hxResourceCache::Watching() const { return watching_ && watcher_->Running(); }

// Only notes the name; the reload happens in a later look-up. The stamp is stored before the
// pending flag, so a look-up that sees the flag also sees the new quiet time.
void hxResourceCache::OnFileChanged(const std::string& relativeName) {
    std::string name = UpperName(relativeName);
    // Every notification restarts the quiet time.
    reloadStamp_.store(platform::GetTickCount());
    std::lock_guard<std::mutex> guard(changedLock_);
    changed_.insert(std::move(name));
    changesPending_.store(true);
}

void hxResourceCache::ReloadChanged() {
    // Without changes a look-up reads no clock.
    if (!changesPending_.load())
        return;
    uint32_t now = platform::GetTickCount();
    // Unsigned subtraction holds when the millisecond counter wraps: from 0xFFFFFF00 to 0x00000100
    // gives 512.
    if (now - reloadStamp_.load(std::memory_order_relaxed) < quietMs_)
        return;
    reloadStamp_.store(now);
    // Pictures decoded ahead may be of files changed since.
    ahead_.Drop();
    std::set<std::string> changed;
    {
        // Taken out whole so the watcher never waits for the reloads.
        std::lock_guard<std::mutex> guard(changedLock_);
        // The flag is cleared under the lock that guards the set, so a name added afterwards
        // raises it again and is not lost.
        changed.swap(changed_);
        changesPending_.store(false);
    }
    // The file table learns a changed file's new size, or a new file, so the reloads
    // below and later requests read the whole of it.
    for (const std::string& name : changed) {
        platform::FileInfo info = platform::GetFileInfo(Zestra::GetGroupBaseFolder() + name);
        if (info.exists && !info.isFolder)
            Zestra::RegisterNewFile(name);
    }
    // Entries are renewed in place. Nothing may be inserted into or erased from the table during
    // this walk, as that would move its slots.
    images_.ForEach([&](const std::string& key, hxCachedImage& entry) {
        ReloadEntry(key, entry, changed);
        Recount(entry);
    });
    // Any remembered size may belong to a changed file, so all are read again on demand.
    sizes_ = NameTable<PictureSize>();
}

void hxResourceCache::ReloadEntry(const std::string& key, hxCachedImage& entry, const std::set<std::string>& changed) {
    // A changed file whose name starts with the entry's name: the entry's own file,
    // one of its extensions, or (harmlessly) a longer name sharing its start.
    std::string upper = UpperName(key);
    // For example, the entry "ui\button" matches a change of "UI\BUTTON.PNG", and also one of
    // "UI\BUTTON_OVER.PNG", which costs a needless reload.
    bool match = false;
    for (const std::string& name : changed)
        match = match || name.compare(0, upper.size(), upper) == 0;
    if (!match)
        return;
    // A file that does not load (still being written, say) keeps the old picture; the
    // end of the write is another change.
    if (entry.video) {
        // Loaded into a separate entry, so a failure leaves the old video playing. The frame of -1
        // seeks nothing here and makes the next request for a frame seek in the new stream.
        hxCachedImage fresh;
        LoadVideoTexture(fresh, key, -1, entry.keyed ? &entry.key : nullptr);
        if (fresh.image) {
            entry.image = std::move(fresh.image);
            entry.hitMask = std::move(fresh.hitMask);
            entry.video = std::move(fresh.video);
            entry.videoFrame = -1;
            entry.keyed = fresh.keyed;
        }
        return;
    }
    // Holders of the old shared pointer keep the old picture until they ask the cache again.
    if (Zestra::MemoryImage* image = LoadImageFile(host_, key))
        entry.image.reset(image);
}

bool hxResourceCache::IsVideoName(std::string_view name) {
    return name.size() > 4 && strncasecmp(name.data() + name.size() - 4, ".ogg", 4) == 0;
}

// Turns "UI/Panel" into "ui\panel". The result lives in the one shared key_, which the next
// look-up overwrites, so callers that go on to load copy it first.
void hxResourceCache::SetKey(std::string_view name) {
    key_.assign(name.data(), name.size());
    for (char& c : key_)
        c = c == '/' ? '\\' : LowerAscii(c);
}

hxCachedImage* hxResourceCache::Find(std::string_view name) {
    SetKey(name);
    if (hxCachedImage* entry = images_.Find(key_))
        return entry;
    // The plain name was tried first; ".png" comes before ".jpg". The key is cut back after each
    // try, because after a miss callers store the new entry under the plain key_.
    size_t length = key_.size();
    for (const char* extension : {".png", ".jpg"}) {
        key_.append(extension);
        hxCachedImage* entry = images_.Find(key_);
        key_.resize(length);
        if (entry)
            return entry;
    }
    return nullptr;
}

// The stamp decides what EvictUnused may unload. Without a game clock, entries touched between two
// updates share one time, and without a game state all count as state 0.
void hxResourceCache::Touch(hxCachedImage& entry) {
    entry.stamp.time = gameTime_ ? gameTime_() : updateTime_;
    entry.stamp.state = gameState_ ? gameState_() : 0;
}

hxCachedImage* hxResourceCache::Lookup(std::string_view name) {
    ReloadChanged();
    hxCachedImage* entry = Find(name);
    if (entry)
        Touch(*entry);
    return entry;
}

// An entry without an image is a failed load: it is dropped and null returned, so the next request
// tries again.
hxCachedImage* hxResourceCache::Insert(const std::string& key, std::unique_ptr<hxCachedImage> entry) {
    if (!entry->image)
        return nullptr;
    Touch(*entry);
    // The entry is cached again, and MegabytesAskedForSince would otherwise count it twice.
    unloaded_.erase(key);
    // Must come before the table's Insert, which destroys the replaced entry and its count.
    if (const hxCachedImage* replaced = images_.Find(key))
        cachedBytes_ -= replaced->countedBytes;
    // Stored under the requested name, not the file name that was found.
    hxCachedImage* stored = images_.Insert(key, std::move(entry));
    // Nothing of the new entry is in the total yet, so Recount must add all of it.
    stored->countedBytes = 0;
    Recount(*stored);
    return stored;
}

void hxResourceCache::Erase(std::string_view key) {
    if (hxCachedImage* entry = images_.Find(key)) {
        cachedBytes_ -= entry->countedBytes;
        images_.Erase(key);
    }
}

// A negative frame leaves a cached video on the frame it shows.
std::shared_ptr<Zestra::MemoryImage> hxResourceCache::GetImage(std::string_view name, int frame,
                                                               const hxChromaKey* key) {
    if (name.empty())
        return nullptr;
    if (hxCachedImage* entry = Lookup(name)) {
        if (entry->video && frame >= 0)
            RefreshVideo(*entry, frame, key);
        return entry->image;
    }
    std::string cacheKey = key_;
    auto entry = std::make_unique<hxCachedImage>();
    {
        Zestra::QuietLookups quiet; // a miss is reported once, under the name asked for
        if (IsVideoName(cacheKey))
            LoadVideoTexture(*entry, std::string(name), frame, key);
        else
            LoadPicture(*entry, std::string(name), cacheKey);
    }
    hxCachedImage* stored = Insert(cacheKey, std::move(entry));
    if (!stored)
        Zestra::ReportMissing(Zestra::MissingKind::kImage, std::string(name));
    return stored ? stored->image : nullptr;
}

// A still picture that is not cached is not decoded for this: its size is read from the file and
// kept in sizes_. A video has to be opened to learn its size, so it goes through GetImage and
// stays cached.
bool hxResourceCache::GetImageSize(std::string_view name, int frame, int& width, int& height) {
    if (name.empty())
        return false;
    const Zestra::MemoryImage* image = nullptr;
    std::shared_ptr<Zestra::MemoryImage> video;
    if (hxCachedImage* entry = Lookup(name)) {
        if (entry->video && frame >= 0)
            RefreshVideo(*entry, frame, nullptr);
        image = entry->image.get();
    } else if (IsVideoName(key_)) {
        // The local pointer keeps the image alive while its size is read. GetImage has already
        // reported a missing one.
        video = GetImage(name, frame, nullptr);
        image = video.get();
    } else if (const PictureSize* size = sizes_.Find(key_)) {
        width = size->width;
        height = size->height;
        return true;
    } else {
        std::string cacheKey = key_;
        bool found;
        {
            Zestra::QuietLookups quiet;
            found = ImageLib::ReadImageSizeByName(std::string(name), true, width, height);
        }
        if (!found) {
            Zestra::ReportMissing(Zestra::MissingKind::kImage, std::string(name));
            return false;
        }
        sizes_.Insert(cacheKey, std::make_unique<PictureSize>(PictureSize{width, height}));
        return true;
    }
    if (!image)
        return false;
    width = image->width;
    height = image->height;
    return true;
}

// The picture is loaded and cached along with its mask, so a later GetImage of the name finds it
// ready.
std::shared_ptr<Zestra::HitMask> hxResourceCache::GetHitMask(std::string_view name) {
    if (name.empty())
        return nullptr;
    if (hxCachedImage* entry = Lookup(name))
        return entry->hitMask;
    std::string cacheKey = key_;
    auto entry = std::make_unique<hxCachedImage>();
    {
        Zestra::QuietLookups quiet;
        LoadPicture(*entry, std::string(name), cacheKey);
    }
    hxCachedImage* stored = Insert(cacheKey, std::move(entry));
    if (!stored)
        Zestra::ReportMissing(Zestra::MissingKind::kImage, std::string(name));
    return stored ? stored->hitMask : nullptr;
}

void hxResourceCache::LoadPicture(hxCachedImage& entry, const std::string& name, const std::string& key) {
    Zestra::MemoryImage* image = nullptr;
    std::unique_ptr<Zestra::HitMask> mask;
    hxDecodeAhead::Picture decoded;
    // True when EvictUnused unloaded this key earlier. It is read here because Insert removes that
    // record once the load succeeds.
    const bool again = unloaded_.count(key) != 0;
    decodedAgain_ += again;
    // Waits if the worker has yet to decode this picture, which avoids decoding it twice. False
    // means the worker does not have it, and it is decoded now.
    if (ahead_.Take(key, decoded)) {
        image = CreateImageFromDecoded(host_, name, decoded.file);
        mask = std::move(decoded.mask);
    } else {
        ++decodedOnRequest_;
        decodedAgainOnRequest_ += again;
        CreateImageWithMask(host_, name, image, mask);
    }
    entry.image.reset(image);
    entry.hitMask = std::move(mask);
}

void hxResourceCache::DecodeAhead(hxDecodeAhead::NameFinder find) {
    // The worker gets its own copy of the cached keys, since it runs while look-ups change the
    // table.
    std::set<std::string> cached;
    images_.ForEach([&cached](const std::string& key, const hxCachedImage&) { cached.insert(key); });
    ahead_.Start(std::move(find), std::move(cached));
}

// Every failure leaves entry.image null, which is what Insert and ReloadEntry test.
void hxResourceCache::LoadVideoTexture(hxCachedImage& entry, const std::string& name, int frame,
                                       const hxChromaKey* key) {
    std::string path;
    // Videos are read from loose files of the program folder, never from archives.
    if (!videoOpener_ || !platform::ResolveInFolder(folder_, name, path))
        return;
    try {
        std::unique_ptr<hxVideoSource> video = videoOpener_(path);
        if (!video)
            return;
        int width = video->Width(), height = video->Height();
        // Multiplied in 64 bits, as two large sides overflow an int: 65536 by 65536 already does.
        if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > ImageLib::kMaxDecodedPixels)
            return;
        Zestra::DisplayInfo* owner = host_ ? host_->GetDisplayInfo() : Zestra::ImageHost::GetApp();
        std::shared_ptr<Zestra::MemoryImage> image(Zestra::ImageHost::CreateSurfaceImage(owner));
        image->filePath = name;
        image->SetForcedMode(key != nullptr, false);
        // Opaque white stands in until a frame is sought, so the image has its size and pixels
        // from the start.
        std::vector<uint32_t> white(size_t(width) * size_t(height), 0xFFFFFFFFu);
        image->SetBits(white.data(), width, height, false);
        entry.image = std::move(image);
        entry.video = std::move(video);
        entry.videoFrame = -1;
        entry.keyed = key != nullptr;
        if (frame >= 0)
            SeekVideo(entry, ClampFrame(entry, frame), key);
        // Filled, so a video is hit anywhere in its rectangle, whatever the frame shows.
        entry.hitMask = Zestra::HitMask::CreateFilled(width, height);
    } catch (const std::exception&) {
        // The seek may throw after the image was set, and a half-made entry must not look loaded.
        entry.image.reset();
        entry.hitMask.reset();
        entry.video.reset();
    }
}

// With 120 frames, a request for 150 gives 119. A count of -1 means unknown, and the frame passes
// through unchanged.
int hxResourceCache::ClampFrame(hxCachedImage& entry, int frame) {
    int count = entry.video->FrameCount();
    if (count != -1 && frame >= count)
        frame = count - 1;
    return frame;
}

// Result 1 means the frame was reached. Otherwise the frame really reached is recorded, so a
// repeated request for the missed one seeks again.
void hxResourceCache::SeekVideo(hxCachedImage& entry, int frame, const hxChromaKey* key) {
    int reached = -1;
    int result = entry.video->GoToFrame(frame, entry.image.get(), key, &reached);
    if (result == 1) {
        entry.videoFrame = frame;
    } else {
        entry.videoFrame = reached;
        if (result == 0 || reached == -1)
            ++shortSeekCount;
    }
    if (key)
        entry.key = *key;
    entry.keyed = key != nullptr;
}

void hxResourceCache::RefreshVideo(hxCachedImage& entry, int frame, const hxChromaKey* key) {
    try {
        frame = ClampFrame(entry, frame);
        // The key shapes the decoded pixels, so a key added, removed or altered forces a new seek
        // even to the frame already shown.
        bool keyChanged = entry.keyed ? !key || !SameChromaKeySetup(*key, entry.key) : key != nullptr;
        if (frame != entry.videoFrame || keyChanged)
            SeekVideo(entry, frame, key);
    } catch (const std::exception&) {
        // A stream that breaks while playing keeps its last good frame.
    }
    // A seek may have met the end, and with it the frame count.
    Recount(entry);
}

// The cache owns the fonts and hands out plain pointers. A factory that fails is asked again next
// time.
Zestra::ImageFont* hxResourceCache::GetFont(std::string_view name) {
    auto it = fonts_.find(name);
    if (it != fonts_.end())
        return it->second.get();
    if (!fontFactory_)
        return nullptr;
    std::shared_ptr<Zestra::ImageFont> font = fontFactory_(std::string(name));
    if (!font)
        return nullptr;
    return fonts_.emplace(std::string(name), std::move(font)).first->second.get();
}

// Neither loads nor stamps, so asking here does not delay a video's unloading.
hxVideoSource* hxResourceCache::FindVideo(std::string_view name) {
    SetKey(name);
    hxCachedImage* entry = images_.Find(key_);
    return entry ? entry->video.get() : nullptr;
}

namespace {

// An estimate, with an example: a 100 by 100 video of 50 known frames counts 80000 for the image,
// 400000 for the frames and 1250 for a mask of that size, 481250 in all.
uint64_t EntryBytes(const hxCachedImage& entry) {
    uint64_t bytes = 0;
    if (const Zestra::MemoryImage* image = entry.image.get()) {
        uint64_t pixels = uint64_t(image->width) * uint64_t(image->height);
        bytes += pixels * 8;
        // A video's frame count is unknown (-1) until its end has been met.
        if (entry.video) {
            int count = entry.video->FrameCount();
            if (count > 0)
                bytes += uint64_t(count) * pixels * 4 / 5;
        }
    }
    if (const Zestra::HitMask* mask = entry.hitMask.get())
        bytes += uint64_t(mask->width) * uint64_t(mask->height) / 8;
    return bytes;
}

} // namespace

// Takes the old share out and puts the new one in, so it can be called at any time after an entry
// changes.
void hxResourceCache::Recount(hxCachedImage& entry) {
    const uint64_t bytes = EntryBytes(entry);
    cachedBytes_ = cachedBytes_ - entry.countedBytes + bytes;
    entry.countedBytes = bytes;
}

// Rounds down, so with a limit of 100 unloading starts at 101 full megabytes.
int hxResourceCache::EstimateMegabytes() const { return int(cachedBytes_ / 1048576); }

// Entries last used in the current state are never chosen, so the total may stay over the limit
// when nothing else is left.
void hxResourceCache::EvictUnused() {
    updateTime_ = UpdateTime();
    int state = gameState_ ? gameState_() : 0;
    while (EstimateMegabytes() > limitMegabytes_) {
        // The least recently used entry of another state; equal times: the first name.
        const std::string* best = nullptr;
        float bestTime = 1e10f;
        images_.ForEach([&](const std::string& key, const hxCachedImage& entry) {
            if (entry.stamp.state == state)
                return;
            // The table has no fixed order, so the name decides between equal times and keeps the
            // choice repeatable.
            if (entry.stamp.time < bestTime || (entry.stamp.time == bestTime && best && key < *best)) {
                best = &key;
                bestTime = entry.stamp.time;
            }
        });
        if (!best)
            return;
        // Copied because best points into the table, where Erase clears the name.
        const std::string key = *best;
        const hxCachedImage& entry = *images_.Find(key);
        unloaded_[key] = Unloaded{entry.stamp.time, entry.countedBytes};
        Erase(key);
    }
}

// Adds up cached and evicted entries, so what was unloaded after its use still counts. A key is
// never in both, as Insert drops its eviction record.
int hxResourceCache::MegabytesAskedForSince(float time) const {
    uint64_t bytes = 0;
    images_.ForEach([&](const std::string&, const hxCachedImage& entry) {
        if (entry.stamp.time >= time)
            bytes += entry.countedBytes;
    });
    for (const auto& [key, unloaded] : unloaded_)
        if (unloaded.time >= time)
            bytes += unloaded.bytes;
    return int(bytes / 1048576);
}

// Takes the exact key, without trying extensions. It leaves no eviction record, so a later load
// does not count as decoding again.
void hxResourceCache::Unload(std::string_view name) {
    SetKey(name);
    Erase(key_);
}
