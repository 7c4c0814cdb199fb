/*
 * Checks reading and writing of INI files in the manner of the Windows profile functions, on real
 * files. Values go in through the write calls or as prepared text; the tests then read them back
 * or compare the whole file, since order, comments and spelling must survive an edit. Later tests
 * cover when a file must not be touched at all.
 */
#include "platform/Profile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using testing_support::TempDir;

TEST(Profile, RoundTripWithMixedCase) {
    TempDir dir;
    std::string file = dir.Path() + "Player.ini";
    ASSERT_TRUE(platform::WritePrivateProfileString("Game", "Windowed", "1", file));
    ASSERT_TRUE(platform::WritePrivateProfileString("Sound", "MusicVolume", "85", file));
    // Finds the existing section and key in spite of the case, and replaces only the value; the
    // file keeps the spelling of the first write.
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
    // The default of 99 applies only to a missing key. A key that is present but holds no number,
    // such as e=abc or the empty f=, gives 0, while 12abc is read up to the first letter and gives
    // 12.
    for (const Case& c : cases)
        EXPECT_EQ(platform::GetPrivateProfileInt("N", c.key, 99, file), c.expected) << c.key;
}

TEST(Profile, RemovingKeysAndSectionsKeepsTheRest) {
    TempDir dir;
    std::string file = dir.Write("r.ini", "; comment\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    // A null value removes the key; the blank line and the other section stay.
    ASSERT_TRUE(platform::WritePrivateProfileString("a", "X", nullptr, file));
    EXPECT_EQ(dir.Read("r.ini"), "; comment\n[A]\ny=2\n\n[B]\nz=3\n");
    // A null key removes the whole section, including the blank line that ended it, but not the
    // comment standing before its header.
    ASSERT_TRUE(platform::WritePrivateProfileString("A", nullptr, nullptr, file));
    EXPECT_EQ(dir.Read("r.ini"), "; comment\n[B]\nz=3\n");
    ASSERT_TRUE(platform::WritePrivateProfileString("B", "w", "4", file));
    EXPECT_EQ(dir.Read("r.ini"), "; comment\n[B]\nz=3\nw=4\n");
}

TEST(Profile, SeveralKeysInOneWriteKeepTheirOrderAndTheRest) {
    TempDir dir;
    std::string file = dir.Write("p.ini", "[Other]\nx=1\n[GAME]\nmusic volume=3\n");
    // Sound Volume comes first in the call yet lands after music volume, because only keys the
    // section lacks are appended.
    ASSERT_TRUE(platform::WritePrivateProfileValues("Game", {{"Sound Volume", "10"}, {"Music Volume", "20"},
                                                             {"MuteAll", "0"}},
                                                    file));
    // An existing key keeps its place and spelling; new keys follow in the order given.
    EXPECT_EQ(dir.Read("p.ini"), "[Other]\nx=1\n[GAME]\nmusic volume=20\nSound Volume=10\nMuteAll=0\n");
}

TEST(Profile, AFileThatCannotBeReadIsNeverRewritten) {
    TempDir dir;
    const std::string pipe = dir.Path() + "pipe.ini";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0); // exists, but is no file to read
    // Treating the unreadable file as empty would replace it with one holding just this key, so
    // the write must fail instead.
    EXPECT_FALSE(platform::WritePrivateProfileString("Game", "PlayerName", "Ann", pipe));
    EXPECT_FALSE(platform::WritePrivateProfileValues("Game", {{"Windowed", "1"}}, pipe));
    struct stat st;
    ASSERT_EQ(stat(pipe.c_str(), &st), 0);
    // Still a pipe, so no regular file was put in its place.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The same file (not a rewritten copy) after writes of what it already holds; a change
// or a file in another line form is written.
TEST(Profile, AWriteOfWhatTheFileHoldsLeavesItAlone) {
    TempDir dir;
    const std::string file = dir.Write("g.ini", "[Game]\nPlayerName=Ann\nWindowed=1\n");
    // Replacing a file by renaming a new one over it gives the name another inode, so an equal
    // number shows that no such rewrite took place, which comparing the text could not.
    auto inode = [&file] {
        struct stat st {};
        return stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    ASSERT_TRUE(platform::WritePrivateProfileString("game", "playername", "Ann", file));
    EXPECT_EQ(inode(), before);
    // The pairs come in another order than in the file; that alone is no change.
    ASSERT_TRUE(platform::WritePrivateProfileValues("Game", {{"Windowed", "1"}, {"PlayerName", "Ann"}}, file));
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(dir.Read("g.ini"), "[Game]\nPlayerName=Ann\nWindowed=1\n");

    ASSERT_TRUE(platform::WritePrivateProfileString("Game", "PlayerName", "Bo", file));
    EXPECT_EQ(dir.Read("g.ini"), "[Game]\nPlayerName=Bo\nWindowed=1\n");
    dir.Write("g.ini", "[Game]\r\nPlayerName=Bo\r\nWindowed=1\r\n");
    // The value is the same, but the CRLF line ends differ from the form written here, so the file
    // is rewritten with plain LF.
    ASSERT_TRUE(platform::WritePrivateProfileString("Game", "PlayerName", "Bo", file));
    EXPECT_EQ(dir.Read("g.ini"), "[Game]\nPlayerName=Bo\nWindowed=1\n");
}
