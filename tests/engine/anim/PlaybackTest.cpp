/*
 * Checks what an animation sends to its widgets, from single frames shown with SetFrame to timed
 * plays, loops, end callbacks and saved play states. Most tests read the result from the probe's
 * log, which works because the fixture's editor hook is set; the number comparison removes the
 * hook to take the other path. Timed tests use containers created by the registry, which Step()
 * advances after moving the manual clock by 10 ms, so 50 steps are 15 frames at 30 frames a
 * second. Keys whose value equals their frame let the log be read as a frame number. The last
 * tests pass play states through XML elements and compare what is restored and written again.
 */
#include "tests/engine/anim/AnimFixture.h"

#include <cstdlib>
#include <cstring>
#include <tinyxml.h>

namespace {

// Written into the XML as it stands; the value stays text so that cases control its exact
// spelling. Flag 1 makes a hold key, whose value stays until the next key.
struct Key {
    int frame;
    const char* value;
    int flags;
};

// A one-track animation file of widget "w".
std::string OneTrackFile(const char* property, int type, int controller, std::initializer_list<Key> keys) {
    std::string xml = "<?xml version=\"1.0\" ?>\n<AnimationContainer version=\"1\">\n<Track name=\"w|" +
                      std::string(property) + "\" propertytype=\"" + std::to_string(type) + "\" controllertype=\"" +
                      std::to_string(controller) + "\">\n";
    for (const Key& k : keys)
        xml += "<Key frame=\"" + std::to_string(k.frame) + "\" value=\"" + k.value + "\" flags=\"" +
               std::to_string(k.flags) + "\" />\n";
    return xml + "</Track>\n</AnimationContainer>\n";
}

// One frame shown from a single track. The frame's ms part counts thousandths of a frame, not of a
// second. As the cases show, the flags that reach the widget are 1 for a value sent by an
// animation, plus 2 when the frame is exactly on a key, plus 16 while a hold key supplies the
// value: 19 at the hold key, 17 after it.
struct EvalCase {
    const char* what;
    const char* property;
    int type, controller;
    std::vector<Key> keys;
    int frame, ms;
    const char* expected; // "-": the property is not touched
    int expectedFlags;
};

} // namespace

