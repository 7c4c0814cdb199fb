#pragma once
// The one store of pictures, hit masks and bitmap fonts of the engine widgets, by file
// name. A name is loaded on its first request and the same object handed out after
// that. Images are kept below a memory limit by unloading those last used in another
// game state; files changed in the program folder are reloaded while the game runs.
//
// Images and hit masks are handed out as shared pointers: a widget that keeps one keeps
// it alive across an eviction or a reload, and sees the new picture at its next request.
// Everything runs on the main thread; only the folder watcher's callback comes from its
// own thread, and it touches nothing but the set of changed names and the reload stamp.
#include "framework/graphics/ChromaKey.h"
#include "engine/cache/NameTable.h"
#include "engine/cache/hxDecodeAhead.h"
#include "platform/FolderWatcher.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace Zestra {
class EngineHost;
class MemoryImage;
class HitMask;
class ImageFont;
} // namespace Zestra

class hxVideoSource;

// When and in which game state an entry was last asked for.
struct hxUsageStamp {
    float time = 0.0f;
    int state = 0;
};

struct hxCachedImage {
    hxCachedImage();
    ~hxCachedImage();

    std::shared_ptr<Zestra::MemoryImage> image;
    std::shared_ptr<Zestra::HitMask> hitMask;
    hxUsageStamp stamp;
    std::unique_ptr<hxVideoSource> video; // null for still pictures
    int videoFrame = -1;                  // the frame the image holds; -1 none yet
    hxChromaKey key;                      // the key the pixels were decoded with
    bool keyed = false;                   // whether they were decoded through a key
    uint64_t countedBytes = 0;            // its share of the cache's running total
};

struct hxResourceCacheOptions {
    // Real path of the program folder; empty: the group file system's base folder.
    std::string folder;
    // By the estimate; what goes first is what the states before used. A chapter asks for
    // 350-450 MB, yet a larger limit decoded no fewer pictures on request in a whole game:
    // its revisits' pictures are decoded ahead during the fade-out.
    int limitMegabytes = 300;
    // Changes are applied only after this long without further notifications.
    uint32_t quietMs = 2000;
    // Null: the real folder watcher.
    std::unique_ptr<platform::FolderWatcher> watcher;
    // Pictures and masks load through it; null: through the registry of the application
    // registered with the images, if any.
    Zestra::EngineHost* host = nullptr;
};

class hxResourceCache {
public:
    // Fonts are made by the font layer, once it is installed; null: no font.
    using FontFactory = std::function<std::shared_ptr<Zestra::ImageFont>(const std::string& descriptor)>;
    // Opens the video file at a real path; null or a std::exception: not loadable. By
    // default the file is opened as an Ogg Theora clip, afresh on every load.
    using VideoOpener = std::function<std::unique_ptr<hxVideoSource>(const std::string& path)>;

    explicit hxResourceCache(hxResourceCacheOptions options = {});
    // Stops and joins the folder watcher. Images still held elsewhere stay valid.
    ~hxResourceCache();
    hxResourceCache(const hxResourceCache&) = delete;
    hxResourceCache& operator=(const hxResourceCache&) = delete;

    // The picture for a name, loading on a miss; null for an empty name or one that
    // cannot be loaded. Names compare without regard to ASCII case and separators; a
    // missing name is also tried with ".png" and ".jpg". frame (-1: none) and key only
    // matter for video textures (names ending in ".ogg"). A hit allocates nothing.
    std::shared_ptr<Zestra::MemoryImage> GetImage(std::string_view name, int frame = -1,
                                                  const hxChromaKey* key = nullptr);
    // The size GetImage's picture has or would have, without decoding a still picture
    // that is not loaded yet (its file's header is read); false where GetImage would give
    // null. A video texture is loaded as GetImage loads it.
    bool GetImageSize(std::string_view name, int frame, int& width, int& height);
    // Whether the name is a video texture's (".ogg", any case).
    static bool IsVideoName(std::string_view name);
    // The hit mask of the same entry, loading on a miss (no video textures).
    std::shared_ptr<Zestra::HitMask> GetHitMask(std::string_view name);
    // The font of a descriptor file, by the exact name; made once, never unloaded.
    Zestra::ImageFont* GetFont(std::string_view name);
    // The decoder of a cached video texture of exactly that name; null when none.
    hxVideoSource* FindVideo(std::string_view name);

    // Decodes on a worker thread the still pictures whose names find gives (run on the
    // worker), but for those cached now; a load of one of them takes the worker's picture
    // instead of decoding it (the same pixels and hit mask). A decoding ahead started
    // before is dropped.
    void DecodeAhead(hxDecodeAhead::NameFinder find);
    // Drops what was decoded ahead and not asked for.
    void DropDecodedAhead() { ahead_.Drop(); }
    // How many pictures decoded ahead wait to be asked for.
    size_t DecodedAheadWaiting() { return ahead_.Waiting(); }

