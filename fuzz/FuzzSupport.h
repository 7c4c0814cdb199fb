#pragma once
// What the fuzz targets share: the scratch folders of a test process (removed at exit),
// a data folder that is the group file system's base for the whole run, and an
// application on headless services for the readers that need one.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Zestra {
class ZestraAppBase;
}

namespace fuzz {

// Sets the folders up once; every target calls it from LLVMFuzzerInitialize.
void Initialize();
// Real path of the data folder, ending in '/'.
const std::string& DataFolder();
// Writes the bytes as the data file of that logical name (backslashes) and makes the
// group file system see them; returns the real path.
std::string WriteDataFile(const std::string& name, const void* data, size_t size);
inline std::string WriteDataFile(const std::string& name, const std::string& text) {
    return WriteDataFile(name, text.data(), text.size());
}
// The application on headless services, made on first use. Fatal popups are dropped.
Zestra::ZestraAppBase& App();
// One fixed update of the application, a paint of its dirty widgets into a small screen
// image and the deferred deletes.
void RunFrame();

// Reads the leading bytes of an input as parameters; missing bytes read as zero.
class Params {
public:
    Params(const uint8_t*& data, size_t& size, size_t count);
    unsigned Byte(size_t index) const { return index < bytes_.size() ? bytes_[index] : 0; }

private:
    std::string bytes_;
};

} // namespace fuzz