// Loads a fresh one-track container for each case, shows one frame and reads back the single text
// the probe was given. Nothing is sent before the first key; after the last key its value goes on
// being sent.
TEST_F(AnimTest, ShownFramesSendEachTrackValueAsText) {
    // Frame 5 with 500 ms is 5.5, hence 55 of 100. Results for ints and colour channels are cut
    // off, not rounded: alpha 0xff to 0x80 is 191.5 halfway, sent as 0xbf. In the spline cases a
    // middle key's slope comes from its neighbours and an end bends freely: 0, 10, 0 gives 5 +
    // 15/8 = 6.875, sent as 6. Between two 255 keys, 255 + 255/8 = 286.875 becomes 286 for an int,
    // while a colour channel stops at 255. An unknown controller sends nothing between keys, yet
    // the last key still sends its own text.
    const EvalCase cases[] = {
        {"linear int", "Count", 1, 1, {{0, "0", 0}, {10, "100", 0}}, 5, 0, "50", 1},
        {"linear int, milliseconds", "Count", 1, 1, {{0, "0", 0}, {10, "100", 0}}, 5, 500, "55", 1},
        {"after the last key", "Count", 1, 1, {{0, "0", 0}, {10, "100", 0}}, 12, 0, "100", 1},
        {"at a key", "Count", 1, 1, {{0, "0", 0}, {10, "100", 0}}, 10, 0, "100", 3},
        {"negative frame", "Count", 1, 1, {{0, "0", 0}, {10, "100", 0}}, -1, 0, "-", 0},
        {"before a single key", "Count", 1, 1, {{10, "7", 0}}, 9, 0, "-", 0},
        {"on a single key", "Count", 1, 1, {{10, "7", 0}}, 10, 0, "7", 3},
        {"after a single key", "Count", 1, 1, {{10, "7", 0}}, 40, 0, "7", 1},
        {"before the first of two", "Count", 1, 1, {{4, "1", 0}, {10, "7", 0}}, 3, 0, "-", 0},
        {"hold key at its frame", "Count", 1, 1, {{0, "3", 1}, {10, "9", 0}}, 0, 0, "3", 19},
        {"hold key holds", "Count", 1, 1, {{0, "3", 1}, {10, "9", 0}}, 9, 900, "3", 17},
        {"after the hold", "Count", 1, 1, {{0, "3", 1}, {10, "9", 0}}, 10, 0, "9", 3},
        {"colour channels apart", "Color", 2, 1, {{0, "0xff000000", 0}, {10, "0x80ffffff", 0}}, 5, 0, "0xbf7f7f7f", 1},
        {"float", "Alpha", 3, 1, {{0, "1.0", 0}, {10, "2", 0}}, 5, 0, "1.50000", 1},
        {"float negative", "Left", 3, 1, {{0, "-4", 0}, {4, "4", 0}}, 1, 0, "-2.00000", 1},
        {"hermite start condition", "Count", 1, 2, {{0, "0", 0}, {10, "10", 0}, {20, "0", 0}}, 5, 0, "6", 1},
        {"hermite through the key", "Count", 1, 2, {{0, "0", 0}, {10, "10", 0}, {20, "0", 0}}, 10, 0, "10", 3},
        {"hermite end condition", "Count", 1, 2, {{0, "0", 0}, {10, "10", 0}, {20, "0", 0}}, 15, 0, "6", 1},
        {"hermite int overshoots", "Count", 1, 2, {{0, "0", 0}, {10, "255", 0}, {20, "255", 0}, {30, "0", 0}}, 15, 0,
         "286", 1},
        {"hermite colour clamps", "Color", 2, 2,
         {{0, "0x00000000", 0}, {10, "0xffffffff", 0}, {20, "0xffffffff", 0}, {30, "0x00000000", 0}}, 15, 0,
         "0xffffffff", 1},
        {"hermite colour", "Color", 2, 2, {{0, "0x00000000", 0}, {10, "0xffffffff", 0}, {20, "0x00000000", 0}}, 5, 0,
         "0xafafafaf", 1},
        {"hermite of two keys is linear", "Count", 1, 2, {{0, "0", 0}, {10, "100", 0}}, 3, 0, "30", 1},
        {"hermite next to a hold key", "Count", 1, 2, {{0, "0", 1}, {10, "0", 0}, {20, "100", 0}}, 15, 0, "50", 1},
        {"unknown controller", "Count", 1, 3, {{0, "0", 0}, {10, "100", 0}}, 5, 0, "-", 0},
        {"unknown controller, last key", "Count", 1, 3, {{0, "0", 0}, {10, "100", 0}}, 10, 0, "100", 3},
    };
    int n = 0;
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string xml = OneTrackFile(c.property, c.type, c.controller, {});
        xml = "<?xml version=\"1.0\" ?><AnimationContainer version=\"1\"><Track name=\"w|" + std::string(c.property) +
              "\" propertytype=\"" + std::to_string(c.type) + "\" controllertype=\"" + std::to_string(c.controller) +
              "\">";
        // Keys are written in the order of the case, and their values unquoted by any escaping, so
        // a case must not use characters special to XML.
        for (const Key& k : c.keys)
            xml += "<Key frame=\"" + std::to_string(k.frame) + "\" value=\"" + k.value + "\" flags=\"" +
                   std::to_string(k.flags) + "\"/>";
        xml += "</Track></AnimationContainer>";
        std::string path = WriteFile("case" + std::to_string(n++) + ".xml", xml);
        AnimationContainer animation;
        ASSERT_TRUE(animation.LoadFromFile(path.c_str()));
        // The probe is shared by all cases; without this the size check below would count earlier
        // ones.
        probe->log.clear();
        animation.SetFrame(c.frame, c.ms, true);
        // An untouched property is told by an empty log, not by its value, which could happen to
        // match.
        if (std::string(c.expected) == "-") {
            EXPECT_TRUE(probe->log.empty());
            continue;
        }
        // Showing a frame writes a property once, with no extra write for passing other keys.
        ASSERT_EQ(probe->log.size(), 1u);
        EXPECT_EQ(probe->log[0].text, c.expected);
        EXPECT_EQ(probe->log[0].flags, c.expectedFlags);
    }
}

