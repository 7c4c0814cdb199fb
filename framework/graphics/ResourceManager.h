#pragma once
// Named images, sounds and fonts that a resource description declares, grouped so a
// whole group loads and unloads at once, handed out by id (ids ignore letter case).
// The entries of a group come from an XmlReader positioned inside the group's element.
// The manager reaches the application only through ResourceHost and ResourceSounds.
#include "framework/Utilities.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SharedImage.h"

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zestra {

class Font;
class ImageFont;
class MemoryImage;
class XmlItem;
class XmlReader;

// What the manager asks of the application's images and fonts.
class ResourceHost {
public:
    virtual ~ResourceHost() = default;
    virtual bool DisplayRuns3D() = 0;
    virtual SharedImageHandle& AcquireSharedImage(SharedImageHandle& handle, const std::string& path,
                                                  const std::string& variant, bool* created) = 0;
    // A new image of the file, or null.
    virtual MemoryImage* LoadImageFile(const std::string& path) = 0;
    virtual Font* CreateSysFont(const std::string& face, int pointSize, bool bold, bool italic, bool underline,
                                bool shadow) = 0;
    virtual ImageFont* CreateImageFont(const std::string& descriptorPath) = 0;
};

// The sound manager's operations; the application holds none, so sounds never load.
class ResourceSounds {
public:
    virtual ~ResourceSounds() = default;
    // -1 when every id is taken.
    virtual int GetFreeSoundId() = 0;
    virtual bool LoadSound(int id, const std::string& path) = 0;
    virtual void SetBaseVolume(int id, double volume) = 0;
    virtual void SetBasePan(int id, int pan) = 0;
    virtual void ReleaseSound(int id) = 0;
};

class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(const std::string& text) : mText(text) {}
    const char* what() const noexcept override { return mText.c_str(); }

private:
    std::string mText;
};

class ResourceManager {
public:
    enum { RES_IMAGE = 0, RES_SOUND = 1, RES_FONT = 2 };
    // Rows and columns of cels an image entry may claim.
    static constexpr int kMaxCels = 4096;

    struct BaseRes {
        virtual ~BaseRes() = default;
        virtual void DeleteResource() {}
        int type = RES_IMAGE;
        std::string id, group, path;
        std::map<std::string, std::string> attributes;
        bool fromProgram = false;
    };
    struct ImageRes : BaseRes {
        void DeleteResource() override { handle.Release(); }
        SharedImageHandle handle;
        std::string alphaImagePath, alphaGridPath, variant;
        bool palettize = true, a4r4g4b4 = false, a8r8g8b8 = false, ddsurface = false, purgeBits = false,
             minSubdivide = false;
        int rows = 1, cols = 1;
        uint32_t alphaColor = 0xFFFFFF;
        ImageAnimInfo animInfo;
    };
    struct SoundRes : BaseRes {
        void DeleteResource() override;
        ResourceSounds* sounds = nullptr;
        int soundId = -1;
        double volume = -1.0;
        int pan = 0;
    };
    struct FontRes : BaseRes {
        void DeleteResource() override;
        std::unique_ptr<Font> font;
        std::unique_ptr<Image> image;
        std::string imagePath, tags;
        bool sysFont = false, bold = false, italic = false, underline = false, shadow = false;
        int pointSize = 0;
    };
    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>, NoCaseLess>;

    explicit ResourceManager(ResourceHost* host, ResourceSounds* sounds = nullptr);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Reads the entries of one group from the reader, which stands just after the
    // group's start tag; the records join the group.
    bool ReadGroup(XmlReader* reader, const std::string& group);

    // Fills the record from the entry and moves it into the table and the current group;
    // false (the record left with the caller) when the entry is bad or its id is taken.
    virtual bool ReadCommonAttributes(const XmlItem& item, std::unique_ptr<BaseRes>& record, ResMap& table);
    virtual bool ReadSoundEntry(const XmlItem& item);
    virtual bool ReadImageEntry(const XmlItem& item);
    virtual bool ReadFontEntry(const XmlItem& item);
    virtual bool ReadDefaultsEntry(const XmlItem& item);
    virtual bool ReadGroupEntries();
    virtual void UnloadGroup(const std::string& group);
    virtual void UnloadGroupInTable(ResMap& table, const std::string& group);
    virtual bool LoadImageEntry(ImageRes* record);
    virtual bool LoadFontEntry(FontRes* record);
    virtual bool LoadSoundEntry(SoundRes* record);
    virtual bool LoadNextEntry();
    virtual void OnEntryLoaded(BaseRes* record);
    virtual void BeginGroupLoad(const std::string& group);
    virtual bool LoadGroup(const std::string& group);
    // A new handle on the image; throws ResourceManagerException when it is not loaded.
    virtual SharedImageHandle RequireImage(const std::string& id);
    virtual int RequireSound(const std::string& id);
    virtual Font* RequireFont(const std::string& id);

    bool RecordError(const std::string& message);
    bool ApplyAlphaImage(ImageRes* record, MemoryImage* image);
    bool ApplyAlphaGrid(ImageRes* record, MemoryImage* image);
    FontRes* FindFontEntry(const std::string& id);
    static std::vector<int> ParseIntList(const std::string& text);

    const std::string& ErrorText() const { return mError; }
    bool HasFailed() const { return mFailed; }
    bool IsGroupLoaded(const std::string& group) const { return mLoadedGroups.count(group) != 0; }

    bool allowMissingProgramResources = false;
    bool allowRedefinition = false;

protected:
    ResourceHost* mHost;
    ResourceSounds* mSounds;
    ResMap mImages, mSoundTable, mFonts;
    std::map<std::string, std::vector<BaseRes*>> mGroups;
    std::set<std::string> mLoadedGroups;
    XmlReader* mReader = nullptr;
    std::string mError;
    bool mFailed = false;
    bool mAlreadyDefined = false;
    std::string mCurrentGroup, mDefaultPath, mDefaultIdPrefix;
    std::vector<BaseRes*>* mCurrentList = nullptr;
    size_t mCurrentPos = 0;

private:
    // The record an entry's own attributes go to: the fresh one once the table owns it, or
    // on an allowed redefinition the existing one with the fresh path and attributes. Null
    // on failure.
    template <class Res>
    Res* TakeEntry(const XmlItem& item, std::unique_ptr<Res> fresh, ResMap& table);
};

} // namespace Zestra
