/*
 * Exercises how an application keeps its settings in a registry-like store, loads them back with
 * type and range checks, and replays registry results from a demo. A value goes in through
 * RegistryWrite or straight through SettingsStore::SetValue, and comes back through RegistryRead
 * or LoadRegistrySettings. Two tests point a second TestApp at the first one's store, which has to
 * happen before it loads. A recorded demo is written when its application is destroyed, so the
 * inner scopes decide when the file, or the complaint about it, can be checked.
 */
#include "platform/MessageBox.h"
#include "tests/framework/app/TestApp.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// size goes in as the room in value and comes back as the stored length, so a value of another
// type or length counts as unreadable here even when RegistryRead itself succeeds.
bool ReadDword(TestApp& app, const std::string& name, int32_t& value) {
    uint32_t type = 0, size = 4;
    return app.RegistryRead(name, &type, &value, &size) && type == platform::REG_DWORD && size == 4;
}

// Packs the number low byte first, the layout RegistryRead copies straight into an int32_t: 1234
// is 0x04D2 and becomes the bytes D2 04 00 00.
std::string Dword(int32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The full path as the store sees it. mConfig.regKey holds the part after SOFTWARE, which the
// application puts in front itself, so direct store calls need this longer form.
const char* const kKey = "SOFTWARE\\Brightfold\\Tests";

} // namespace

TEST(RegistrySettings, ValuesRoundTripAndSubKeys) {
    TestApp app;
    int32_t v = 1234;
    ASSERT_TRUE(app.RegistryWrite("Number", platform::REG_DWORD, &v, 4));
    // The length of 4 counts the terminating zero, and the store must hand back those same 4
    // bytes, zero included.
    ASSERT_TRUE(app.RegistryWrite("Test3D\\RuntimeError", platform::REG_SZ, "bad\0", 4));
    // The part after the last backslash is the value's name and the rest are subkeys, made on the
    // way: Deep ends up in the key A\B below the application's own.
    ASSERT_TRUE(app.RegistryWrite("A\\B\\Deep", platform::REG_DWORD, &v, 4));
    int32_t read = 0;
    EXPECT_TRUE(ReadDword(app, "Number", read));
    EXPECT_EQ(read, 1234);
    EXPECT_TRUE(ReadDword(app, "A\\B\\Deep", read));
    uint32_t type = 0;
    std::string data;
    EXPECT_TRUE(app.Store().QueryValue(std::string(kKey) + "\\Test3D", "RuntimeError", type, data));
    EXPECT_EQ(data, std::string("bad\0", 4));
    EXPECT_TRUE(app.Store().QueryValue(std::string(kKey) + "\\A\\B", "Deep", type, data));

    char small[2];
    // Room for 2 bytes against the 4 stored, so the read has to fail rather than cut the string
    // short.
    uint32_t size = sizeof small;
    EXPECT_FALSE(app.RegistryRead("Test3D\\RuntimeError", &type, small, &size)); // buffer too small
    EXPECT_FALSE(app.RegistryRead("Missing", &type, small, &size));
    app.RegistryErase("Number");
    EXPECT_FALSE(ReadDword(app, "Number", read));

    app.mConfig.regKey.clear(); // no key: nothing is touched
    EXPECT_FALSE(app.RegistryWrite("Number", platform::REG_DWORD, &v, 4));
    // This value could be read a moment ago and is still in the store, so the failure comes from
    // the empty key alone.
    EXPECT_FALSE(ReadDword(app, "A\\B\\Deep", read));
}

