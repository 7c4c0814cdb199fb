/*
 * Exercises reading and writing animation XML: merged tracks, defaults, text encodings, extreme
 * frame numbers and damaged input. Most tests write a file into the fixture's temporary folder,
 * load it into a local AnimationContainer and compare tracks through Keys(), which prints keys as
 * frame=value/flags. kValid is the shared good file: one test saves it again, another loads it
 * before each bad file so that there is something to lose, and the last derives damaged texts from
 * it. Events are counted in a static list that the fixture's SetUp clears.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "platform/Random.h"

namespace {

// The tests below rely on the oddities in this text: w|Left occurs twice with different types and
// a shared frame 12, w|Count has no controllertype, x|Color has two keys at frame 3, and an
// element of unknown name stands before the ranges. An edit here has to be followed in the
// expected strings.
const char* const kValid = R"(<?xml version="1.0" ?>
<AnimationContainer version="1">
    <Track name="w|Left" propertytype="3" controllertype="2">
        <Key frame="0" value="1.5" flags="0" />
        <Key frame="12" value="-3.25000" flags="5" />
    </Track>
    <Track name="w|Count" propertytype="1">
        <Key frame="4" value="7" flags="2" />
    </Track>
    <Track name="w|Left" propertytype="1" controllertype="1">
        <Key frame="12" value="99" flags="0" />
        <Key frame="20" value="20" flags="1" />
    </Track>
    <Track name="x|Color" propertytype="2" controllertype="1">
        <Key frame="3" value="0xff102030" flags="0" />
        <Key frame="3" value="0xff000000" flags="0" />
    </Track>
    <Unknown foo="bar" />
    <WorkingRange start="2" end="40" />
    <TotalRange start="1" end="30" />
</AnimationContainer>
)";

} // namespace

TEST_F(AnimTest, AFileLoadsMergesRepeatedTracksAndKeepsTheFirstKeyOfAFrame) {
    std::string path = WriteFile("anim.xml", kValid);
    AnimationContainer animation;
    ASSERT_TRUE(animation.LoadFromFile(path.c_str()));
    EXPECT_FALSE(animation.bRealTime);
    EXPECT_EQ(animation.currentFrame, -1);
    ASSERT_EQ(animation.Tracks().size(), 3u);
    const AnimationTrack& left = animation.Tracks().at("w|Left");
    EXPECT_EQ(left.propertyType, 1); // the later element's types
    EXPECT_EQ(left.controllerType, 1);
    // Frame 12 is in both w|Left elements: the first one's -3.25000 with flags 5 stays and the
    // later 99 is dropped, while the new frame 20 is added. The types go the other way, where the
    // later element wins.
    EXPECT_EQ(Keys(animation, "w|Left"), "0=1.5/0 12=-3.25000/5 20=20/1");
    EXPECT_EQ(animation.Tracks().at("w|Count").controllerType, 1); // missing: linear
    EXPECT_EQ(Keys(animation, "x|Color"), "3=0xff102030/0");
    EXPECT_EQ(animation.workingStart, 2);
    // Ranges are taken as written and not fitted to each other: the working end of 40 lies past
    // the total end of 30.
    EXPECT_EQ(animation.workingEnd, 40);
    EXPECT_EQ(animation.totalStart, 1);
    EXPECT_EQ(animation.totalEnd, 30);
    // A load raises one event of each kind, however many Track and range elements the file holds.
    EXPECT_EQ(Count(hxEvAnimationChanged), 1);
    EXPECT_EQ(Count(hxEvAnimationRanges), 1);
}

TEST_F(AnimTest, SavingAndLoadingKeepsEveryTrackKeyFlagAndRange) {
    std::string path = WriteFile("anim.xml", kValid);
    AnimationContainer animation;
    ASSERT_TRUE(animation.LoadFromFile(path.c_str()));
    std::string copy = dir.Path() + "copy.xml";
    ASSERT_TRUE(animation.SaveToFile(copy.c_str()));
    std::string text = dir.Read("copy.xml");
    EXPECT_EQ(text.find("<?xml version=\"1.0\" encoding=\"windows-1252\" ?>"), 0u);
    // The source file gave this track no controllertype; the default filled in on loading is
    // written out explicitly.
    EXPECT_NE(text.find("<Track name=\"w|Count\" propertytype=\"1\" controllertype=\"1\">"), std::string::npos);
    EXPECT_NE(text.find("<Key frame=\"4\" value=\"7\" flags=\"0\" />"), std::string::npos); // selection not written
    EXPECT_LT(text.find("WorkingRange"), text.find("TotalRange"));

    AnimationContainer again;
    ASSERT_TRUE(again.LoadFromFile(copy.c_str()));
    ASSERT_EQ(again.Tracks().size(), animation.Tracks().size());
    for (const auto& [name, track] : animation.Tracks()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(again.Tracks().at(name).propertyType, track.propertyType);
        EXPECT_EQ(again.Tracks().at(name).controllerType, track.controllerType);
        std::string expected = Keys(animation, name);
        // Flag 2 is lost in a save, so "4=7/2" is expected back as "4=7/0". Each replacement
        // removes one match and creates none, which ends the loop; the other flags in kValid, 0, 1
        // and 5, do not match.
        for (size_t at; (at = expected.find("/2")) != std::string::npos;)
            expected.replace(at, 2, "/0");
        EXPECT_EQ(Keys(again, name), expected);
    }
    EXPECT_EQ(again.workingStart, 2);
    EXPECT_EQ(again.totalEnd, 30);
}

TEST_F(AnimTest, NamesAndValuesOutsideAsciiReadBackAsSaved) {
    AnimationContainer animation;
    // The property comes first and the widget second, while the track's name is built the other
    // way round, as "widget|property".
    animation.SetKey("Left", "T\xFCr", 3, 0, "1.5");       // Windows-1252
    animation.SetKey("Left", "T\xC3\xBCr", 3, 4, "2.5");   // UTF-8, as layouts name widgets
    animation.SetKey("Count", "w", 1, 2, "7 \xE9\x80\x01"); // and bytes no encoding holds
    std::string copy = dir.Path() + "copy.xml";
    ASSERT_TRUE(animation.SaveToFile(copy.c_str()));
    AnimationContainer again;
    ASSERT_TRUE(again.LoadFromFile(copy.c_str()));
    ASSERT_EQ(again.Tracks().size(), 3u);
    for (const auto& [name, track] : animation.Tracks())
        EXPECT_EQ(Keys(again, name), Keys(animation, name)) << name;

    // Saves that declared no encoding over Windows-1252 bytes still load.
    std::string old = WriteFile("old.xml", "<?xml version=\"1.0\" ?>\n<AnimationContainer version=\"1\">"
                                           "<Track name=\"T\xFCr|Left\" propertytype=\"3\">"
                                           "<Key frame=\"0\" value=\"1\" flags=\"0\" /></Track></AnimationContainer>");
    // The container still holds 1.5 at frame 0 of this same track. Reading 1 afterwards shows that
    // a load replaces the old contents; the rule that the first key of a frame stays applies only
    // within one file.
    ASSERT_TRUE(again.LoadFromFile(old.c_str()));
    EXPECT_EQ(Keys(again, "T\xFCr|Left"), "0=1/0");
}

// The first and last keys are 4294967295 frames apart, more than a 32-bit int holds, so frame
// distances have to be computed in a wider type. Spacing and value steps are practically even,
// which makes the spline a straight line: 1073741823 is halfway from 0 to 2147483647 and gives 15.
// Frame 0 starts a segment and is formatted with five decimals, while the last key returns its own
// text, "20".
TEST_F(AnimTest, KeysAtTheEndsOfTheFrameRangeInterpolate) {
    std::string path = WriteFile("far.xml", "<AnimationContainer version=\"1\">"
                                            "<Track name=\"w|Left\" propertytype=\"3\" controllertype=\"2\">"
                                            "<Key frame=\"-2147483648\" value=\"0\" flags=\"0\" />"
                                            "<Key frame=\"0\" value=\"10\" flags=\"0\" />"
                                            "<Key frame=\"2147483647\" value=\"20\" flags=\"0\" /></Track>"
                                            "</AnimationContainer>");
    AnimationContainer animation;
    ASSERT_TRUE(animation.LoadFromFile(path.c_str()));
    const AnimationTrack& track = animation.Tracks().at("w|Left");
    char value[kAnimTextSize];
    bool atKey = false;
    int flags = 0;
    struct Case {
        int frame;
        const char* value;
    } cases[] = {{0, "10.00000"}, {1073741823, "15.00000"}, {2147483647, "20"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(track.Evaluate(c.frame, 0, value, &atKey, &flags)) << c.frame;
        EXPECT_STREQ(value, c.value) << c.frame;
    }
}

// One missing attribute rejects the whole file, not just its key or track. A failed load drops the
// tracks and the position but leaves the ranges of the earlier good file, and raises no event.
TEST_F(AnimTest, ABadFileEmptiesTheContainerAndKeepsItsRanges) {
    struct Case {
        const char* what;
        const char* xml;
    } cases[] = {
        {"key without flags", R"(<AnimationContainer version="1"><Track name="w|Left" propertytype="3"><Key frame="0" value="1" /></Track></AnimationContainer>)"},
        {"key without value", R"(<AnimationContainer version="1"><Track name="w|Left" propertytype="3"><Key frame="0" flags="0" /></Track></AnimationContainer>)"},
        {"key without frame", R"(<AnimationContainer version="1"><Track name="w|Left" propertytype="3"><Key value="0" flags="0" /></Track></AnimationContainer>)"},
        {"track without name", R"(<AnimationContainer version="1"><Track propertytype="3" /></AnimationContainer>)"},
        {"track without type", R"(<AnimationContainer version="1"><Track name="w|Left" /></AnimationContainer>)"},
        {"no version", R"(<AnimationContainer><Track name="w|Left" propertytype="3" /></AnimationContainer>)"},
        {"other root", R"(<WidgetLayout version="1" />)"},
        {"not XML", "<AnimationContainer version=\"1\"><Track"},
        {"empty", ""},
    };
    std::string good = WriteFile("good.xml", kValid);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationContainer animation;
        ASSERT_TRUE(animation.LoadFromFile(good.c_str()));
        // Moves the position off -1, the value a good load leaves, so that the reset by the failed
        // load can be seen.
        animation.SetFrame(3, 0, false);
        // Drops the events of the good load; what is counted afterwards comes from the bad one.
        Events().clear();
        std::string path = WriteFile("bad" + std::to_string(n++) + ".xml", c.xml);
        EXPECT_FALSE(animation.LoadFromFile(path.c_str()));
        EXPECT_TRUE(animation.Tracks().empty());
        EXPECT_EQ(animation.currentFrame, -1);
        EXPECT_EQ(animation.workingStart, 2);
        EXPECT_EQ(animation.totalEnd, 30);
        EXPECT_TRUE(Events().empty());
    }
    AnimationContainer missing;
    EXPECT_FALSE(missing.LoadFromFile((dir.Path() + "nowhere.xml").c_str()));
}

// A successful load sets all four range values even where the file is silent: the 5 set beforehand
// gives way to the default 0, unlike after a failed load. The version must be present, but 7 is
// accepted as well as 1.
TEST_F(AnimTest, MissingRangesReadAsTheirDefaults) {
    std::string path = WriteFile("r.xml", R"(<AnimationContainer version="7"><TotalRange end="12" /></AnimationContainer>)");
    AnimationContainer animation;
    animation.workingStart = 5;
    ASSERT_TRUE(animation.LoadFromFile(path.c_str()));
    EXPECT_EQ(animation.workingStart, 0);
    EXPECT_EQ(animation.workingEnd, 100);
    EXPECT_EQ(animation.totalStart, 0); // an attribute missing: 0
    EXPECT_EQ(animation.totalEnd, 12);
}

// Saving does not create folders on the way; it reports failure and leaves the container's keys as
// they were.
TEST_F(AnimTest, ASaveIntoAMissingFolderFailsAndChangesNothing) {
    AnimationContainer animation;
    animation.SetKey("Left", "w", 3, 0, "1");
    EXPECT_FALSE(animation.SaveToFile((dir.Path() + "no/such/folder/a.xml").c_str()));
    EXPECT_EQ(Keys(animation, "w|Left"), "0=1/0");
}

TEST_F(AnimTest, MutatedFilesNeverCrashTheLoaderOrAPlay) {
    // A fixed seed repeats the same sequence of edits, so a failing round can be reproduced.
    platform::Srand(26);
    const std::string valid = kValid;
    for (int round = 0; round < 300; ++round) {
        std::string text = valid;
        int edits = 1 + platform::Rand() % 8;
        for (int e = 0; e < edits; ++e) {
            // Eight erasures remove at most 120 characters, far fewer than kValid has, so the text
            // cannot become empty and the modulo cannot divide by zero.
            size_t at = size_t(platform::Rand()) % text.size();
            switch (platform::Rand() % 4) {
            // Any byte value can appear here, zero and non-ASCII ones included.
            case 0: text[at] = char(platform::Rand() & 0xff); break;
            // Removes 0 to 15 characters; erase stops at the end of the text by itself.
            case 1: text.erase(at, size_t(platform::Rand() % 16)); break;
            case 2: text.insert(at, text.substr(size_t(platform::Rand()) % text.size(), 12)); break;
            // Draws from the characters that numbers, attributes, tags and track names are made
            // of, so that many results still parse as XML but carry changed frames, flags or
            // names.
            default: text[at] = "0123456789-\"<>|x"[platform::Rand() % 16]; break;
            }
        }
        std::string path = WriteFile("m.xml", text);
        AnimationContainer animation;
        // Either outcome is allowed. An accepted file must survive being played, a rejected one
        // must leave no tracks.
        if (animation.LoadFromFile(path.c_str())) {
            // Frames -2 to 43 in steps of 3 fall before, between and after the keys of the
            // unchanged file, and applying them passes the damaged values on to the probe's
            // parsers.
            for (int frame = -2; frame < 45; frame += 3)
                animation.SetFrame(frame, 500, true);
        } else {
            EXPECT_TRUE(animation.Tracks().empty());
        }
    }
}
