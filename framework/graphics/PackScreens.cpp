/*
 * Walks the collected files in list order and writes a packed counterpart for each, carrying on
 * after a failure so that one run reports them together. The driver works out the output folder
 * and base name, then hands the entry to a converter or a plain copier, which print their own
 * message and return false on failure. Those results and any name clash feed one flag, which
 * decides the exit code and whether the closing summary appears.
 */
#include "framework/graphics/PackScreens.h"

#include "framework/Utilities.h"
#include "framework/files/GroupTools.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/Files.h"
#include "platform/QuitSignals.h"

#include <map>
#include <string>
#include <vector>

namespace Zestra {

namespace {

bool PackImage(const std::string& name, const std::string& folder, const std::string& base) {
    std::unique_ptr<ImageLib::Image> image = ImageLib::LoadImageByName(name, true);
    if (!image) {
        WarningPrintf("Error: %s can not be loaded\n", name.c_str());
        return false;
    }
    uint32_t* pixels = image->pixels.get();
    const size_t count = image->PixelCount();
    bool partialAlpha = false;
    for (size_t i = 0; i < count && !partialAlpha; ++i)
        partialAlpha = (pixels[i] >> 24) < 0xFF;
    const std::string jpeg = folder + base + ".JPG";
    if (!partialAlpha) {
        if (!ImageLib::SaveJpegImage(jpeg, *image, 90)) {
            WarningPrintf("Error: %s can not be written\n", jpeg.c_str());
            return false;
        }
        return true;
    }
    // The colour JPEG is written before the loop below turns the same pixel buffer into the mask;
    // swapped, the JPEG would show the mask.
    if (!ImageLib::SaveJpegImage(jpeg, *image, 96)) {
        WarningPrintf("Error: %s can not be written\n", jpeg.c_str());
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        uint32_t a = pixels[i] >> 24;
        // Alpha is spread over red, green and blue of an opaque pixel: alpha 0x80 becomes
        // 0xFF808080.
        pixels[i] = 0xFF000000u | a << 16 | a << 8 | a;
    }
    const std::string mask = folder + base + "_.PNG";
    if (!ImageLib::SavePngImage(mask, *image)) {
        WarningPrintf("Error: %s can not be written\n", mask.c_str());
        return false;
    }
    return true;
}

bool CopyTo(const ToolFileRecord& record, const std::string& target) {
    std::string data;
    if (!platform::ReadWholeFile(record.nativePath, data) || !platform::WriteFileAtomically(target, data)) {
        WarningPrintf("Error: %s can not be copied to %s\n", record.name.c_str(), target.c_str());
        return false;
    }
    return true;
}

} // namespace

int PackScreens() {
    platform::ScopedSignalInterrupt interruptible; // a signal leaves no half-written file behind
    std::vector<ToolFileRecord> list;
    bool ok = CollectFiles(list, "screen\\*.*", true);
    const std::string root = ToolDataFolder();
    int written = 0;
    const std::string prefix = "SCREEN\\";
    // Inputs whose names differ only in case or extension meet in one output; the naming
    // stays, but each such pair is an error.
    std::map<std::string, const ToolFileRecord*> writers;
    for (const ToolFileRecord& record : list) {
        if (record.name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string target = "SCREEN_PACKED\\" + record.name.substr(prefix.size());
        const size_t cut = target.rfind('\\');
        const std::string folder = target.substr(0, cut + 1);
        std::string base = target.substr(cut + 1);
        const size_t png = base.find(".PNG");
        if (png != std::string::npos)
            base.resize(png);
        const bool packed = record.name.find(".PNG") != std::string::npos;
        // Keyed by output path, so BACK.PNG and BACK.JPG in one folder meet at BACK.JPG. The later
        // one is still written, but the run ends with exit code 1.
        auto first = writers.emplace(packed ? folder + base + ".JPG" : target, &record);
        if (!first.second) {
            WarningPrintf("Error: %s and %s both become %s\n", first.first->second->nativePath.c_str(),
                        record.nativePath.c_str(), first.first->first.c_str());
            ok = false;
        }
        CreateFoldersForPath(root + folder);
        bool done = packed ? PackImage(record.name, root + folder, base) : CopyTo(record, root + target);
        written += done;
        // An earlier failure sticks while the loop goes on to the remaining entries.
        ok = done && ok;
    }
    if (ok)
        WarningPrintf("Wrote %d file%s into %s\n", written, written == 1 ? "" : "s",
                    platform::ShownPath(root + "SCREEN_PACKED/").c_str());
    return ok ? 0 : 1;
}

} // namespace Zestra
