#pragma once
// The bytes of an image file, read through the group file system.
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/codecs/ImageLib.h"

#include <vector>

namespace ImageLib {

class GroupFileSource : public ByteSource {
public:
    GroupFileSource() = default;
    ~GroupFileSource() override { Close(); }
    GroupFileSource(const GroupFileSource&) = delete;
    GroupFileSource& operator=(const GroupFileSource&) = delete;

    // A name holding ":\" is an absolute path; it loses the program folder from its
    // front when it lies inside it.
    bool Open(const std::string& fileName);
    void Close();
    int Read(void* buffer, int count) override;
    int Seek(int64_t position) override;
    int Size() const override;
    // The whole file, read at once.
    bool ReadAll(std::vector<uint8_t>& data);

private:
    Zestra::GroupFile handle_;
};

} // namespace ImageLib