namespace {

// Properties stored by value, which take a track's numbers without their texts.
class Stored : public hxWidgetEx<Zestra::Widget> {
public:
    // Handed to the base class as a bare pointer without a length, so the table itself has to mark
    // its end.
    static const hxPropertyDesc kTable[];
    explicit Stored(const hxWidgetCreateInfo* info) : hxWidgetEx(kTable, info) {}
    int count = 0;
    float alpha = 1;
};

// The empty last entry ends the table; new properties go before it. Binding members directly is
// what lets a number be stored without a text in between, where Probe handles texts in its own
// overrides.
const hxPropertyDesc Stored::kTable[] = {
    hxProp::Left,
    hxProp::Field<&Stored::count>("Count"),
    hxProp::Field<&Stored::alpha>("Alpha").Fixed5(),
    {},
};

} // namespace

// Played without the editor, int and float tracks hand their numbers to the widget: it
// ends as it does given the texts the track's frames have, for negative and fractional
// keys and frames between them, linear and spline.
TEST_F(AnimTest, ATracksNumbersWriteWhatItsTextsWrite) {
    // The class must be registered before CreateWidget can build it by name. The fixture does this
    // only for "Probe", so this test also unregisters its class at the end.
    hxRegisterWidgetClass("Stored", &hxMakeWidget<Stored>);
    // With a hook set the values go out as texts; removing it is what makes the track hand over
    // its numbers.
    manager.SetEditorHook(nullptr);
    auto* played = static_cast<Stored*>(manager.CreateWidget("Stored", "played", nullptr, ""));
    auto* given = static_cast<Stored*>(manager.CreateWidget("Stored", "given", nullptr, ""));
    // Mixes signs, a value that vanishes in five decimals but for its last digit, an exact binary
    // fraction and large jumps, so that a difference between the number and its printed text would
    // show.
    const char* const keyValues[] = {"-7.25", "0.015625", "1234.5678", "-0.00001", "-3", "250.333"};
    for (const char* property : {"Left", "Count", "Alpha"})
        for (int type : {1, 3})
            for (int controller : {kAnimLinear, kAnimHermite}) {
                const std::string track = std::string("played|") + property;
                std::string xml = "<?xml version=\"1.0\" ?><AnimationContainer version=\"1\"><Track name=\"" + track +
                                  "\" propertytype=\"" + std::to_string(type) + "\" controllertype=\"" +
                                  std::to_string(controller) + "\">";
                // Puts the keys at frames 0, 7, 14, 21, 28 and 35.
                for (int k = 0; k < 6; ++k)
                    xml += "<Key frame=\"" + std::to_string(k * 7) + "\" value=\"" + keyValues[k] + "\" flags=\"0\"/>";
                xml += "</Track></AnimationContainer>";
                AnimationContainer animation;
                ASSERT_TRUE(animation.LoadFromFile(WriteFile("numbers.xml", xml).c_str()));
                const AnimationTrack& evaluated = animation.Tracks().at(track);
                // Frames 0 to 34 hit the keys at 0, 14 and 28 exactly and otherwise fall between
                // keys; even 34.999 stays before the last one.
                for (int frame = 0; frame < 36; frame += 2)
                    for (int ms : {0, 130, 500, 999}) {
                        SCOPED_TRACE(track + " type " + std::to_string(type) + " frame " + std::to_string(frame) +
                                     "." + std::to_string(ms));
                        // The track names only "played", so "given" changes solely through the
                        // text set by hand below.
                        animation.SetFrame(frame, ms, true);
                        char text[kAnimTextSize];
                        bool atKey = false;
                        int flags = 0;
                        ASSERT_TRUE(evaluated.Evaluate(frame, ms, text, &atKey, &flags));
                        // The text comes from the same track at the same position, which makes it
                        // the reference for the number path.
                        given->SetPropertyByName(property, text, 0);
                        // Comparing bytes also tells -0.0 from 0.0, which == would not. All three
                        // members are checked although one was written: both widgets go through
                        // the same sequence, so the values left from earlier rounds have to agree
                        // too.
                        EXPECT_EQ(std::memcmp(&played->left, &given->left, sizeof played->left), 0) << text;
                        EXPECT_EQ(played->count, given->count) << text;
                        EXPECT_EQ(std::memcmp(&played->alpha, &given->alpha, sizeof played->alpha), 0) << text;
                    }
            }
    hxUnregisterWidgetClass("Stored");
}

