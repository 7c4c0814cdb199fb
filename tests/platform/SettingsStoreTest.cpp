/*
 * Exercises a registry-like settings store against real files in a temporary folder. The SOFTWARE
 * part of a key is dropped and the rest becomes a folder path, whose values.reg holds one value
 * per line as text. A key has to be created before a value can be set in it. Several tests read
 * back through a second store on the same folder, so they see what reached the disk and not what
 * the first store may remember. The others cover the size limit, files that cannot be read, and
 * changes that must leave the rest of a file alone.
 */
#include "platform/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lays the number out as four bytes, lowest first, the form REG_DWORD data takes here: 85 gives 55
// 00 00 00. The list form keeps zero bytes, at which a C string would end.
std::string Dword(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

} // namespace

TEST(SettingsStore, KeysAreFoldersAndValuesKeepTheirTypes) {
    testing_support::TempDir dir;
    platform::SettingsStore store(dir.Path());
    const std::string key = "SOFTWARE\\Brightfold\\App";
    EXPECT_FALSE(store.KeyExists(key));
    EXPECT_FALSE(store.SetValue(key, "X", platform::REG_DWORD, Dword(1))); // the key must exist first
    ASSERT_TRUE(store.CreateKey(key));
    EXPECT_TRUE(dir.Exists("Brightfold/App"));

    // The explicit length is needed because the data starts with a zero byte.
    const std::string binary("\x00\x01\xFF\n", 4);
    ASSERT_TRUE(store.SetValue(key, "Volume", platform::REG_DWORD, Dword(0xFFFFFFFF)));
    ASSERT_TRUE(store.SetValue(key, "Name", platform::REG_SZ, std::string("a \"q\" \\ \xE9", 10) + '\0'));
    ASSERT_TRUE(store.SetValue(key, "Blob", platform::REG_BINARY, binary));
    ASSERT_TRUE(store.SetValue(key, "volume", platform::REG_DWORD, Dword(85))); // same value, other case

    // A fresh store reads what the files hold.
    platform::SettingsStore again(dir.Path());
    uint32_t type = 0;
    std::string data;
    // Keys ignore case as well as value names, even on a file system that tells Brightfold from
    // BRIGHTFOLD.
    ASSERT_TRUE(again.QueryValue("software\\BRIGHTFOLD\\app", "VOLUME", type, data));
    EXPECT_EQ(type, uint32_t(platform::REG_DWORD));
    EXPECT_EQ(data, Dword(85));
    ASSERT_TRUE(again.QueryValue(key, "Name", type, data));
    EXPECT_EQ(type, uint32_t(platform::REG_SZ));
    EXPECT_EQ(data, std::string("a \"q\" \\ \xE9", 10) + '\0');
    ASSERT_TRUE(again.QueryValue(key, "Blob", type, data));
    EXPECT_EQ(type, uint32_t(platform::REG_BINARY));
    EXPECT_EQ(data, binary);
    // 85 is 55 in hex. The line keeps the spelling of the first write, although the last one said
    // volume.
    EXPECT_NE(dir.Read("Brightfold/App/values.reg").find("\"Volume\"=dword:00000055"), std::string::npos);

    EXPECT_TRUE(again.DeleteValue(key, "name"));
    EXPECT_FALSE(again.QueryValue(key, "Name", type, data));
    EXPECT_FALSE(again.DeleteValue(key, "Name"));
    // A key that does not exist fails the read just like a missing value.
    EXPECT_FALSE(again.QueryValue(key + "\\Sub", "Volume", type, data));
}

TEST(SettingsStore, RefusesKeyPathsThatAreNotPlainNames) {
    testing_support::TempDir dir;
    // The store's root is a folder inside dir, so a key that climbed out through .. would land in
    // dir itself, where the check for escape below can see it.
    platform::SettingsStore store(dir.Path() + "root");
    for (const char* key : {"SOFTWARE\\..\\escape", "SOFTWARE\\a\\\\b", "SOFTWARE\\a/b", "SOFTWARE", "SOFTWARE\\a\nb"})
        EXPECT_FALSE(store.CreateKey(key)) << key;
    EXPECT_FALSE(dir.Exists("escape"));
    ASSERT_TRUE(store.CreateKey("SOFTWARE\\ok"));
    // A value is one line of the file, so a line break in its name would cut it in two.
    EXPECT_FALSE(store.SetValue("SOFTWARE\\ok", "line\nbreak", platform::REG_DWORD, Dword(1)));
}