TEST(RegistrySettings, LoadTakesOnlyDwordsAndSaveWritesTheTable) {
    TestApp app;
    // A first start: everything keeps its default, InProgress = 1 creates the key.
    app.LoadRegistrySettings();
    EXPECT_DOUBLE_EQ(app.Audio().music, 0.85);
    EXPECT_EQ(app.Screen().preferredX, -1);
    int32_t v = 0;
    EXPECT_TRUE(ReadDword(app, "InProgress", v));
    EXPECT_EQ(v, 1);

    // The second application borrows this store, so app has to outlive it; being declared first,
    // it is destroyed last.
    platform::SettingsStore& store = app.Store();
    store.SetValue(kKey, "MusicVolume", platform::REG_SZ, std::string("40\0", 3)); // wrong type: ignored
    store.SetValue(kKey, "SfxVolume", platform::REG_DWORD, Dword(85));
    store.SetValue(kKey, "Muted", platform::REG_DWORD, Dword(2));
    store.SetValue(kKey, "PreferredX", platform::REG_DWORD, Dword(100));
    store.SetValue(kKey, "PreferredY", platform::REG_BINARY, Dword(200)); // wrong type: ignored
    store.SetValue(kKey, "WaitForVSync", platform::REG_DWORD, Dword(7));
    TestApp second;
    second.SetSettingsStore(&store);
    second.LoadRegistrySettings();
    EXPECT_DOUBLE_EQ(second.Audio().music, 0.85);
    // Volumes are stored as whole percentages: 85 becomes 0.85.
    EXPECT_DOUBLE_EQ(second.Audio().effects, 0.85);
    EXPECT_EQ(second.Audio().muteCount, 2);
    EXPECT_EQ(second.Screen().preferredX, 100);
    EXPECT_EQ(second.Screen().preferredY, -1);
    // Any nonzero number would do for a flag: the stored 7 reads as true.
    EXPECT_TRUE(second.mConfig.waitForVSync);

    // 0.855 is 85.5 percent and is saved as 85 below: the fraction is dropped, not rounded up.
    app.SetMusicLevel(0.855);
    app.SetEffectsLevel(0.5);
    for (int i = 0; i < 3; ++i)
        app.MuteAudio(true); // only automatic mutes: not muted by the user
    app.SaveRegistrySettings();
    // What the first application saves is its own state, loaded before the store was edited. It
    // overwrites the 100 and the 7 put there for the second one, and the entries with wrong types
    // become DWORDs again, or ReadDword would refuse them.
    struct Expect {
        const char* name;
        int32_t value;
    } expected[] = {{"MusicVolume", 85}, {"SfxVolume", 50}, {"Muted", 0}, {"PreferredX", -1},
                    {"PreferredY", -1}, {"InProgress", 0}, {"WaitForVSync", 0}};
    for (const Expect& e : expected) {
        EXPECT_TRUE(ReadDword(app, e.name, v)) << e.name;
        EXPECT_EQ(v, e.value) << e.name;
    }
}

TEST(RegistrySettings, ValuesOutsideTheirRangeAreClamped) {
    TestApp app;
    app.LoadRegistrySettings();
    platform::SettingsStore& store = app.Store();
    // One raw number per row and what it becomes under each limit: volumes 0 to 100 percent, the
    // mute count 0 to 65536, positions 1048576 either way. So -1 gives silence and no mutes, but
    // stays -1 as a position.
    struct Case {
        int32_t stored;
        double volume;
        int muteCount, position;
    } cases[] = {
        {0x7FFFFFFF, 1.0, 1 << 16, 1 << 20},
        {int32_t(0x80000000), 0.0, 0, -(1 << 20)},
        {-1, 0.0, 0, -1},
        {101, 1.0, 101, 101},
    };
    for (const Case& c : cases) {
        for (const char* name : {"MusicVolume", "SfxVolume", "Muted", "PreferredX", "PreferredY"})
            store.SetValue(kKey, name, platform::REG_DWORD, Dword(c.stored));
        TestApp second;
        second.SetSettingsStore(&store);
        second.LoadRegistrySettings();
        EXPECT_DOUBLE_EQ(second.Audio().music, c.volume) << c.stored;
        EXPECT_DOUBLE_EQ(second.Audio().effects, c.volume) << c.stored;
        EXPECT_EQ(second.Audio().muteCount, c.muteCount) << c.stored;
        EXPECT_EQ(second.Screen().preferredX, c.position) << c.stored;
        EXPECT_EQ(second.Screen().preferredY, c.position) << c.stored;
        // Muting on top of the largest stored count neither overflows nor unmutes.
        second.MuteAudio(true);
        EXPECT_TRUE(second.IsAudioMuted());
    }
}

TEST(RegistrySettings, StringTableReplacesTheKey) {
    TestApp app;
    app.SetString(u"Other\\Key", "RegistryKey");
    app.LoadRegistrySettings();
    EXPECT_EQ(app.mConfig.regKey, "Other\\Key");
    // The key exists after a mere load because loading writes InProgress into it.
    EXPECT_TRUE(app.Store().KeyExists("SOFTWARE\\Other\\Key"));
}

TEST(RegistrySettings, InProgressIsOneWhileRunningAndZeroAfterACleanEnd) {
    platform::ManualClock clock;
    platform::ScopedClock scope(&clock);
    TestApp app;
    app.mConfig.windowed = true;
    app.Init();
    int32_t v = 0;
    ASSERT_TRUE(ReadDword(app, "InProgress", v));
    EXPECT_EQ(v, 1);
    // Queued before Run, so that the loop finds a reason to end; the clean end then sets
    // InProgress back to 0.
    app.Headless().Inject(platform::WM_CLOSE);
    app.Run();
    ASSERT_TRUE(ReadDword(app, "InProgress", v));
    EXPECT_EQ(v, 0);
}