// Without apply the position is stored and no widget is written. The later call with apply uses
// its own frame and milliseconds, not the ones recorded before.
TEST_F(AnimTest, SetFrameWithoutApplyOnlyRecordsThePosition) {
    AnimationContainer animation;
    animation.SetKey("Count", "w", 1, 0, "0");
    animation.SetKey("Count", "w", 1, 10, "10");
    animation.SetFrame(7, 1500, false);
    EXPECT_TRUE(probe->log.empty());
    EXPECT_EQ(animation.currentFrame, 7);
    EXPECT_FLOAT_EQ(animation.m_fCurrentFrame, 8.0f); // milliseconds clamp to 1000
    // Negative milliseconds are held at 0, so exactly frame 7 is shown and not a point just before
    // it.
    animation.SetFrame(7, -5, true);
    EXPECT_EQ(probe->Last(kCount), "7");
    EXPECT_EQ(probe->count, 7);
    EXPECT_FALSE(animation.IsPlaying());
}

// A track finds its widget by the name before the bar. Tracks whose widget or property does not
// exist are passed over, and they do not keep the remaining tracks from being shown.
TEST_F(AnimTest, TracksOfOtherWidgetsAndNamesWithoutABarReachNobodyElse) {
    Probe* other = Make("other");
    AnimationContainer animation;
    animation.SetKey("Count", "other", 1, 0, "5");
    animation.SetKey("Count", "missing", 1, 0, "6");
    animation.SetKey("", "w", 1, 0, "6"); // "w|": no such property
    animation.SetFrame(0, 0, true);
    EXPECT_EQ(other->Last(kCount), "5");
    EXPECT_EQ(probe->log.size(), 0u);
}

// One frame every 1/30 s on the game clock: values equal frames here.
class Playing : public AnimTest {
protected:
    // The base SetUp comes first because it creates the widget and connects manager and registry.
    // The two keys make a straight line from 0 to 100, so a logged "15" means that frame 15 was
    // shown.
    void SetUp() override {
        AnimTest::SetUp();
        animation.SetKey("Count", "w", 1, 0, "0");
        animation.SetKey("Count", "w", 1, 100, "100");
    }
    // Taken from the registry so that Step() advances it; a local container would have to be
    // updated by hand. The registry belongs to the base class and therefore exists before this
    // initializer runs.
    AnimationContainer& animation = *registry.CreateAnimation("play");
    CallbackProbe ended;
};

TEST_F(Playing, ShowsWholeFramesAndEndsOnceAfterTheLastFrame) {
    animation.Play(0, 30, false, ended.Functor());
    EXPECT_EQ(probe->Last(kCount), "0"); // at once
    Step(50); // 0.5 s
    EXPECT_EQ(probe->Last(kCount), "15");
    Step(50); // 1.0 s
    EXPECT_EQ(probe->Last(kCount), "30");
    EXPECT_EQ(ended.runs, 0);
    Step(3); // 1.03 s: still within frame 30
    EXPECT_EQ(ended.runs, 0);
    probe->log.clear();
    Step(1); // 1.04 s: past 31/30 s
    ASSERT_EQ(probe->log.size(), 1u);
    EXPECT_EQ(probe->log[0].text, "30");
    EXPECT_EQ(ended.runs, 1);
    EXPECT_EQ(ended.sender, &animation);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_FALSE(animation.HasEndCallback());
    probe->log.clear();
    Step(30);
    EXPECT_EQ(ended.runs, 1);
    EXPECT_TRUE(probe->log.empty());
}

