/*
 * Adapts a file of the group file system to the byte source the decoders read from. Open comes
 * first and drops any file held before; Read and Seek then work on that handle, or ReadAll fetches
 * everything in one go. Positions and sizes are held within int.
 */
#include "framework/graphics/codecs/GroupFileSource.h"

#include "framework/files/GroupFileSystem.h"

#include <climits>

namespace ImageLib {

bool GroupFileSource::Open(const std::string& fileName) {
    Close();
    std::string name = fileName;
    if (fileName.find(":\\") != std::string::npos && Zestra::PathInsideProgramFolder(fileName))
        name = fileName.substr(Zestra::GetGroupBaseFolder().size());
    handle_ = Zestra::OpenGroupFile(name);
    return handle_ != nullptr;
}

void GroupFileSource::Close() { handle_.reset(); }

int GroupFileSource::Read(void* buffer, int count) { return Zestra::ReadGroupFile(handle_, buffer, count); }

int GroupFileSource::Seek(int64_t position) {
    if (position > INT_MAX)
        position = INT_MAX;
    if (position < 0)
        position = 0;
    return Zestra::SeekGroupFile(handle_, int(position), 0);
}

int GroupFileSource::Size() const {
    uint32_t size = Zestra::GetGroupFileSize(handle_);
    return size > uint32_t(INT_MAX) ? INT_MAX : int(size);
}

bool GroupFileSource::ReadAll(std::vector<uint8_t>& data) {
    if (!handle_ || Zestra::GetGroupFileSize(handle_) > uint32_t(INT_MAX))
        return false;
    // The read starts from the beginning wherever the handle stood. An empty file succeeds with no
    // bytes; a short read fails.
    data.resize(Zestra::GetGroupFileSize(handle_));
    Zestra::SeekGroupFile(handle_, 0, 0);
    return data.empty() || Zestra::ReadGroupFile(handle_, data.data(), int(data.size())) == int(data.size());
}

} // namespace ImageLib