TEST(SettingsStore, ParseSkipsWhatIsNotAValue) {
    // A bad line is skipped by itself and parsing goes on with the next: F counts although five
    // bad lines come before it and it ends in a carriage return and line feed. The last line has a
    // name but no value.
    std::vector<platform::RegistryValue> values = platform::SettingsStore::Parse(
        "\"A\"=dword:0000002a\n"
        "garbage line\n"
        "\"B\"=dword:123456789\n"   // too many digits
        "\"C\"=dword:xyz\n"
        "\"D\"=\"unterminated\n"
        "\"E\"=hex(3):01,0\n"       // half a byte
        "\"F\"=hex(7):41,00\r\n"
        "\"a\"=dword:00000001\n"    // a second A: the first counts
        "\"G\"");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "A");
    EXPECT_EQ(values[0].data, Dword(42));
    EXPECT_EQ(values[1].name, "F");
    // The number in hex(7) is the type itself, and the bytes 41,00 are the letter A and a zero.
    EXPECT_EQ(values[1].type, 7u);
    EXPECT_EQ(values[1].data, std::string("A\0", 2));
}

namespace {

const char* const kAppKey = "SOFTWARE\\Brightfold\\App";
const int64_t kLimit = platform::SettingsStore::kMaxFileBytes;

std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes;
}

// Size of the file holding "Keep" and "Big" with the given type and data.
int64_t FileSize(uint32_t type, const std::string& data) {
    // Format builds the real text, so the limits derived from it follow any change of the file
    // format. Keep must match the value the test below stores first, or the computed sizes would
    // not be those of the real file.
    return int64_t(platform::SettingsStore::Format({{"Keep", platform::REG_DWORD, Dword(7)}, {"Big", type, data}}).size());
}

} // namespace

TEST(SettingsStore, ValuesRoundTripUpToTheLimitAndLargerOnesAreRefused) {
    // The largest plain text (one file byte a byte) and hex data (three a byte) that fit.
    const int64_t textRoom = kLimit - FileSize(platform::REG_SZ, std::string(1, '\0'));
    // Each further hex byte takes two digits and a comma, so the free space is divided by three,
    // rounding down, and the one byte already measured is added. With 10 characters free that is
    // 10 / 3 + 1 = 4 bytes.
    const int64_t hexRoom = (kLimit - FileSize(platform::REG_BINARY, "x")) / 3 + 1;
    // These checks prove the two sizes before they are used: the text fills the file to the last
    // byte, the hex data fits, and one more hex byte does not.
    ASSERT_EQ(FileSize(platform::REG_SZ, std::string(size_t(textRoom), 'a') + '\0'), kLimit);
    ASSERT_LE(FileSize(platform::REG_BINARY, std::string(size_t(hexRoom), '\x01')), kLimit);
    ASSERT_GT(FileSize(platform::REG_BINARY, std::string(size_t(hexRoom + 1), '\x01')), kLimit);
    // Data must come back byte for byte even where it does not suit its type, such as a dword of
    // three bytes or text without a closing zero. Control characters take more than one file byte
    // each, so half the limit of them is already too much.
    struct Case {
        const char* what;
        uint32_t type;
        std::string data;
        bool fits;
    } cases[] = {
        {"dword", platform::REG_DWORD, Dword(0x80000001), true},
        {"short dword", platform::REG_DWORD, "\x01\x02\x03", true},
        {"empty string", platform::REG_SZ, std::string(1, '\0'), true},
        {"no data", platform::REG_SZ, "", true},
        {"text without its zero", platform::REG_SZ, "abc", true},
        {"quotes, backslashes, Latin letters", platform::REG_SZ, std::string("\"\\\\\" \xE9\xFF=", 9) + '\0', true},
        {"text with control characters", platform::REG_SZ, std::string("a\tb\r\nc", 6) + '\0', true},
        {"every byte", platform::REG_BINARY, AllBytes(), true},
        {"odd type", 0xFFFFFFFFu, AllBytes(), true},
        {"text up to the limit", platform::REG_SZ, std::string(size_t(textRoom), 'a') + '\0', true},
        {"text past the limit", platform::REG_SZ, std::string(size_t(textRoom + 1), 'a') + '\0', false},
        {"hex up to the limit", platform::REG_BINARY, std::string(size_t(hexRoom), '\x01'), true},
        {"hex past the limit", platform::REG_BINARY, std::string(size_t(hexRoom + 1), '\x01'), false},
        {"control text of half the limit", platform::REG_SZ, std::string(size_t(kLimit / 2), '\x01') + '\0', false},
    };
    testing_support::TempDir dir;
    platform::SettingsStore store(dir.Path());
    ASSERT_TRUE(store.CreateKey(kAppKey));
    ASSERT_TRUE(store.SetValue(kAppKey, "Keep", platform::REG_DWORD, Dword(7)));
    for (const Case& c : cases) {
        // Big starts each round as the dword 1. After a refused write it must still be 1 and the
        // file must hold the same bytes, so a partial write cannot pass unnoticed.
        ASSERT_TRUE(store.SetValue(kAppKey, "Big", platform::REG_DWORD, Dword(1)));
        const std::string before = dir.Read("Brightfold/App/values.reg");
        EXPECT_EQ(store.SetValue(kAppKey, "Big", c.type, c.data), c.fits) << c.what;
        platform::SettingsStore fresh(dir.Path());
        uint32_t type = 0;
        std::string data;
        ASSERT_TRUE(fresh.QueryValue(kAppKey, "Big", type, data)) << c.what;
        EXPECT_EQ(type, c.fits ? c.type : uint32_t(platform::REG_DWORD)) << c.what;
        // EXPECT_TRUE on a comparison keeps a failure from printing data as large as the limit.
        EXPECT_TRUE(data == (c.fits ? c.data : Dword(1))) << c.what;
        ASSERT_TRUE(fresh.QueryValue(kAppKey, "Keep", type, data)) << c.what;
        EXPECT_EQ(data, Dword(7)) << c.what;
        if (!c.fits) {
            EXPECT_TRUE(dir.Read("Brightfold/App/values.reg") == before) << c.what;
        }
    }
}