// The loop's period is 30 frames, not 31: after 1.5 s, frame 45 wraps to 15. Frame 30 is
// nevertheless shown before the wrap.
TEST_F(Playing, LoopsWrapAtTheLastFrameWithoutRunningTheCallback) {
    animation.Play(0, 30, true, ended.Functor());
    Step(150); // 1.5 s
    EXPECT_EQ(probe->Last(kCount), "15");
    bool showedEnd = false;
    for (const auto& set : probe->log)
        showedEnd |= set.text == "30";
    EXPECT_TRUE(showedEnd);
    EXPECT_EQ(ended.runs, 0);
    EXPECT_TRUE(animation.IsPlaying());
    animation.Stop(); // deletes the callback unrun (ASan sees a leak otherwise)
    Step(100);
    EXPECT_EQ(ended.runs, 0);
}

// The play follows game time, which stands still for the two paused seconds. Counting them would
// show frame 78 instead of 18; the end at 90 leaves room for such a jump to be seen.
TEST_F(Playing, PausingTheGameClockFreezesThePlayWithoutAJump) {
    animation.Play(0, 90, false, nullptr);
    Step(50);
    EXPECT_EQ(probe->Last(kCount), "15");
    hxPauseGameTime(true);
    Step(200);
    EXPECT_EQ(probe->Last(kCount), "15");
    hxPauseGameTime(false);
    Step(10); // 0.1 s more
    EXPECT_EQ(probe->Last(kCount), "18");
}

// A container holds one end callback. A new Play replaces it and Stop removes it, both without
// running it. The 20 updates cover 0.2 s, longer than the 4/30 s these plays need, so a surviving
// callback would have run.
TEST_F(Playing, ANewPlayOrAStopDropsTheOldCallbackUnrun) {
    CallbackProbe second;
    animation.Play(0, 3, false, ended.Functor());
    animation.Play(0, 3, false, second.Functor());
    Step(20);
    EXPECT_EQ(ended.runs, 0);
    EXPECT_EQ(second.runs, 1);
    animation.Play(0, 3, false, ended.Functor());
    animation.Stop();
    Step(20);
    EXPECT_EQ(ended.runs, 0);
}

// A start behind the end does not play backwards: the start frame is shown at once, and the next
// update jumps to the end and finishes.
TEST_F(Playing, StartAfterEndShowsTheEndAtTheNextUpdate) {
    animation.Play(20, 10, false, ended.Functor());
    EXPECT_EQ(probe->Last(kCount), "20");
    Step(1);
    EXPECT_EQ(probe->Last(kCount), "10");
    EXPECT_EQ(ended.runs, 1);
}

// A slow glow (a quarter of the range in a second): looping, its colour reaches the widget
// only when a channel moved by a step a player sees, or at a key; played once, at every
// update as before.
TEST_F(AnimTest, ALoopingColourMovesOnInVisibleSteps) {
    // Red, green and blue fall together from 255 to 192 and rise again, 63 levels a second each
    // way, or about 0.6 of a level per update.
    AnimationContainer& glow = *registry.CreateAnimation("glow");
    glow.SetKey("Color", "w", 2, 0, "0xffffffff");
    glow.SetKey("Color", "w", 2, 30, "0xffc0c0c0");
    glow.SetKey("Color", "w", 2, 60, "0xffffffff");
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        probe->log.clear();
        glow.Play(0, 60, loop, nullptr);
        // 1.9 s stop short of both the wrap of the looping play and the end of the single one, so
        // neither adds writes of its own.
        Step(190); // a little less than the loop's two seconds
        std::vector<uint32_t> sent;
        for (const Probe::Set& set : probe->log)
            if (set.index == kColor)
                sent.push_back(uint32_t(std::strtoul(set.text.c_str(), nullptr, 0)));
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent.front(), 0xffffffffu); // the play's first frame at once
        int smallSteps = 0;
        bool darkest = false;
        for (size_t i = 1; i < sent.size(); ++i) {
            // The three colour channels move alike and alpha stays at ff, so the lowest byte
            // stands for the whole colour.
            const int d = std::abs(int(sent[i] & 0xff) - int(sent[i - 1] & 0xff));
            // Key colours are exempt from the step rule: they are sent even when the last step
            // before them was smaller than 4.
            const bool key = sent[i] == 0xffffffffu || sent[i] == 0xffc0c0c0u;
            smallSteps += d < 4 && !key;
            darkest |= sent[i] == 0xffc0c0c0u;
        }
        EXPECT_TRUE(darkest); // the key's own value
        if (loop) {
            EXPECT_EQ(smallSteps, 0);
            EXPECT_LE(sent.size(), 40u); // 2 x 63 levels in steps of 4 or more, and the keys
        } else {
            // Shows that the small steps exist and that it is the looping play that leaves them
            // out.
            EXPECT_GT(smallSteps, 0);
            EXPECT_GE(sent.size(), 60u); // every update of its two seconds
        }
    }
    glow.Stop();
}

