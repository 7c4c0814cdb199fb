#pragma once
// A file-access object shaped like the runtime library's stream functions, forwarding
// to the group file system, for code that holds only a PakInterfaceBase pointer. One
// instance is made during static initialisation and published process-wide; the
// first instance of the process stays the published one.
//
// It also keeps an index of the older pack format ("main.pak"): u32 magic 0xBAC04AC0,
// u32 version 0, records {u8 flags (bit 7 ends the list), u8 name length n, n name
// bytes, u32 size, u64 file time}, then the members' data in record order. Nothing
// looks names up in that index.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ReadOnlyFile;
}

namespace Zestra {

struct GroupFileHandle;

class PakInterfaceBase {
public:
    virtual GroupFileHandle* FOpenWide(const char16_t* name, const char16_t* mode) = 0;
    virtual GroupFileHandle* FOpen(const char* name, const char* mode) = 0;
    virtual int FClose(GroupFileHandle* file) = 0;
    virtual int FSeek(GroupFileHandle* file, long offset, int origin) = 0;
    virtual int FTell(GroupFileHandle* file) = 0;
    // Returns the number of bytes read, not of elements.
    virtual size_t FRead(void* buffer, int elementSize, int count, GroupFileHandle* file) = 0;
    // The byte as a signed character; -1 when none could be read.
    virtual int FGetC(GroupFileHandle* file) = 0;
    virtual int UnGetC(int c, GroupFileHandle* file) = 0;
    virtual char* FGetS(char* buffer, int size, GroupFileHandle* file) = 0;
    virtual char16_t* FGetSWide(char16_t* buffer, int size, GroupFileHandle* file) = 0;
    virtual bool FEof(GroupFileHandle* file) = 0;
    virtual intptr_t FindFirstFile(const char* pattern, void* findData) = 0;
    virtual bool FindNextFile(intptr_t find, void* findData) = 0;
    virtual bool FindClose(intptr_t find) = 0;
    virtual ~PakInterfaceBase() = default;
};

class PakInterface : public PakInterfaceBase {
public:
    static constexpr uint32_t kPakMagic = 0xBAC04AC0;

    struct PakRecord {
        int collection = -1;
        std::string name; // as written in the pack
        uint64_t fileTime = 0;
        uint32_t start = 0;
        uint32_t size = 0;
    };

    PakInterface();
    ~PakInterface() override;

    // Indexes an older pack file, read through the group file system; false when it is
    // missing, not in the table, or has a wrong magic, version or a cut-off record.
    bool RegisterPakFile(const std::string& name);
    const std::map<std::string, PakRecord>& Records() const { return records_; }

    GroupFileHandle* FOpenWide(const char16_t*, const char16_t*) override { return nullptr; }
    GroupFileHandle* FOpen(const char* name, const char* mode) override;
    int FClose(GroupFileHandle* file) override;
    int FSeek(GroupFileHandle* file, long offset, int origin) override;
    int FTell(GroupFileHandle* file) override;
    size_t FRead(void* buffer, int elementSize, int count, GroupFileHandle* file) override;
    int FGetC(GroupFileHandle* file) override;
    int UnGetC(int, GroupFileHandle*) override { return 0; }
    char* FGetS(char* buffer, int, GroupFileHandle*) override { return buffer; }
    char16_t* FGetSWide(char16_t*, int, GroupFileHandle*) override { return nullptr; }
    bool FEof(GroupFileHandle* file) override;
    intptr_t FindFirstFile(const char*, void*) override { return -1; }
    bool FindNextFile(intptr_t, void*) override { return false; }
    bool FindClose(intptr_t) override { return true; }

private:
    std::vector<std::shared_ptr<platform::ReadOnlyFile>> collections_;
    std::map<std::string, PakRecord> records_;
};

// The instance made at start-up (null if it could not be made).
extern PakInterface* gPakInterface;
// The process's published instance, as any module of the process finds it.
PakInterface* GetPublishedPakInterface();

} // namespace Zestra