TEST(SettingsStore, AFileThatCannotBeReadIsNeverRewritten) {
    testing_support::TempDir dir;
    platform::SettingsStore store(dir.Path());
    ASSERT_TRUE(store.CreateKey(kAppKey));
    // Valid lines, but more of them than a read takes.
    std::string line = "\"Value\"=\"" + std::string(1000, 'v') + "\"\n", text;
    while (int64_t(text.size()) <= kLimit)
        text += line;
    const std::string path = dir.Write("Brightfold/App/values.reg", text);
    uint32_t type = 0;
    std::string data;
    EXPECT_FALSE(store.QueryValue(kAppKey, "Value", type, data));
    // A change has to keep the other lines, so it depends on reading them first. If a failed read
    // counted as an empty file, this call would replace all the stored values with the new one.
    EXPECT_FALSE(store.SetValue(kAppKey, "InProgress", platform::REG_DWORD, Dword(1)));
    EXPECT_FALSE(store.DeleteValue(kAppKey, "Value"));
    EXPECT_TRUE(dir.Read("Brightfold/App/values.reg") == text);

    // A named pipe in its place neither blocks nor is replaced.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    EXPECT_FALSE(store.SetValue(kAppKey, "InProgress", platform::REG_DWORD, Dword(1)));
    EXPECT_FALSE(store.QueryValue(kAppKey, "InProgress", type, data));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // A rewrite would have left a regular file under this name.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(SettingsStore, AChangeRewritesOnlyItsOwnLine) {
    testing_support::TempDir dir;
    platform::SettingsStore store(dir.Path());
    ASSERT_TRUE(store.CreateKey(kAppKey));
    // The file mixes both kinds of line ending with a comment, a repeated name and a last line
    // that lacks its break.
    dir.Write("Brightfold/App/values.reg",
              "# written by hand\r\n"
              "\"A\"=dword:00000001\r\n"
              "\"B\"=dword:00000002\n"
              "\"a\"=dword:00000003\n" // a second A: the first counts
              "\"C\"=\"no line break\"");
    ASSERT_TRUE(store.SetValue(kAppKey, "a", platform::REG_DWORD, Dword(9)));
    ASSERT_TRUE(store.SetValue(kAppKey, "D", platform::REG_DWORD, Dword(4)));
    // Setting a changes the first A line in place: the name keeps its capital, the ending becomes
    // a plain line feed, and the second A stays as it was. D goes to the end, and C gets the break
    // it lacked, since D would otherwise run on in the same line.
    EXPECT_EQ(dir.Read("Brightfold/App/values.reg"),
              "# written by hand\r\n"
              "\"A\"=dword:00000009\n"
              "\"B\"=dword:00000002\n"
              "\"a\"=dword:00000003\n"
              "\"C\"=\"no line break\"\n"
              "\"D\"=dword:00000004\n");
    uint32_t type = 0;
    std::string data;
    ASSERT_TRUE(store.QueryValue(kAppKey, "A", type, data));
    EXPECT_EQ(data, Dword(9));
    // Deleting a name takes all its lines, so no older one comes back.
    ASSERT_TRUE(store.DeleteValue(kAppKey, "A"));
    EXPECT_FALSE(store.QueryValue(kAppKey, "A", type, data));
    EXPECT_FALSE(store.DeleteValue(kAppKey, "A"));
    EXPECT_EQ(dir.Read("Brightfold/App/values.reg"),
              "# written by hand\r\n\"B\"=dword:00000002\n\"C\"=\"no line break\"\n\"D\"=dword:00000004\n");
}