// Frames 2, 3 and 4 last 1/30 s each, so the tenth update, 0.1 s after the start, already ends the
// play.
TEST_F(Playing, TheTotalRangeIsTheDefaultPlay) {
    animation.totalStart = 2;
    animation.totalEnd = 4;
    animation.PlayTotalRange(false, ended.Functor());
    EXPECT_EQ(probe->Last(kCount), "2");
    Step(10);
    EXPECT_EQ(probe->Last(kCount), "4");
    EXPECT_EQ(ended.runs, 1);
}

// Frame 12 is saved 7.2 frames into the play, and the resumed play starts at the beginning of
// frame 12, without the 0.2. That gives the counts below: 93 updates are 27.9 frames, so 39 is
// shown, and one more reaches 40. Frame 40 then lasts its full 1/30 s before the callback runs.
TEST_F(Playing, ASavedPlayResumesAtTheSameFrame) {
    animation.Play(5, 40, false, nullptr);
    Step(24); // 0.24 s: 7 frames on
    EXPECT_EQ(probe->Last(kCount), "12");
    TiXmlElement parent("Scene");
    animation.SaveState("intro", &parent);
    const TiXmlElement* saved = parent.FirstChildElement("intro");
    ASSERT_TRUE(saved);
    EXPECT_STREQ(saved->Attribute("currentFrame"), "12");
    EXPECT_STREQ(saved->Attribute("bPaused"), "0");
    EXPECT_STREQ(saved->Attribute("bRealTime"), "1");

    // Both containers write the same Count property, so the first must be silent before the second
    // one is read from the log.
    animation.Stop();
    // Five seconds pass between saving and loading. A state that kept its start as a clock time
    // would be over by now.
    Step(500); // the game goes on elsewhere; a new container takes the state
    AnimationContainer& resumed = *registry.CreateAnimation("resumed");
    resumed.SetKey("Count", "w", 1, 0, "0");
    resumed.SetKey("Count", "w", 1, 100, "100");
    probe->log.clear();
    resumed.LoadState("intro", &parent, ended.Functor());
    EXPECT_EQ(probe->Last(kCount), "12"); // at once
    EXPECT_TRUE(resumed.IsPlaying());
    Step(93); // just short of (40 - 12) / 30 s
    EXPECT_EQ(probe->Last(kCount), "39");
    Step(1);
    EXPECT_EQ(probe->Last(kCount), "40");
    EXPECT_EQ(ended.runs, 0);
    Step(4);
    EXPECT_EQ(ended.runs, 1);
}

// A container that has shown nothing has position -1 with fraction 0. Loading must keep that pair
// and not turn it into frame 0, or the second save would differ.
TEST_F(Playing, ANeverShownPlaySavesAgainAlikeAfterALoad) {
    TiXmlElement parent("Scene");
    AnimationContainer fresh;
    fresh.SaveState("a", &parent);
    AnimationContainer other;
    other.LoadState("a", &parent, nullptr);
    TiXmlElement again("Scene");
    other.SaveState("a", &again);
    for (const char* attribute : {"currentFrame", "m_fCurrentFrame", "startFrame", "endFrame", "bPaused"})
        EXPECT_STREQ(again.FirstChildElement("a")->Attribute(attribute),
                     parent.FirstChildElement("a")->Attribute(attribute))
            << attribute;
}

