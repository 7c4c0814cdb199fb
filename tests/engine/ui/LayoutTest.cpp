/*
 * Writes small layout files into a temporary folder, loads them through g_pHxManager and checks
 * which widgets exist afterwards, who their parents are and which layout owns them. A layout owns
 * only the widgets its load created; unloading removes those, while clearing removes everything
 * but widgets of the Screen class. The later tests cover saving, particle trails made from a
 * template, damaged and oversized files, and the reuse of parsed layouts. Small helpers in the
 * fixture build the XML, and ExpectConsistent checks the registry after rough treatment.
 */
#include "engine/ui/hxScreen.h"
#include "framework/files/GroupFileSystem.h"
#include "platform/DebugOutput.h"
#include "platform/Random.h"
#include "tests/engine/ui/EngineUiFixture.h"
#include "tests/support/WidgetText.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace {

// A widget that keeps raw data blocks, as ropes do.
class RawWidget : public TestWidget {
public:
    using TestWidget::TestWidget;
    // Gives the number of blocks held, not the highest index. Snapshot asks for 0 up to this
    // count, so it shows all the blocks only when their indexes run from 0 without a gap.
    int RawDataCount() override { return int(raw.size()); }
    // Looks before it reads, because operator[] on the map would add an empty block and raise the
    // count.
    std::string GetRawData(int index) override { return raw.count(index) ? raw[index] : std::string(); }
    void SetRawData(int index, const std::string& text) override { raw[index] = text; }
    std::map<int, std::string> raw;
};

int g_clearedCalls = 0;
void CountClear() { ++g_clearedCalls; }

// Name, class, parent, editor marks and every property text of every widget.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> out;
    for (const auto& entry : g_pHxManager->Widgets()) {
        hxWidget* w = entry.second;
        // Parents go in by name and not by pointer, so the text of a widget made again after a
        // reload can equal the one taken before.
        std::string line = std::string(w->GetClassName()) + "|" + (w->GetParent() ? w->GetParent()->GetName() : "-") +
                           "|" + std::to_string(w->editorHidden) + std::to_string(w->editorFrozen);
        for (int i = 0; i < w->PropertyCount(); ++i) {
            std::string text;
            w->GetPropertyText(i, text);
            line += "|" + std::string(w->PropertyName(i)) + "=" + text;
        }
        for (int i = 0; i < w->RawDataCount(); ++i)
            line += "|raw" + std::to_string(i) + "=" + w->GetRawData(i);
        out[entry.first] = line;
    }
    return out;
}

} // namespace

class Layouts : public EngineUi {
protected:
    void SetUp() override {
        EngineUi::SetUp();
        hxRegisterWidgetClass("Screen", &hxMakeWidget<hxScreen>);
        hxRegisterWidgetClass("RawProbe", &hxMakeWidget<RawWidget>);
        hxRegisterWidgetClass("Particle Source", &hxMakeWidget<TestWidget>);
        extraClasses = {"RawProbe", "Particle Source"};
        g_clearedCalls = 0;
        hxSetLayoutsClearedHook(&CountClear);
    }
    void TearDown() override {
        // The hook is taken out before the base fixture cleans up, so a clear during that clean-up
        // is not counted.
        hxSetLayoutsClearedHook(nullptr);
        EngineUi::TearDown();
    }

    std::string File(const std::string& name, const std::string& widgets, const char* root = "<WidgetLayout version=\"1\">") {
        return dir.Write(name, std::string("<?xml ?>\n") + root + "\n" + widgets + "</WidgetLayout>\n");
    }
    static std::string Widget(const char* cls, const char* name, const char* parent, const std::string& body = "") {
        std::string text = std::string("<Widget class=\"") + cls + "\" name=\"" + name + "\"";
        // A null parent leaves the attribute out altogether, which is not the same as naming an
        // empty parent.
        if (parent)
            text += std::string(" parent=\"") + parent + "\"";
        return text + ">" + body + "</Widget>\n";
    }
    // The value is pasted in as it is, so a caller must not pass quotes, ampersands or angle
    // brackets.
    static std::string Prop(const char* name, const std::string& value) {
        return std::string("<") + name + " value=\"" + value + "\"/>";
    }
    static std::string Text(const char* widget, const char* property) {
        return testing_support::WidgetText(g_pHxManager->FindWidget(widget), property);
    }
    // n0 under "made", each next one under the one before.
    static std::string Chain(int length) {
        std::string body;
        for (int i = 0; i < length; ++i) {
            std::string name = "n" + std::to_string(i), parent = i ? "n" + std::to_string(i - 1) : "made";
            body += Widget("Probe", name.c_str(), parent.c_str());
        }
        return body;
    }
    // Every set holds only registered widgets, every parent is registered, no name twice.
    static void ExpectConsistent() {
        auto& widgets = g_pHxManager->Widgets();
        // Pointers are compared and not just names, so a set that still holds an old widget whose
        // name now belongs to a new one is noticed.
        for (const auto& layout : g_pHxManager->Layouts())
            for (hxWidget* w : layout.second)
                EXPECT_EQ(g_pHxManager->FindWidget(w->GetName()), w) << layout.first;
        for (const auto& entry : widgets) {
            EXPECT_EQ(entry.first, entry.second->GetName());
            if (hxWidget* parent = entry.second->GetParent()) {
                EXPECT_EQ(g_pHxManager->FindWidget(parent->GetName()), parent);
            }
        }
    }