// Settings written at every start mostly hold what they held: such a write leaves the
// file alone (not replaced, so the same file stays), while a change still replaces it.
TEST(SettingsStore, AValueSetAsItStandsLeavesTheFileAlone) {
    testing_support::TempDir dir;
    platform::SettingsStore store(dir.Path());
    ASSERT_TRUE(store.CreateKey(kAppKey));
    const std::string path = dir.Path() + "Brightfold/App/values.reg", held = path + ".held";
    // A second name of the file as it is now: a replaced file no longer shares it.
    auto hold = [&] {
        // link fails when the new name exists, so the one from the last call goes first. On the
        // first call there is nothing to remove, and the result is ignored.
        std::remove(held.c_str());
        ASSERT_EQ(::link(path.c_str(), held.c_str()), 0);
    };
    auto replaced = [&] {
        struct stat now, kept;
        // The inode number tells whether both names still mean one file. The held link keeps the
        // old file alive, so its number cannot be given to a new one. A name that cannot be looked
        // up counts as replaced.
        return ::stat(path.c_str(), &now) != 0 || ::stat(held.c_str(), &kept) != 0 || now.st_ino != kept.st_ino;
    };
    ASSERT_TRUE(store.SetValue(kAppKey, "Volume", platform::REG_DWORD, Dword(85)));
    ASSERT_TRUE(store.SetValue(kAppKey, "Name", platform::REG_SZ, std::string("Ann") + '\0'));
    hold();
    const std::string text = dir.Read("Brightfold/App/values.reg");
    // A name in other case with equal data is no change either, and the call still reports
    // success.
    EXPECT_TRUE(store.SetValue(kAppKey, "volume", platform::REG_DWORD, Dword(85)));
    EXPECT_TRUE(store.SetValue(kAppKey, "Name", platform::REG_SZ, std::string("Ann") + '\0'));
    EXPECT_FALSE(replaced());
    EXPECT_EQ(dir.Read("Brightfold/App/values.reg"), text);
    // Another value, or the same data of another type, is written.
    struct Change {
        const char* name;
        uint32_t type;
        std::string data;
    } changes[] = {{"Volume", platform::REG_DWORD, Dword(86)},
                   {"Name", platform::REG_BINARY, std::string("Ann") + '\0'}};
    for (const Change& change : changes) {
        // The link is renewed before each change. The first change replaces the file, so an old
        // link would make the second look replaced whatever it did.
        hold();
        ASSERT_TRUE(store.SetValue(kAppKey, change.name, change.type, change.data));
        EXPECT_TRUE(replaced()) << change.name;
        uint32_t type = 0;
        std::string data;
        ASSERT_TRUE(platform::SettingsStore(dir.Path()).QueryValue(kAppKey, change.name, type, data));
        EXPECT_EQ(type, change.type) << change.name;
        EXPECT_EQ(data, change.data) << change.name;
    }
}