// The callback passed to LoadState belongs to the container from the call on, even if there is
// nothing to load. With the element missing, both the old and the new callback are gone, yet the
// play itself runs on and ends without calling anyone.
TEST_F(Playing, LoadStateWithoutItsElementRestoresNothingAndDropsTheCallback) {
    TiXmlElement parent("Scene");
    animation.Play(0, 30, false, ended.Functor());
    animation.LoadState("missing", &parent, ended.Functor());
    EXPECT_FALSE(animation.HasEndCallback());
    EXPECT_TRUE(animation.IsPlaying());
    // A null parent is treated like a parent without the element.
    animation.LoadState("missing", nullptr, ended.Functor()); // deleted unrun: no leak
    Step(200);
    EXPECT_EQ(ended.runs, 0);
}

TEST_F(Playing, ASavedStateLoadedAndSavedAgainIsTheSame) {
    // Never shown (frame -1 at fraction 0), and stopped between two frames.
    AnimationContainer fresh;
    // Five updates are 0.05 s, or 1.5 frames, which leaves a position with a real fraction to
    // carry through the round trip.
    animation.Play(0, 30, false, nullptr);
    Step(5);
    animation.Stop();
    for (AnimationContainer* saved : {&fresh, &animation}) {
        TiXmlElement parent("Scene");
        saved->SaveState("a", &parent);
        AnimationContainer other;
        other.LoadState("a", &parent, nullptr);
        TiXmlElement again("Scene");
        other.SaveState("a", &again);
        // Printing the whole element compares all its attributes and their order, not just a
        // chosen few.
        TiXmlPrinter first, second;
        parent.Accept(&first);
        again.Accept(&second);
        EXPECT_EQ(std::string(second.CStr()), first.CStr());
    }
}

TEST_F(Playing, AStoppedStateStaysStoppedAndShowsItsFrame) {
    // The frame is recorded without being applied, so the "9" found in the log below can only come
    // from LoadState.
    animation.SetFrame(9, 0, false);
    TiXmlElement parent("Scene");
    animation.SaveState("a", &parent);
    AnimationContainer other;
    other.SetKey("Count", "w", 1, 0, "0");
    other.SetKey("Count", "w", 1, 100, "100");
    // Loading a stopped state shows its frame once. The callback given with it does not run later,
    // since no play is under way that could end.
    other.LoadState("a", &parent, ended.Functor());
    EXPECT_EQ(probe->Last(kCount), "9");
    EXPECT_FALSE(other.IsPlaying());
    Step(100);
    EXPECT_EQ(ended.runs, 0);
}

