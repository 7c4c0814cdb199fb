#include "platform/Profile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::TempDir;

TEST(Profile, RoundTripWithMixedCase) {
    TempDir dir;
    std::string file = dir.Path() + "Player.ini";
    ASSERT_TRUE(platform::WritePrivateProfileString("Game", "Windowed", "1", file));
    ASSERT_TRUE(platform::WritePrivateProfileString("Sound", "MusicVolume", "85", file));
    ASSERT_TRUE(platform::WritePrivateProfileString("GAME", "windowed", "0", file)); // same key
    EXPECT_EQ(platform::GetPrivateProfileInt("game", "WINDOWED", 7, file), 0);
    EXPECT_EQ(platform::GetPrivateProfileInt("sound", "musicvolume", 7, file), 85);
    EXPECT_EQ(dir.Read("Player.ini"), "[Game]\nWindowed=0\n[Sound]\nMusicVolume=85\n");
}

TEST(Profile, MissingKeySectionOrFileGivesDefault) {
    TempDir dir;
    std::string file = dir.Write("a.ini", "[Game]\nName=Ann\n");
    EXPECT_EQ(platform::GetPrivateProfileInt("Game", "Missing", 42, file), 42);
    EXPECT_EQ(platform::GetPrivateProfileInt("Other", "Name", -1, file), -1);
    EXPECT_EQ(platform::GetPrivateProfileString("Game", "Name", "x", dir.Path() + "none.ini"), "x");
    EXPECT_EQ(platform::GetPrivateProfileString("game", "NAME", "x", file), "Ann");
}

TEST(Profile, IntegerReadingFollowsWindows) {
    TempDir dir;
    std::string file = dir.Write("n.ini",
                                 "[N]\na=12\nb= -7 \nc=0x1F\nd=12abc\ne=abc\nf=\ng=\"5\"\n");
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"a", 12}, {"b", -7}, {"c", 31}, {"d", 12}, {"e", 0}, {"f", 0}, {"g", 5}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::GetPrivateProfileInt("N", c.key, 99, file), c.expected) << c.key;
}

TEST(Profile, RemovingKeysAndSectionsKeepsTheRest) {
    TempDir dir;
    std::string file = dir.Write("r.ini", "; comment\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    ASSERT_TRUE(platform::WritePrivateProfileString("a", "X", nullptr, file));
    EXPECT_EQ(dir.Read("r.ini"), "; comment\n[A]\ny=2\n\n[B]\nz=3\n");
    ASSERT_TRUE(platform::WritePrivateProfileString("A", nullptr, nullptr, file));
    EXPECT_EQ(dir.Read("r.ini"), "; comment\n[B]\nz=3\n");
    ASSERT_TRUE(platform::WritePrivateProfileString("B", "w", "4", file));
    EXPECT_EQ(dir.Read("r.ini"), "; comment\n[B]\nz=3\nw=4\n");
}