    testing_support::TempDir dir;
};

TEST_F(Layouts, LoadCreatesReusesAndUnloads) {
    g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    // "Nope" is no property of the widget; it is skipped and the load still succeeds.
    std::string file = File("a.xml", Widget("Screen", "Screen", nullptr, Prop("Color", "0xff112233")) +
                                         Widget("Probe", "box", nullptr, Prop("Text", "hi") + Prop("Left", "12")) +
                                         Widget("Probe", "lid", "box", Prop("Count", "7") + Prop("Nope", "1")));
    ASSERT_TRUE(g_pHxManager->LoadLayout(file, true));
    EXPECT_EQ(Text("Screen", "Color"), "0xff112233");
    EXPECT_EQ(Find("box")->text, "hi");
    EXPECT_EQ(Find("lid")->GetParent(), Find("box"));
    EXPECT_EQ(Find("box")->GetParent(), g_pHxManager->FindWidget("Screen"));
    EXPECT_EQ(Find("lid")->count, 7);
    EXPECT_EQ(g_pHxManager->GetLayoutWidgets(file)->size(), 2u); // "Screen" was there
    EXPECT_EQ(g_pHxManager->FindLayoutOfWidget("lid"), file);

    // Again: nothing new, properties set again, the first set kept.
    Find("box")->text = "changed";
    TestWidget* box = Find("box");
    ASSERT_TRUE(g_pHxManager->LoadLayout(file, true));
    EXPECT_EQ(Find("box"), box);
    EXPECT_EQ(box->text, "hi");
    EXPECT_EQ(g_pHxManager->Widgets().size(), 3u);

    // A second file reusing "box" does not own it.
    std::string other = File("b.xml", Widget("Probe", "box", nullptr, Prop("Text", "b")) + Widget("Probe", "own", nullptr));
    ASSERT_TRUE(g_pHxManager->LoadLayout(other, true));
    EXPECT_EQ(g_pHxManager->GetLayoutWidgets(other)->size(), 1u);
    EXPECT_EQ(g_pHxManager->FindLayoutOfWidget("box"), file);
    g_pHxManager->UnloadLayout(file);
    // Ownership does not pass on: "box" goes with the file that created it, although the second
    // layout uses it and is still loaded.
    EXPECT_EQ(g_pHxManager->FindLayoutOfWidget("box"), "");
    EXPECT_EQ(g_pHxManager->GetLayoutWidgets(file), nullptr);
    EXPECT_EQ(Find("box"), nullptr);
    EXPECT_NE(Find("own"), nullptr);
    g_pHxManager->UnloadLayout(file); // not loaded: nothing
    EndUpdate();
    // Only "own" is left to count; the widget "Screen" is an hxScreen, which TestWidget::alive
    // does not cover.
    EXPECT_EQ(TestWidget::alive, 1);
}

TEST_F(Layouts, ScreenWidgetsComeFirstAndLateParentsFallBackToScreen) {
    // "Screen" stands last in the file but is made first, so "early" can hang under it. "child"
    // names a parent that does not exist yet at its turn; it goes under "Screen" and stays there
    // even after "later" has been made.
    std::string file = File("a.xml", Widget("Probe", "early", nullptr) + Widget("Probe", "child", "later") +
                                         Widget("Probe", "later", nullptr) +
                                         Widget("Screen", "Screen", nullptr, Prop("Layer0Width", "2048")));
    ASSERT_TRUE(g_pHxManager->LoadLayout(file, true));
    hxWidget* screen = g_pHxManager->FindWidget("Screen");
    EXPECT_EQ(Find("early")->GetParent(), screen);
    EXPECT_EQ(Find("child")->GetParent(), screen);
    EXPECT_EQ(g_pHxManager->GetLayerWidth(0), 2048);
}