// A play state from a saved game is outside input: its frames are held within the frames
// the animation spans (here its keys and ranges, 0 to 40, or a longer play it was rebuilt
// for), a running play's frame within that play, so that the play ends with its animation;
// what a later save writes is what the load held.
TEST_F(Playing, ASavedPlayStatesFramesAreHeldWithinItsAnimation) {
    // saved holds the attributes as a file would give them, and the fields after play are what the
    // load must leave. Numbers outside the span move to its nearest end: an end of 1000000 becomes
    // 40, a start of -7 becomes 0, and 99999999999, too large for an int, also ends at 40. The
    // fraction is held between its frame and the next, so 1e30 at frame 12 becomes 13 and -5.5
    // becomes 12. A stopped -1 with fraction 0 stays, as it means that no frame was shown.
    const struct {
        const char* what;
        const char* saved;
        int play; // the play the container has before the load: 0 to this (0: none)
        int start, end, current;
        const char* fraction; // "m_fCurrentFrame" written again
    } rows[] = {
        {"a running play far past its end",
         "bPaused=\"0\" startFrame=\"-7\" endFrame=\"1000000\" currentFrame=\"2147483647\"", 0, 0, 40, 40,
         "40.000000"},
        {"a running play before its start", "bPaused=\"0\" startFrame=\"10\" endFrame=\"30\" currentFrame=\"-7\"", 0,
         10, 30, 10, "10.000000"},
        {"a running play backwards", "bPaused=\"0\" startFrame=\"30\" endFrame=\"10\" currentFrame=\"99\"", 0, 30,
         10, 30, "30.000000"},
        {"a looping play far past its end",
         "bPaused=\"0\" bLoop=\"1\" startFrame=\"0\" endFrame=\"99999999999\" currentFrame=\"20\"", 0, 0, 40, 20,
         "20.000000"},
        {"a stopped frame past the end", "bPaused=\"1\" startFrame=\"0\" endFrame=\"40\" currentFrame=\"1000000\"",
         0, 0, 40, 40, "40.000000"},
        {"a stopped frame below the first", "bPaused=\"1\" startFrame=\"0\" endFrame=\"40\" currentFrame=\"-7\"", 0,
         0, 40, 0, "0.000000"},
        {"a stopped play that never showed a frame", "bPaused=\"1\" currentFrame=\"-1\" m_fCurrentFrame=\"0\"", 0, 0,
         0, -1, "0.000000"},
        {"a fraction beyond its frame",
         "bPaused=\"1\" startFrame=\"0\" endFrame=\"40\" currentFrame=\"12\" m_fCurrentFrame=\"1e30\"", 0, 0, 40,
         12, "13.000000"},
        {"a fraction below its frame",
         "bPaused=\"1\" startFrame=\"0\" endFrame=\"40\" currentFrame=\"12\" m_fCurrentFrame=\"-5.5\"", 0, 0, 40,
         12, "12.000000"},
        {"a flight rebuilt longer than its keys",
         "bPaused=\"0\" startFrame=\"0\" endFrame=\"61\" currentFrame=\"50\"", 60, 0, 60, 50, "50.000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TiXmlDocument document;
        document.Parse(("<Scene><a " + std::string(row.saved) + "/></Scene>").c_str());
        ASSERT_FALSE(document.Error());
        AnimationContainer loaded;
        loaded.SetKey("Count", "w", 1, 0, "0");
        loaded.SetKey("Count", "w", 1, 40, "40");
        // Keys and ranges together set the span, so both range ends are pulled to 40 to keep them
        // from widening it.
        loaded.totalEnd = loaded.workingEnd = 40;
        // A play begun before the load widens the span to its own end: in the last row a saved end
        // of 61 is held at 60, not at the last key's 40.
        if (row.play)
            loaded.Play(0, row.play, false, nullptr);
        CallbackProbe end;
        loaded.LoadState("a", document.RootElement(), end.Functor());
        EXPECT_EQ(loaded.startFrame, row.start);
        EXPECT_EQ(loaded.endFrame, row.end);
        EXPECT_EQ(loaded.currentFrame, row.current);

        TiXmlElement again("Scene");
        loaded.SaveState("a", &again);
        const TiXmlElement* written = again.FirstChildElement("a");
        // The right side is a std::string, so this compares the text and not the pointer.
        EXPECT_EQ(written->Attribute("startFrame"), std::to_string(row.start));
        EXPECT_EQ(written->Attribute("endFrame"), std::to_string(row.end));
        EXPECT_EQ(written->Attribute("currentFrame"), std::to_string(row.current));
        EXPECT_STREQ(written->Attribute("m_fCurrentFrame"), row.fraction);

        // A running play that does not loop ends when its animation does.
        if (loaded.IsPlaying() && !loaded.bLoop) {
            // abs covers the play whose end lies before its start. The extra 2 allow for the time
            // the last frame itself is shown and for rounding.
            const int frames = std::abs(row.end - row.current) + 2;
            // A frame lasts 10/3 updates of 10 ms. From 10 to 30 that is 22 frames and at most 74
            // updates, or 0.74 s, where the play needs 21/30 = 0.7 s. A play that has not ended by
            // then fails the check instead of looping on.
            for (int i = 0; i < frames * 10 / 3 + 1 && loaded.IsPlaying(); ++i) {
                clock.AdvanceNs(10000000);
                // This container is local and unknown to the registry, so Step() would not advance
                // it.
                loaded.Update(hxGetGameTime());
            }
            EXPECT_FALSE(loaded.IsPlaying());
            EXPECT_EQ(end.runs, 1);
        }
    }
}
