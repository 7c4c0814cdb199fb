/*
 * Checks the older pack interface on top of the group file system: its stream calls, the published
 * global instance and the indexing of pack files. The fixture makes a temporary folder the current
 * one, and each test writes its files there. InitGroupFileSystem has to run after the files are
 * written, because registering a pack looks it up in the table built at that moment. TearDown
 * restores the folder and releases the file system for the next test.
 */
#include "framework/files/GroupFileSystem.h"
#include "framework/files/PakInterface.h"
#include "platform/Folders.h"
#include "tests/framework/files/FilesFixtures.h"

using namespace Zestra;
using testing_support::TempDir;

namespace {

class PakInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(dir.Path()));
    }
    void TearDown() override {
        platform::ChangeCurrentFolder(previous);
        ReleaseGroupFileSystem();
    }
    // An older pack file with the given members (name, size); the data is filler.
    std::string Pack(const std::vector<std::pair<std::string, uint32_t>>& members, uint32_t magic = PakInterface::kPakMagic) {
        // Builds the header of magic and a zero, then one entry per member: a zero flag byte, a
        // one-byte name length, the name, the size and the file time, low half first. A byte 0x80
        // ends the entries, and the data follows in the same order.
        std::string pak;
        AppendLe32(pak, magic);
        AppendLe32(pak, 0);
        uint32_t total = 0;
        for (const auto& m : members) {
            pak += '\0';
            pak += char(m.first.size());
            pak += m.first;
            AppendLe32(pak, m.second);
            AppendLe32(pak, 0x11223344);
            AppendLe32(pak, 0x01D00000);
            total += m.second;
        }
        pak += '\x80';
        return pak + std::string(total, 'd');
    }
    TempDir dir;
    std::string previous;
};

TEST_F(PakInterfaceTest, StreamSlotsForwardToTheGroupFileSystem) {
    dir.Write("data/file.bin", "0123456789ab");
    InitGroupFileSystem(dir.Path());
    PakInterfaceBase* pak = gPakInterface;
    ASSERT_NE(pak, nullptr);
    GroupFileHandle* f = pak->FOpen("DATA\\FILE.BIN", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pak->FGetC(f), '0');
    // Eight bytes back from the end of twelve gives position 4, leaving 8 bytes for the read of 12
    // below.
    EXPECT_EQ(pak->FSeek(f, -8, 2), 4);
    char buf[12];
    EXPECT_EQ(pak->FRead(buf, 4, 3, f), 8u); // bytes, not elements
    EXPECT_TRUE(pak->FEof(f));
    EXPECT_EQ(pak->FGetC(f), -1);
    EXPECT_EQ(pak->FTell(f), 12);
    // At the end of the file the buffer still comes back, unlike fgets, which returns null there.
    EXPECT_EQ(pak->FGetS(buf, 12, f), buf);
    EXPECT_EQ(pak->FClose(f), 0);
    EXPECT_TRUE(pak->FEof(nullptr));
    EXPECT_EQ(pak->FOpen("missing", "rb"), nullptr);
    EXPECT_EQ(pak->FindFirstFile("*", nullptr), -1);
}

TEST_F(PakInterfaceTest, TheFirstInstanceStaysPublished) {
    ASSERT_EQ(GetPublishedPakInterface(), gPakInterface);
    {
        // Neither building nor destroying a second instance may change the published pointer.
        PakInterface second;
        EXPECT_EQ(GetPublishedPakInterface(), gPakInterface);
    }
    EXPECT_EQ(GetPublishedPakInterface(), gPakInterface);
}

TEST_F(PakInterfaceTest, OlderPackFilesAreIndexed) {
    dir.Write("main.pak", Pack({{"Images\\a.png", 5}, {"b.txt", 3}}));
    dir.Write("empty.pak", Pack({}));
    dir.Write("wrong.pak", Pack({{"x", 1}}, 0x12345678));
    std::string cut = Pack({{"x", 1}});
    // Twelve bytes end inside the first entry: 8 of header, flag, length, the name and one byte of
    // the size.
    dir.Write("cut.pak", cut.substr(0, 12));
    InitGroupFileSystem(dir.Path());

    PakInterface pak;
    ASSERT_TRUE(pak.RegisterPakFile("main.pak"));
    const auto& records = pak.Records();
    // Header 8, two entries of 14 fixed bytes, names of 12 and 5, and the end byte: 54. So B.TXT
    // starts at 59, behind the five bytes of the first member.
    const uint32_t dataStart = 8 + 2 * (2 + 12) + 12 + 5 + 1;
    ASSERT_EQ(records.count("IMAGES\\A.PNG"), 1u);
    EXPECT_EQ(records.at("IMAGES\\A.PNG").start, dataStart);
    EXPECT_EQ(records.at("IMAGES\\A.PNG").size, 5u);
    EXPECT_EQ(records.at("IMAGES\\A.PNG").fileTime, 0x01D0000011223344ull);
    EXPECT_EQ(records.at("B.TXT").start, dataStart + 5);
    // The pack itself gets a record too, starting where its data starts.
    EXPECT_EQ(records.at("MAIN.PAK").start, dataStart);

    EXPECT_TRUE(pak.RegisterPakFile("empty.pak"));
    EXPECT_FALSE(pak.RegisterPakFile("wrong.pak"));
    EXPECT_FALSE(pak.RegisterPakFile("cut.pak"));
    EXPECT_FALSE(pak.RegisterPakFile("absent.pak"));
    dir.Write("late.pak", Pack({}));
    EXPECT_FALSE(pak.RegisterPakFile("late.pak")); // not in the table
}

} // namespace
