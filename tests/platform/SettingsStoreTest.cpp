#include "platform/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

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

    const std::string binary("\x00\x01\xFF\n", 4);
    ASSERT_TRUE(store.SetValue(key, "Volume", platform::REG_DWORD, Dword(0xFFFFFFFF)));
    ASSERT_TRUE(store.SetValue(key, "Name", platform::REG_SZ, std::string("a \"q\" \\ \xE9", 10) + '\0'));
    ASSERT_TRUE(store.SetValue(key, "Blob", platform::REG_BINARY, binary));
    ASSERT_TRUE(store.SetValue(key, "volume", platform::REG_DWORD, Dword(85))); // same value, other case

    // A fresh store reads what the files hold.
    platform::SettingsStore again(dir.Path());
    uint32_t type = 0;
    std::string data;
    ASSERT_TRUE(again.QueryValue("software\\BRIGHTFOLD\\app", "VOLUME", type, data));
    EXPECT_EQ(type, uint32_t(platform::REG_DWORD));
    EXPECT_EQ(data, Dword(85));
    ASSERT_TRUE(again.QueryValue(key, "Name", type, data));
    EXPECT_EQ(type, uint32_t(platform::REG_SZ));
    EXPECT_EQ(data, std::string("a \"q\" \\ \xE9", 10) + '\0');
    ASSERT_TRUE(again.QueryValue(key, "Blob", type, data));
    EXPECT_EQ(type, uint32_t(platform::REG_BINARY));
    EXPECT_EQ(data, binary);
    EXPECT_NE(dir.Read("Brightfold/App/values.reg").find("\"Volume\"=dword:00000055"), std::string::npos);

    EXPECT_TRUE(again.DeleteValue(key, "name"));
    EXPECT_FALSE(again.QueryValue(key, "Name", type, data));
    EXPECT_FALSE(again.DeleteValue(key, "Name"));
    EXPECT_FALSE(again.QueryValue(key + "\\Sub", "Volume", type, data));
}

TEST(SettingsStore, RefusesKeyPathsThatAreNotPlainNames) {
    testing_support::TempDir dir;
    platform::SettingsStore store(dir.Path() + "root");
    for (const char* key : {"SOFTWARE\\..\\escape", "SOFTWARE\\a\\\\b", "SOFTWARE\\a/b", "SOFTWARE", "SOFTWARE\\a\nb"})
        EXPECT_FALSE(store.CreateKey(key)) << key;
    EXPECT_FALSE(dir.Exists("escape"));
    ASSERT_TRUE(store.CreateKey("SOFTWARE\\ok"));
    EXPECT_FALSE(store.SetValue("SOFTWARE\\ok", "line\nbreak", platform::REG_DWORD, Dword(1)));
}

TEST(SettingsStore, ParseSkipsWhatIsNotAValue) {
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
    EXPECT_EQ(values[1].type, 7u);
    EXPECT_EQ(values[1].data, std::string("A\0", 2));
}