TEST_F(Layouts, WithoutScreenPropertiesOnlyTheWidgetNamedScreenKeepsItsOwn) {
    g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    std::string file = File("a.xml", Widget("Screen", "Screen", nullptr, Prop("Color", "0xff0000ff")) +
                                         Widget("Screen", "Backdrop", nullptr, Prop("Color", "0xff00ff00")) +
                                         Widget("Probe", "p", nullptr, Prop("Text", "x")));
    ASSERT_TRUE(g_pHxManager->LoadLayout(file, false));
    // With false, the widget named "Screen" keeps the colour it had. "Backdrop" is of the same
    // class but still takes its colour from the file: the name decides, not the class.
    EXPECT_EQ(Text("Screen", "Color"), "0xff000000");
    EXPECT_EQ(Text("Backdrop", "Color"), "0xff00ff00");
    EXPECT_EQ(Find("p")->text, "x");
    ASSERT_TRUE(g_pHxManager->LoadLayout(file, true));
    EXPECT_EQ(Text("Screen", "Color"), "0xff0000ff");
}

TEST_F(Layouts, RawDataBlocksAndEditorMarks) {
    // The digits after ZZZRAWData are the block's index, here 2. The comment, the loose text and
    // the unknown element are passed over, version 7 is accepted, and for the editor marks "3"
    // counts as set and "0" as not set.
    std::string file = dir.Write("a.xml", "<?xml ?><WidgetLayout version=\"7\"><!-- note -->"
                                          "<Widget class=\"RawProbe\" name=\"r\" editorHidden=\"3\" editorFrozen=\"0\">"
                                          "text<ZZZRAWData2 value=\"1,2;3,4\"/><Count value=\"5\"/></Widget>"
                                          "<Other/></WidgetLayout>");
    ASSERT_TRUE(g_pHxManager->LoadLayout(file, true));
    auto* r = dynamic_cast<RawWidget*>(g_pHxManager->FindWidget("r"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->raw, (std::map<int, std::string>{{2, "1,2;3,4"}}));
    EXPECT_EQ(r->count, 5);
    EXPECT_TRUE(r->editorHidden);
    EXPECT_FALSE(r->editorFrozen);
}

TEST_F(Layouts, ABadElementClearsEveryLayoutAndNamesFileAndLine) {
    struct Case {
        const char* what;
        std::string body;
        const char* root;
        const char* reported;
    };
    const Case cases[] = {
        {"no version", Widget("Probe", "x", nullptr), "<WidgetLayout>", "line 2"},
        {"missing value", Widget("Probe", "x", nullptr, "\n<Text/>"), "<WidgetLayout version=\"1\">", "line 5"},
        {"unknown class", "\n" + Widget("Nothing", "x", nullptr), "<WidgetLayout version=\"1\">", "line 5"},
        {"no class", "<Widget name=\"x\"/>", "<WidgetLayout version=\"1\">", "line 4"},
        {"no name", "<Widget class=\"Probe\"/>", "<WidgetLayout version=\"1\">", "line 4"},
        // Screen, "made" and n0 ... n61 fill the 64 levels: n62 is one too deep.
        {"nested too deep", Chain(70), "<WidgetLayout version=\"1\">", "line 66"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set up anew in each round, because the failed load of the round before has cleared it.
        std::string keep = File("keep.xml", Widget("Screen", "Screen", nullptr) + Widget("Probe", "kept", nullptr));
        ASSERT_TRUE(g_pHxManager->LoadLayout(keep, true));
        Make("runtime");
        std::string bad = File("bad.xml", Widget("Probe", "made", nullptr) + c.body, c.root);
        // Begins after the good load, so the log holds only what the bad one reports.
        platform::ScopedDebugCapture log;
        EXPECT_FALSE(g_pHxManager->LoadLayout(bad, true));
        EXPECT_TRUE(log.Contains(bad)) << log.Text();
        EXPECT_TRUE(log.Contains(c.reported)) << log.Text();
        EXPECT_TRUE(g_pHxManager->Layouts().empty());
        // Only "Screen" survives. "kept" and "runtime" are gone as well, though neither has
        // anything to do with the bad file.
        EXPECT_EQ(g_pHxManager->Widgets().size(), 1u);
        EXPECT_NE(g_pHxManager->FindWidget("Screen"), nullptr);
        ExpectConsistent();
        EndUpdate();
    }
}

TEST_F(Layouts, AFileThatCannotBeReadChangesNothing) {
    std::string keep = File("keep.xml", Widget("Probe", "kept", nullptr));
    ASSERT_TRUE(g_pHxManager->LoadLayout(keep, true));
    // Unlike a bad element in a readable file, these fail before anything is cleared, so "kept"
    // and its layout stay. A root with another name counts as unreadable too.
    const std::string texts[] = {"", "<WidgetLayout version=\"1\"><Widget", "<Other version=\"1\"/>", "not xml"};
    for (const std::string& text : texts) {
        EXPECT_FALSE(g_pHxManager->LoadLayout(dir.Write("bad.xml", text), true)) << text;
        EXPECT_NE(Find("kept"), nullptr);
        EXPECT_NE(g_pHxManager->GetLayoutWidgets(keep), nullptr);
    }
    EXPECT_FALSE(g_pHxManager->LoadLayout(dir.Path() + "missing.xml", true));
    EXPECT_EQ(g_pHxManager->Layouts().size(), 1u);
}

// The pictures a layout's widgets draw, named as the widgets ask for them; the widgets
// themselves are not made, and a layout that cannot be read gives none, silently.
TEST_F(Layouts, LayoutPicturesNameWhatTheWidgetsDrawInTheLanguage) {
    // Language 3 adds "_L3" to the image of a widget marked LangDependent, while language 0 adds
    // nothing. The mask image of "hole" keeps its plain name in spite of the mark, its empty image
    // is left out, and the invisible "lid" is listed all the same. The pictures come in file
    // order.
    const std::string file =
        File("scene.xml", Widget("Bitmap", "back", nullptr, Prop("Image", "screen\\x\\back.png")) +
                              Widget("Bitmap", "sign", nullptr, Prop("LangDependent", "1") + Prop("Image", "sign.png")) +
                              Widget("Bitmap", "lid", nullptr, Prop("Visible", "0") + Prop("Image", "lid.png")) +
                              Widget("Bitmap", "hole", nullptr,
                                     Prop("Image", "") + Prop("MaskImage", "hole_mask.png") + Prop("LangDependent", "1")) +
                              Widget("Particle Source", "sparks", nullptr, Prop("Image", "spark.png")));
    const struct {
        unsigned language;
        std::vector<std::string> pictures;
    } cases[] = {
        {0, {"screen\\x\\back.png", "sign.png", "lid.png", "hole_mask.png", "spark.png"}},
        {3, {"screen\\x\\back.png", "sign.png_L3", "lid.png", "hole_mask.png", "spark.png"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hxManager::LayoutPictures({file}, c.language), c.pictures) << c.language;
    EXPECT_TRUE(g_pHxManager->Widgets().empty());
    platform::ScopedDebugCapture log;
    EXPECT_TRUE(hxManager::LayoutPictures({dir.Path() + "missing.xml", dir.Write("bad.xml", "not xml")}, 0).empty());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(Layouts, ClearKeepsOnlyScreenClassWidgetsAndCallsTheGameOutsideTheEditor) {
    g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    g_pHxManager->FindWidget("Screen")->SetPropertyByName("Layer0Width", "2048", 0);
    std::string file = File("a.xml", Widget("Screen", "Sky", nullptr) + Widget("Probe", "a", nullptr));
    ASSERT_TRUE(g_pHxManager->LoadLayout(file, true));
    // Not part of the loaded file, to show that a clear takes widgets made by code as well.
    Make("runtime", Find("a"));
    g_pHxManager->SetLayerScroll(500);
    g_pHxManager->SetLayerClip(3, Zestra::IntRect(1, 2, 3, 4));

    g_pHxManager->ClearLayouts();
    // "Screen" and "Sky" stay, both of class Screen, even though the layout that created "Sky" is
    // forgotten. The scroll and the clip set above are undone too.
    EXPECT_EQ(g_pHxManager->Widgets().size(), 2u);
    EXPECT_NE(g_pHxManager->FindWidget("Sky"), nullptr);
    EXPECT_TRUE(g_pHxManager->Layouts().empty());
    EXPECT_EQ(g_pHxManager->LayerOffsetX(0), 0.0f);
    EXPECT_EQ(g_pHxManager->LayerClip(3).x, -168);
    EXPECT_EQ(g_clearedCalls, 1);

    g_pHxManager->SetEditorMode(true);
    g_pHxManager->ClearLayouts();
    // Still 1: in editor mode a clear does not call the game's hook.
    EXPECT_EQ(g_clearedCalls, 1);
    EndUpdate();
}

TEST_F(Layouts, SaveClearLoadGivesBackEveryWidget) {
    hxWidget* screen = g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    screen->SetPropertyByName("Layer1Width", "1500", 0);
    // Children whose names sort before their parents'.
    TestWidget* z = Make("zebra");
    TestWidget* m = Make("middle", z);
    TestWidget* a = Make("apple", m);
    // Holds the characters XML must escape and letters outside ASCII, so both have to survive the
    // way out and back.
    z->SetPropertyByName("Text", "Grüße & <tags> \"quoted\"", 0);
    m->SetPropertyByName("Left", "10.5", 0);
    a->SetPropertyByName("Color", "0x80a0b0c0", 0);
    a->editorFrozen = true;
    auto* raw = dynamic_cast<RawWidget*>(g_pHxManager->CreateWidget("RawProbe", "rope", a, ""));
    raw->raw = {{0, "1,2"}, {1, "3,4"}};
    auto before = Snapshot();

    std::string file = dir.Path() + "saved.xml";
    ASSERT_TRUE(g_pHxManager->SaveLayout(file));
    std::string text = dir.Read("saved.xml");
    EXPECT_EQ(text.rfind("<?xml ?>", 0), 0u) << text;
    EXPECT_NE(text.find("<WidgetLayout version=\"1\">"), std::string::npos);
    EXPECT_NE(text.find("Grüße"), std::string::npos); // UTF-8 bytes as they are

    g_pHxManager->ClearLayouts();
    EndUpdate();
    // Nothing but "Screen" may be left, or the comparison below could pass on widgets that were
    // never loaded.
    ASSERT_EQ(g_pHxManager->Widgets().size(), 1u);
    ASSERT_TRUE(g_pHxManager->LoadLayout(file, true));
    EXPECT_EQ(Snapshot(), before);
    // The four are zebra, middle, apple and rope; "Screen" outlived the clear and so is not owned
    // by the file.
    EXPECT_EQ(g_pHxManager->GetLayoutWidgets(file)->size(), 4u);
}

TEST_F(Layouts, SavingToAnUnwritablePlaceFails) {
    Make("a");
    EXPECT_FALSE(g_pHxManager->SaveLayout(dir.Path() + "no/such/folder/x.xml"));
}

namespace {
// Receives the keys in place of a real animation and turns each call into one line: property,
// widget, type, frame, value.
struct KeyLog {
    void SetKey(const char* property, const char* widget, int type, int frame, const char* value) {
        keys.push_back(std::string(property) + " " + widget + " " + std::to_string(type) + " " + std::to_string(frame) +
                       " " + value);
    }
    std::vector<std::string> keys;
};
} // namespace

TEST_F(Layouts, ParticleTrailsAreNumberedCopiesOfTheTemplate) {
    // Only particle sources are copied, so "other" is left out, and so is the one named "SCREEN"
    // in spite of its class. Copies are called PARTICLE_<trail>_<number>_<name>, and the number
    // counts the copies made: "smoke" is 2 although it is the fifth widget in the file.
    dir.Write("screen/particles/tail/layout.xml",
              "<?xml ?><WidgetLayout version=\"1\">" + Widget("Screen", "Screen", nullptr) +
                  Widget("Particle Source", "spark", nullptr, Prop("Count", "3")) +
                  Widget("Probe", "other", nullptr) + Widget("Particle Source", "SCREEN", nullptr) +
                  Widget("Particle Source", "smoke", nullptr, Prop("Text", "s")) + "</WidgetLayout>");
    Zestra::InitGroupFileSystem(dir.Path());
    g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");

    // A trail comes with every found object: its line is a detail of verbose output only.
    platform::ScopedDebugCapture debug;
    EXPECT_EQ(g_pHxManager->SpawnParticleTrail(), 1);
    // Asked before verbose output goes on, because the same capture runs on over the second spawn,
    // which does print.
    EXPECT_FALSE(debug.Contains("fileName = ")) << debug.Text();
    platform::SetVerboseOutput(true);
    EXPECT_EQ(g_pHxManager->SpawnParticleTrail(), 2);
    platform::SetVerboseOutput(false);
    EXPECT_TRUE(debug.Contains("fileName = screen\\particles\\tail\\layout.xml 2\n")) << debug.Text();
    EXPECT_EQ(Find("PARTICLE_2_1_spark")->count, 3);
    EXPECT_EQ(Find("PARTICLE_2_2_smoke")->text, "s");
    EXPECT_EQ(g_pHxManager->GetLayoutWidgets("PARTICLE_1")->size(), 2u);
    // "Screen" and two trails of two copies each: 1 + 2 * 2 = 5.
    EXPECT_EQ(g_pHxManager->Widgets().size(), 5u);

    KeyLog log;
    g_pHxManager->AddParticleTrailKey("Opaque", "0.5", 2, log, hxPropFloat, 4);
    // No trail has the number 9, so this adds no keys and the log holds just the two from trail 2.
    g_pHxManager->AddParticleTrailKey("Opaque", "0.5", 9, log, hxPropFloat, 4);
    // The order in which a trail's widgets get their keys is not part of the test, so the lines
    // are sorted.
    std::sort(log.keys.begin(), log.keys.end());
    EXPECT_EQ(log.keys, (std::vector<std::string>{"Opaque PARTICLE_2_1_spark 3 4 0.5", "Opaque PARTICLE_2_2_smoke 3 4 0.5"}));

    g_pHxManager->DeleteParticleTrail(1);
    g_pHxManager->DeleteParticleTrail(0);
    EXPECT_EQ(Find("PARTICLE_1_1_spark"), nullptr);
    // A deleted trail's number is not given out again: trail 1 is gone, yet the next one is 3.
    EXPECT_EQ(g_pHxManager->SpawnParticleTrail(), 3);
    g_pHxManager->DeleteAllParticleTrails();
    EXPECT_TRUE(g_pHxManager->Layouts().empty());
    EXPECT_EQ(g_pHxManager->Widgets().size(), 1u);
    Zestra::ReleaseGroupFileSystem();
}

TEST_F(Layouts, WithoutATemplateNoTrailIsMade) {
    Zestra::InitGroupFileSystem(dir.Path());
    EXPECT_EQ(g_pHxManager->SpawnParticleTrail(), 0);
    // A spawn that fails uses up no number.
    EXPECT_EQ(g_pHxManager->NextTrailNumber(), 1);
    Zestra::ReleaseGroupFileSystem();
}

TEST_F(Layouts, MalformedFilesNeverBreakTheRegistry) {
    std::string valid = "<?xml ?>\n<WidgetLayout version=\"1\">\n" +
                        Widget("Screen", "Screen", nullptr, Prop("Color", "0xff000010")) +
                        Widget("Probe", "a", nullptr, Prop("Text", "one") + Prop("Left", "3")) +
                        Widget("Probe", "b", "a", Prop("Count", "2")) +
                        Widget("RawProbe", "c", "b", "<ZZZRAWData0 value=\"1,2\"/>") + "</WidgetLayout>\n";
    const char noise[] = "<>/\"'=&!?- \nZ";
    // A fixed seed gives the same 300 damaged texts in every run, so a failing round can be
    // repeated.
    platform::Srand(22);
    for (int round = 0; round < 300; ++round) {
        std::string text = valid;
        int edits = 1 + platform::Rand() % 6;
        // Stops early when the edits have eaten the whole text, since the remainder below cannot
        // be taken by a size of 0.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = size_t(platform::Rand()) % text.size();
            switch (platform::Rand() % 4) {
            // One is taken off the size so that the closing zero of the array is never picked.
            case 0: text[at] = noise[platform::Rand() % (sizeof noise - 1)]; break;
            case 1: text.erase(at, 1 + size_t(platform::Rand() % 8)); break;
            case 2: text.insert(at, 1, noise[platform::Rand() % (sizeof noise - 1)]); break;
            default: text.resize(at); break;
            }
        }
        // The result is ignored, since a damaged text may still be a valid layout; what counts is
        // that the registry holds together either way. The flag alternates so that both ways of
        // treating "Screen" are run.
        g_pHxManager->LoadLayout(dir.Write("fuzz.xml", text), round % 2 == 0);
        ExpectConsistent();
        if (round % 10 == 0)
            g_pHxManager->UnloadLayout(dir.Path() + "fuzz.xml");
        EndUpdate();
    }

    // Fifty levels inside a property are ignored; far deeper nests are refused unparsed.
    std::string deep;
    for (int i = 0; i < 50; ++i)
        deep += "<n" + std::to_string(i) + " value=\"1\">";
    for (int i = 49; i >= 0; --i)
        deep += "</n" + std::to_string(i) + ">";
    EXPECT_TRUE(g_pHxManager->LoadLayout(File("deep.xml", Widget("Probe", "deep", nullptr, deep)), true));
    // 200000 opening tags of three characters and not one closing tag. The load must return false
    // rather than run out of stack.
    std::string abyss(200000 * 3, ' ');
    for (size_t i = 0; i < abyss.size(); i += 3)
        abyss.replace(i, 3, "<a>");
    EXPECT_FALSE(g_pHxManager->LoadLayout(File("abyss.xml", abyss), true));
    ExpectConsistent();

    auto start = std::chrono::steady_clock::now();
    // A single value of 10485760 characters. It must arrive in full length, and the wide limit of
    // 60 seconds only catches reading time that grows far faster than the text.
    std::string huge(10 << 20, 'x');
    ASSERT_TRUE(g_pHxManager->LoadLayout(File("huge.xml", Widget("Probe", "huge", nullptr, Prop("Text", huge))), true));
    EXPECT_EQ(Find("huge")->text.size(), huge.size());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    ExpectConsistent();
}


TEST_F(Layouts, LargeLayoutsLoadAndClearWithoutAWalkPerWidget) {
    g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    // Creating a widget and changing an int property post notices for the editor; none
    // of them may visit every widget.
    const int count = 3000;
    std::string body;
    for (int i = 0; i < count; ++i) {
        // 7919 shares no factor with 3000, so each name from w0 to w2999 comes up exactly once, in
        // mixed order: w0, w1919, w838 and so on. "w0" comes first and is there when every third
        // widget names it as parent; naming itself, it goes under "Screen".
        std::string name = "w" + std::to_string((i * 7919) % count);
        body += Widget("Probe", name.c_str(), i % 3 ? nullptr : "w0", Prop("Count", std::to_string(i)));
    }
    ASSERT_TRUE(g_pHxManager->LoadLayout(File("big.xml", body), true));
    EXPECT_EQ(g_pHxManager->Widgets().size(), size_t(count) + 1);
    size_t received = 0;
    for (const auto& entry : g_pHxManager->Widgets())
        if (auto* probe = dynamic_cast<TestWidget*>(entry.second))
            received += probe->received.size();
    // If each creation were told to every widget present, the sum would run into millions. Staying
    // under 3000 means less than one event per widget on average.
    EXPECT_LT(received, size_t(count));
    g_pHxManager->ClearLayouts();
    EXPECT_EQ(g_pHxManager->Widgets().size(), 1u);
    EndUpdate();
}

TEST_F(Layouts, DeletingAWidgetTakesItsWholeChainChildrenFirst) {
    g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    // "Screen", "made" and n0 to n61 make 64 levels, the most allowed. One more child is refused
    // with a null result.
    ASSERT_TRUE(g_pHxManager->LoadLayout(File("chain.xml", Widget("Probe", "made", nullptr) + Chain(62)), true));
    EXPECT_EQ(hxManager::Depth(g_pHxManager->FindWidget("n61")), hxManager::kMaxWidgetDepth);
    EXPECT_EQ(g_pHxManager->CreateWidget("Probe", "deeper", g_pHxManager->FindWidget("n61"), ""), nullptr);
    // The names are noted before the delete, because the queue holds framework widgets and the
    // registry can no longer tell which is which by then.
    std::map<Zestra::Widget*, std::string> names;
    for (const auto& entry : g_pHxManager->Widgets())
        names[entry.second->GetFrameworkWidget()] = entry.first;
    g_pHxManager->DeleteWidget("made");
    EXPECT_EQ(g_pHxManager->Widgets().size(), 1u);
    std::vector<std::string> order;
    for (const auto& queued : app->DeferredDeletes())
        order.push_back(names[queued.second.get()]);
    ASSERT_EQ(order.size(), 63u);
    // The deepest child is queued first and "made" last, so no parent goes before its children:
    // "made" and 62 links give 63 entries.
    EXPECT_EQ(order.front(), "n61");
    EXPECT_EQ(order.back(), "made");
    EndUpdate();
}

// A layout of a folder declared unchanging is read once and loaded from what was parsed
// (panels load theirs at every scene entry); any other folder's file is read anew.
TEST_F(Layouts, LayoutsOfAnUnchangingFolderAreParsedOnce) {
    testing_support::TempDir plain;
    // Both folders get the same file, but only the first is declared unchanging. The file system
    // is then pointed at each in turn, so the same short name leads to a different file in each
    // round.
    for (testing_support::TempDir* folder : {&dir, &plain})
        folder->Write("panel.xml", "<?xml ?><WidgetLayout version=\"1\">" +
                                       Widget("Probe", "knob", nullptr, Prop("Text", "first")) + "</WidgetLayout>");
    Zestra::SetUnchangingDataFolder(dir.Path());
    for (testing_support::TempDir* folder : {&dir, &plain}) {
        SCOPED_TRACE(folder == &dir ? "unchanging" : "plain");
        Zestra::InitGroupFileSystem(folder->Path());
        ASSERT_TRUE(g_pHxManager->LoadLayout("panel.xml", false));
        EXPECT_EQ(Find("knob")->text, "first");
        g_pHxManager->UnloadLayout("panel.xml");
        folder->Write("panel.xml", "<?xml ?><WidgetLayout version=\"1\">" +
                                       Widget("Probe", "knob", nullptr, Prop("Text", "later")) + "</WidgetLayout>");
        ASSERT_TRUE(g_pHxManager->LoadLayout("panel.xml", false));
        // The file was rewritten between the two loads. The unchanging folder still gives "first"
        // from what was parsed before, the plain one gives "later".
        EXPECT_EQ(Find("knob")->text, folder == &dir ? "first" : "later");
        g_pHxManager->UnloadLayout("panel.xml");
        EndUpdate();
    }
    Zestra::SetUnchangingDataFolder(std::string());
    Zestra::ReleaseGroupFileSystem();
}

// The program keeps what it parsed while a layout's text stays the same: the editor's save
// and a file changed on disk (entered anew, as the image cache does on the watcher's word)
// are read anew, a failed parse is never kept.
TEST_F(Layouts, AKeptLayoutIsParsedAgainWhenItsTextChanges) {
    auto layout = [&](const std::string& text) {
        return "<?xml ?><WidgetLayout version=\"1\">" + Widget("Probe", "knob", nullptr, Prop("Text", text)) +
               "</WidgetLayout>";
    };
    dir.Write("panel.xml", layout("first"));
    Zestra::InitGroupFileSystem(dir.Path());
    // Loads, reads the text and unloads again, so each call starts without a "knob" and must get
    // it from the layout. On a mismatch the failure shows the text that came instead.
    auto loadsText = [&](const std::string& expected) {
        bool loaded = g_pHxManager->LoadLayout("panel.xml", false);
        std::string text = loaded ? Find("knob")->text : std::string("(not loaded)");
        if (loaded)
            g_pHxManager->UnloadLayout("panel.xml");
        EndUpdate();
        return text == expected ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << text;
    };
    EXPECT_TRUE(loadsText("first"));
    EXPECT_TRUE(loadsText("first"));

    ASSERT_TRUE(g_pHxManager->LoadLayout("panel.xml", false));
    // The editor's way: the loaded widget is changed and saved over its own file, and the next
    // load must give the new text without RegisterNewFile being called.
    Find("knob")->SetPropertyByName("Text", "saved by the editor", 0);
    ASSERT_TRUE(g_pHxManager->SaveLayout(dir.Path() + "panel.xml"));
    g_pHxManager->UnloadLayout("panel.xml");
    EndUpdate();
    EXPECT_TRUE(loadsText("saved by the editor"));

    dir.Write("panel.xml", layout("changed on disk, and longer"));
    Zestra::RegisterNewFile("panel.xml");
    EXPECT_TRUE(loadsText("changed on disk, and longer"));

    // Cut off in the middle of a tag. The load must fail both times: neither the good layout
    // parsed before nor the failed attempt may be served from memory.
    dir.Write("panel.xml", "<?xml ?><WidgetLayout version=\"1\"><Widget");
    Zestra::RegisterNewFile("panel.xml");
    EXPECT_TRUE(loadsText("(not loaded)"));
    EXPECT_TRUE(loadsText("(not loaded)"));
    Zestra::ReleaseGroupFileSystem();
}