    // Once per game update: while the estimate is above the limit, unloads the least
    // recently used image last used in another game state.
    void EvictUnused();
    int EstimateMegabytes() const;
    int LimitMegabytes() const { return limitMegabytes_; }
    void Unload(std::string_view name);
    // Still pictures decoded when asked for, not decoded ahead: what a look-up cost.
    int DecodedOnRequest() const { return decodedOnRequest_; }
    // Those of them that the limit had unloaded before: decoded a second time.
    int DecodedAgainOnRequest() const { return decodedAgainOnRequest_; }
    // Still pictures the limit had unloaded, decoded again on request or ahead.
    int DecodedAgain() const { return decodedAgain_; }
    // The estimate's megabytes of the pictures asked for at or after a time of the game's
    // clock, those the limit unloaded since included: the working set of a stretch of play.
    int MegabytesAskedForSince(float time) const;

    void SetFontFactory(FontFactory factory) { fontFactory_ = std::move(factory); }
    void SetVideoOpener(VideoOpener opener) { videoOpener_ = std::move(opener); }
    // The pausable game clock in seconds and the current game state number, installed
    // by the game. Without them: the monotonic clock read at each EvictUnused, and state 0.
    void SetGameClock(std::function<float()> gameTime, std::function<int()> gameState);

    // Whether the program folder is being watched for changes.
    bool Watching() const;
    // Files changed on disk wait to be read again by the next look-ups.
    bool ChangesPending() const { return changesPending_.load(); }

    // Video requests that did not reach their frame; callers that need the exact frame
    // repeat a request while this changes.
    int shortSeekCount = 0;

private:
    // Applies collected changes once things have been quiet long enough.
    void ReloadChanged();
    void ReloadEntry(const std::string& key, hxCachedImage& entry, const std::set<std::string>& changed);
    void OnFileChanged(const std::string& relativeName);
    // key_ = the name lower-cased (ASCII) with backslashes.
    void SetKey(std::string_view name);
    // Normalises name into key_ and finds it, then with ".png", then with ".jpg".
    // On a miss key_ holds the normalised name, the key a new entry is stored under.
    hxCachedImage* Find(std::string_view name);
    hxCachedImage* Lookup(std::string_view name);
    void Touch(hxCachedImage& entry);
    hxCachedImage* Insert(const std::string& key, std::unique_ptr<hxCachedImage> entry);
    void Erase(std::string_view key);
    // Brings the entry's share of the running total up to what it holds now.
    void Recount(hxCachedImage& entry);
    // key: the name's look-up form, under which a picture decoded ahead waits.
    void LoadPicture(hxCachedImage& entry, const std::string& name, const std::string& key);
    void LoadVideoTexture(hxCachedImage& entry, const std::string& name, int frame, const hxChromaKey* key);
    void RefreshVideo(hxCachedImage& entry, int frame, const hxChromaKey* key);
    int ClampFrame(hxCachedImage& entry, int frame);
    void SeekVideo(hxCachedImage& entry, int frame, const hxChromaKey* key);

    NameTable<hxCachedImage> images_;
    // The estimate's bytes of every entry in images_, kept as entries come, change and go:
    // the estimate is asked for at every update.
    uint64_t cachedBytes_ = 0;
    struct PictureSize {
        int width, height;
    };
    // Sizes of pictures asked for before they were loaded, by key; forgotten when files change.
    NameTable<PictureSize> sizes_;
    std::map<std::string, std::shared_ptr<Zestra::ImageFont>, std::less<>> fonts_;
    std::string key_; // the look-up buffer: its capacity is kept, so a hit allocates nothing

    std::string folder_;
    int limitMegabytes_;
    uint32_t quietMs_;
    FontFactory fontFactory_;
    VideoOpener videoOpener_;
    std::function<float()> gameTime_;
    std::function<int()> gameState_;
    float updateTime_;

    // Guards changed_, which the folder watcher's thread fills; nothing else is taken under it.
    std::mutex changedLock_;
    std::set<std::string> changed_; // upper-cased names relative to the program folder
    std::atomic<uint32_t> reloadStamp_;
    std::atomic<bool> changesPending_{false};
    std::unique_ptr<platform::FolderWatcher> watcher_;
    bool watching_ = false;
    Zestra::EngineHost* host_;
    int decodedOnRequest_ = 0;
    int decodedAgainOnRequest_ = 0;
    int decodedAgain_ = 0;
    // The names the limit unloaded, with their last use and size, until loaded again.
    struct Unloaded {
        float time;
        uint64_t bytes;
    };
    std::map<std::string, Unloaded, std::less<>> unloaded_;
    hxDecodeAhead ahead_;
};

// The one cache of the program, made at engine start-up.
extern hxResourceCache* g_pHxResourceCache;