TEST(RegistrySettings, DemoRecordingKeepsResultsAndPlaybackReturnsThem) {
    testing_support::TempDir dir;
    const std::string file = dir.Path() + "values.dmo";
    {
        TestApp recorder;
        recorder.Demo().SetRecording(true);
        recorder.Demo().SetFileName(file);
        int32_t v = 42;
        // Playback must repeat these three calls in this order, since results are taken from the
        // demo one after another.
        ASSERT_TRUE(recorder.RegistryWrite("Value", platform::REG_DWORD, &v, 4));
        int32_t read = 0;
        ASSERT_TRUE(ReadDword(recorder, "Value", read));
        EXPECT_FALSE(ReadDword(recorder, "Missing", read));
        // 3 headers of 10 bits + write 1 + read (1 + 64 + 32) + failed read 1
        EXPECT_EQ(recorder.Demo().BitCount(), 30 + 1 + 97 + 1);
    } // the demo file is written as the recorder goes
    auto play = [&file](TestApp& player) {
        player.Demo().SetFileName(file);
        player.Demo().SetPlayingBack(true);
        std::string error;
        EXPECT_TRUE(player.ReadDemoFile(error)) << error;
    };

    TestApp player;
    play(player);
    player.Store().CreateKey(kKey);
    player.Store().SetValue(kKey, "Value", platform::REG_DWORD, Dword(7)); // what the store now holds
    // Three different numbers tell the sources apart: 42 was recorded, 7 is in the store, and 99
    // would show up only if playback really wrote.
    int32_t v = 99;
    EXPECT_TRUE(player.RegistryWrite("Value", platform::REG_DWORD, &v, 4));
    int32_t read = 0;
    EXPECT_TRUE(ReadDword(player, "Value", read));
    EXPECT_EQ(read, 42); // the recorded value, not the stored one
    EXPECT_FALSE(ReadDword(player, "Missing", read));
    uint32_t type;
    std::string data;
    ASSERT_TRUE(player.Store().QueryValue(kKey, "Value", type, data));
    EXPECT_EQ(data, Dword(7)); // playback wrote nothing

    // A recorded size larger than the caller's buffer fails instead of writing past it.
    TestApp small;
    play(small);
    // Uses up the recorded write, so that the next result in the demo is the 4-byte read, too
    // large for the single byte offered below.
    small.RegistryWrite("Value", platform::REG_DWORD, &v, 4);
    char one[1];
    uint32_t size = 1;
    EXPECT_FALSE(small.RegistryRead("Value", &type, one, &size));

    small.Demo().Abort(); // the window was closed during playback
    // Once playback is aborted, a write still reports success while a read reports failure.
    EXPECT_TRUE(small.RegistryWrite("Value", platform::REG_DWORD, &v, 4));
    EXPECT_FALSE(ReadDword(small, "Value", read));
}

// Settings or a demo that cannot be written: the user is told once in a box (each), the
// rest goes to the debug output.
TEST(SavingFailures, AreToldOnceInABox) {
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxService(&boxes);
    // Declared outside the inner scope because the application writes its demo there while being
    // destroyed.
    testing_support::TempDir blocked;
    blocked.Write("file", "a file where a folder should be");
    {
        TestApp app;
        // The settings key's folder cannot be made: a file stands in its way.
        testing_support::TempDir config;
        config.Write("Brightfold", "x");
        platform::SettingsStore store(config.Path());
        app.SetSettingsStore(&store);
        int32_t v = 1;
        EXPECT_FALSE(app.RegistryWrite("One", platform::REG_DWORD, &v, 4));
        EXPECT_FALSE(app.RegistryWrite("Two", platform::REG_DWORD, &v, 4));
        // Two failed writes, one box. The key Brightfold\Tests maps to the folder
        // Brightfold/Tests, with its values in values.reg.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Not saved");
        EXPECT_EQ(boxes.shown[0].text,
                  "The settings could not be saved in " + config.Path() + "Brightfold/Tests/values.reg");

        app.Demo().SetRecording(true);
        app.Demo().SetFileName(blocked.Path() + "file/zestraapp.dmo");
    } // the recording is written as the application goes
    // Taken away only after the application is gone, or the box about the demo would miss this
    // list. Its arrival also shows that the earlier settings box does not silence it.
    platform::SetMessageBoxService(nullptr);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "The demo could not be saved as " + blocked.Path() + "file/zestraapp.dmo");
}
