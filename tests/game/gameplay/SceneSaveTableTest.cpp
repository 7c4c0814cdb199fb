// A scene's members and play states in its element of the saved game: floats kept as whole
// numbers, play states restored in the order of their rank, and a running play state
// whose animation file is gone.
#include "engine/ui/hxWidget.h"
#include "tests/game/scenes/TemplateScenesTest.h"

#include <tinyxml.h>

namespace scene_save_table_test {

const char* const kLamp = "screen\\Screen_90\\lamp.xml";
const char* const kLampDim = "screen\\Screen_90\\lamp_dim.xml";
// No file exists under this path. The test of a lost animation depends on that.
const char* const kGone = "screen\\Screen_90\\gone.xml";

struct Ends {
    int runs = 0;
    void OnEnd(void*) { ++runs; }
};

class SceneSaveTable : public TemplateScenesTest {
protected:
    static std::string Print(const TiXmlElement& element) {
        TiXmlPrinter printer;
        element.Accept(&printer);
        return printer.CStr();
    }
};

TEST_F(SceneSaveTable, AWholeNumberIsWrittenTruncatedAndReadWithinItsRange) {
    // Writing cuts toward zero, so -7.8 becomes -7 and -0.5 becomes 0 without a sign. The range of
    // -100 to 100 is not applied here: 3e10 is only held at the largest int.
    const struct {
        float value;
        const char* text;
    } written[] = {{12.9f, "12"}, {3.99f, "3"}, {-0.5f, "0"}, {-7.8f, "-7"}, {3e10f, "2147483647"}};
    for (const auto& row : written) {
        TiXmlElement element("Screen_90");
        float value = row.value;
        TSceneSave(TSceneSave::Pass::Write, &element).Whole("m_fX", value, -100, 100);
        EXPECT_STREQ(element.Attribute("m_fX"), row.text) << row.value;
    }
    // Reading stops at the first character that is no digit, then clamps: 12.9 gives 12 and -500
    // gives -100. 2147483648 must end at 100; if it wrapped to a negative int it would end at
    // -100.
    const struct {
        const char* text; // null: missing
        float value;
    } read[] = {{"12", 12}, {nullptr, 0}, {"12.9", 12}, {"-500", -100}, {"2147483648", 100}, {"x", 0}};
    for (const auto& row : read) {
        TiXmlElement element("Screen_90");
        if (row.text)
            element.SetAttribute("m_fX", row.text);
        // 55 lies within the range but is no row's result, so a value left untouched would show,
        // also for the missing attribute.
        float value = 55;
        TSceneSave(TSceneSave::Pass::ReadMembers, &element).Whole("m_fX", value, -100, 100);
        EXPECT_EQ(value, row.value) << (row.text ? row.text : "(missing)");
    }
}

TEST_F(SceneSaveTable, PlayStatesAreRestoredInTheOrderOfTheirRank) {
    // Both at their last frame, on one widget: the one restored last shows.
    const char* const state = "bRealTime=\"0\" bPaused=\"1\" bLoop=\"0\" startFrame=\"0\" endFrame=\"30\" "
                              "currentFrame=\"30\" m_fCurrentFrame=\"30\"";
    TiXmlDocument document;
    document.Parse(("<Screen_90><lamp " + std::string(state) + "/><lamp_dim " + state + "/></Screen_90>").c_str());
    // Lower ranks are restored first, and equal ranks in the order of the PlayState calls. With 0
    // and 0 lamp_dim comes last and shows; with 1 and 0, or 0 and -1, lamp comes last.
    const struct {
        int lampRank, dimRank;
        const char* color;
    } rows[] = {{0, 0, "0x80ffffff"}, {1, 0, "0xffffffff"}, {0, -1, "0xffffffff"}};
    for (const auto& row : rows) {
        TSceneSave save(TSceneSave::Pass::ReadPlayStates, document.RootElement());
        save.PlayState("lamp", kLamp, row.lampRank);
        save.PlayState("lamp_dim", kLampDim, row.dimRank);
        EXPECT_EQ(game.Property("lamp_light", "Color"), "0x00ffffff"); // nothing before the restore
        save.RestorePlayStates();
        EXPECT_EQ(game.Property("lamp_light", "Color"), row.color) << row.lampRank << " " << row.dimRank;
        // The colour is put back to transparent, or the next row would find this row's result
        // before its own restore.
        game.FindWidget("lamp_light")->SetPropertyByName("Color", "0x00ffffff", 0);
    }
}

TEST_F(SceneSaveTable, ARunningPlayStateWhoseFileIsGoneEndsOnceAtTheNextUpdate) {
    const struct {
        const char* attributes;
        int runs;
    } rows[] = {
        {"bPaused=\"0\" bLoop=\"0\" startFrame=\"0\" endFrame=\"30\" currentFrame=\"5\"", 1},
        {"bPaused=\"1\" bLoop=\"0\" startFrame=\"0\" endFrame=\"30\" currentFrame=\"30\"", 0}, // it had ended
        {"bPaused=\"0\" bLoop=\"1\" startFrame=\"0\" endFrame=\"30\" currentFrame=\"5\"", 0},  // it loops
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes);
        TiXmlDocument document;
        document.Parse(("<Screen_90><gone " + std::string(row.attributes) + "/></Screen_90>").c_str());
        Ends ends;
        TSceneSave save(TSceneSave::Pass::ReadPlayStates, document.RootElement());
        save.PlayState("gone", kGone, &ends, &Ends::OnEnd);
        save.RestorePlayStates();
        EXPECT_EQ(ends.runs, 0); // never inside the restore
        // The run goes well beyond the next update, so that a second call of OnEnd would be
        // counted too.
        game.RunFrames(20);
        EXPECT_EQ(ends.runs, row.runs);
        // The entry is released before ends goes out of scope, so no callback is left pointing at
        // it and the next row starts without an animation under this path.
        g_pHxAnimationRegistry->ReleaseAnimationByPath(kGone);
    }
    Zestra::ClearMissingData(); // the file is missing on purpose
}

} // namespace scene_save_table_test
