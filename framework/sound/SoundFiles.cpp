/*
 * Answers the sound engine's questions about files by logical name through the group file system;
 * a failed header look-up is also reported as a missing file.
 */
#include "framework/sound/SoundFiles.h"

#include "framework/MissingData.h"
#include "framework/files/GroupFileSystem.h"

namespace Zestra {

namespace {

// Sound files bigger than this are not read whole.
constexpr uint32_t kMaxSoundFileBytes = 512u << 20;

} // namespace

bool FindSoundFileHeader(const std::string& path, SoundHeader& header) {
    if (GetGroupFileSoundHeader(path, header))
        return true;
    ReportMissing(MissingKind::kFile, path);
    return false;
}

bool SoundFileExists(const std::string& path) { return FindFileIndex(path) >= 0; }

bool ReadSoundFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    GroupFile file = OpenGroupFile(path);
    if (!file)
        return false;
    uint32_t size = GetGroupFileSize(file);
    // Checked before the resize, so an oversized entry allocates nothing. A short read counts as
    // failure and empties the buffer: callers get the whole file or none.
    bool ok = size <= kMaxSoundFileBytes;
    if (ok) {
        bytes.resize(size);
        ok = ReadGroupFile(file, bytes.data(), int(size)) == int(size);
    }
    if (!ok)
        bytes.clear();
    return ok;
}

} // namespace Zestra
