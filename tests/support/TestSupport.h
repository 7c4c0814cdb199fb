#pragma once
// Helpers shared by the test programs.
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder below the test process's scratch folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Real path of the folder, ending in '/'.
    const std::string& Path() const { return path_; }
    // Real path of a file inside; parents are created.
    std::string Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string path_;
};

// A whole file by its real path; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Replaces the file's content (parents must exist).
void WriteFileBytes(const std::string& path, const std::string& content);

// Symbolic links to linkTarget at the temporary names the next atomic writes of target
// could take: the name a write of it uses now and, when that ends in a number (a
// counter), the names of the next 200 numbers. The links made.
std::vector<std::string> PlantLinksAtTemporaryNames(const std::string& target, const std::string& linkTarget);

// The scratch folder of this test process; XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR point below it.
const std::string& ScratchFolder();

} // namespace testing_support
