// Resource descriptions: every group of the text read through the XML reader, loaded
// against the application's images and fonts, asked for, unloaded and loaded again.
#include "framework/XmlReader.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/ResourceManager.h"
#include "fuzz/FuzzSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Zestra;

// The application's images and bitmap fonts; system fonts are left out (their sizes
// are the font service's business, not the description's).
class Host : public ResourceHost {
public:
    bool DisplayRuns3D() override { return false; }
    SharedImageHandle& AcquireSharedImage(SharedImageHandle& handle, const std::string& path,
                                          const std::string& variant, bool* created) override {
        return fuzz::App().AcquireSharedImage(handle, path, variant, created);
    }
    MemoryImage* LoadImageFile(const std::string& path) override { return fuzz::App().LoadImageFile(path, true); }
    // No system font is ever made, so a description that asks for one gets null.
    Font* CreateSysFont(const std::string&, int, bool, bool, bool, bool) override { return nullptr; }
    ImageFont* CreateImageFont(const std::string& path) override { return new ImageFont(&fuzz::App(), path); }
};

// Stands in for the sound system without playing: it hands out ids 0 to 3 and then -1, and records
// the path loaded under each id.
class Sounds : public ResourceSounds {
public:
    int GetFreeSoundId() override { return next < 4 ? next : -1; }
    bool LoadSound(int id, const std::string& path) override {
        if (path.empty())
            return false;
        loaded[id] = path;
        // Only a successful load moves on to the next id; an empty path leaves the same id on
        // offer. Releasing a sound does not lower the counter, so after four loads no id is free,
        // in the second round either.
        ++next;
        return true;
    }
    void SetBaseVolume(int, double) override {}
    void SetBasePan(int, int) override {}
    void ReleaseSound(int id) override { loaded.erase(id); }
    int next = 0;
    std::map<int, std::string> loaded;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    fuzz::App();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Host host;
    Sounds sounds;
    // The manager is given pointers to the host and the sounds, so both are declared first and
    // outlive it.
    ResourceManager manager(&host, &sounds);
    // Each byte widens to one character, 0 to 255, with no UTF-8 decoding: 0xE9 becomes U+00E9.
    std::u16string text(data, data + size);
    XmlReader reader;
    reader.OpenText(text, "fuzz.xml");
    std::vector<std::string> groups;
    std::vector<std::string> ids;
    XmlItem item;
    while (reader.ReadItem(item)) {
        if (item.type != XmlItem::TYPE_START)
            continue;
        std::string group = item.value;
        // ReadGroup goes on from the start element with the same reader. A failure ends the
        // reading, but the groups already listed are still loaded below.
        if (!manager.ReadGroup(&reader, group))
            break;
        groups.push_back(group);
    }
    // The second round loads each group again after it was unloaded. A name that was read twice is
    // in the list twice and is handled twice a round.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& group : groups) {
            manager.LoadGroup(group);
            for (const std::string& id : {std::string("a"), std::string("b"), group}) {
                // Each request has its own try block, so an image that isn't there doesn't keep
                // the sound and the font from being asked for.
                try {
                    manager.RequireImage(id);
                } catch (const ResourceManagerException&) {
                }
                try {
                    manager.RequireSound(id);
                } catch (const ResourceManagerException&) {
                }
                try {
                    if (Font* font = manager.RequireFont(id))
                        font->StringWidth("Fuzz");
                } catch (const ResourceManagerException&) {
                }
            }
            manager.UnloadGroup(group);
        }
    }
    fuzz::App().PurgeSharedImages();
    return 0;
}
