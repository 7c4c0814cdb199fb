/*
 * Puts a test game into chosen states and turns what it holds into text that runs can compare.
 * AskHintGraph swaps plain stubs for counting ones, queries the scenes row by row and prints a
 * table that ParseGraph can read back, with WidgetsText and HintsText showing whether a query
 * changed anything. For saved games, MutateNumbers spoils an element's numbers, SavedAfterEntering
 * loads a document, plays through states and saves again, and ExpectWithinBounds judges an element
 * written that way. The path cutters find their place through StepIndex, by a step's description.
 */
#include "tests/game/scenes/ChapterRun.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/gameplay/Scene.h"
#include "game/menu/Menu.h"
#include "tests/support/GameDriver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <tinyxml.h>
#include <typeinfo>

namespace testing_support {

std::vector<CountingStub*> InstallCountingStubs(GameApp& app, int current) {
    std::vector<CountingStub*> stubs;
    for (int state = 7; state <= 49; ++state) {
        THiddenObjectGame* scene = app.GetScene(state);
        if (state == current || !scene)
            continue;
        if (auto* counting = dynamic_cast<CountingStub*>(scene)) {
            stubs.push_back(counting);
            continue;
        }
        // The exact type is compared, so a scene class derived from TSceneStub keeps its own
        // behaviour and is not replaced.
        if (typeid(*scene) != typeid(TSceneStub))
            continue;
        // The constructor takes only the number part, so the first seven characters of the name
        // are dropped; substr throws if the name is shorter than that.
        auto made = std::make_unique<CountingStub>(static_cast<TSceneStub*>(scene)->SceneName().substr(7));
        made->m_iCurState = scene->m_iCurState;
        // Taken before the move, after which made no longer holds the stub. The returned pointers
        // own nothing and are good only while the app keeps these scenes.
        CountingStub* raw = made.get();
        app.InstallScene(state, std::move(made), raw);
        stubs.push_back(raw);
    }
    return stubs;
}

GraphAnswers ParseGraph(const std::string& table) {
    GraphAnswers answers;
    std::istringstream words(table);
    std::string word;
    while (words >> word) {
        // stoi stops at the first character that is no digit: "9:7=1,10=1" gives state 9, then the
        // pairs "7=1" and "10=1" give 7 and 10, both true by their last character. A row with
        // nothing after its colon adds no entry.
        const int state = std::stoi(word);
        std::istringstream pairs(word.substr(word.find(':') + 1));
        std::string pair;
        while (std::getline(pairs, pair, ','))
            answers[state][std::stoi(pair)] = pair.back() == '1';
    }
    return answers;
}

std::string Settled(const std::string& text) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    TiXmlElement* top = document.RootElement();
    // Text without a root element comes back unchanged; otherwise only the root is printed again,
    // so compare settled text with settled text.
    if (!top)
        return text;
    if (TiXmlElement* hints = top->FirstChildElement("HintWindow"))
        top->RemoveChild(hints);
    EachElement(top, [](TiXmlElement* e) {
        if (e->Attribute("bPaused") && std::string(e->Attribute("bPaused")) == "0") {
            e->RemoveAttribute("currentFrame");
            e->RemoveAttribute("m_fCurrentFrame");
        }
    });
    std::ostringstream out;
    out << *top;
    return out.str();
}

// Parents are visited before their children. The next sibling is read from the child after its
// visit, so visit may change attributes but must not remove the element it is given.
void EachElement(TiXmlElement* top, const std::function<void(TiXmlElement*)>& visit) {
    visit(top);
    for (TiXmlElement* child = top->FirstChildElement(); child; child = child->NextSiblingElement())
        EachElement(child, visit);
}

// Judged by characters alone: an empty value, a plus sign or an exponent such as 1e5 makes it no
// number.
bool IsNumber(const std::string& value) {
    return !value.empty() && value.find_first_not_of("-0123456789.") == std::string::npos;
}

int MutateNumbers(TiXmlElement* element, unsigned seed) {
    std::mt19937 random(seed);
    // One value below zero, one just past the largest 32-bit int, and one that is no number. The
    // generator's sequence is fixed by the standard, so the same seed on the same element spoils
    // it the same way.
    const char* const kValues[] = {"-1", "2147483648", "text"};
    int mutated = 0;
    EachElement(element, [&](TiXmlElement* e) {
        for (TiXmlAttribute* attribute = e->FirstAttribute(); attribute; attribute = attribute->Next())
            if (IsNumber(attribute->Value())) {
                attribute->SetValue(kValues[random() % 3]);
                ++mutated;
            }
    });
    return mutated;
}

namespace {

bool Matches(const std::string& pattern, const std::string& name) {
    const size_t star = pattern.find('*');
    if (star == std::string::npos)
        return pattern == name;
    const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    // The length check keeps head and tail from sharing characters: "ab*ba" does not match "aba",
    // while "abba" does, the star standing for nothing.
    return name.size() >= head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

void ExpectWithinBounds(TiXmlElement* element, const std::string& name, const std::vector<SavedBound>& bounds) {
    EachElement(element, [&](TiXmlElement* e) {
        for (TiXmlAttribute* attribute = e->FirstAttribute(); attribute; attribute = attribute->Next()) {
            const std::string attributeName = attribute->Name(), value = attribute->Value();
            // These two are values MutateNumbers writes, so finding either means a spoiled value
            // came through the load and save. They are checked on every attribute, bounded or not.
            EXPECT_NE(value, "text") << name << " " << attributeName;
            EXPECT_NE(value, "2147483648") << name << " " << attributeName;
            for (const SavedBound& bound : bounds) {
                // The bound is matched against the name passed in, not the visited element's own,
                // so it also covers attributes of nested elements.
                if (name != bound.element || !Matches(bound.attribute, attributeName))
                    continue;
                // A failed assertion leaves only the visitor for this element; the walk goes on
                // with the others. It also keeps stoll below from throwing on a word.
                ASSERT_TRUE(IsNumber(value)) << name << " " << attributeName << "=" << value;
                // stoll reads values too wide for int and drops any fraction, so 3.9 is compared
                // as 3.
                EXPECT_GE(std::stoll(value), bound.low) << name << " " << attributeName;
                EXPECT_LE(std::stoll(value), bound.high) << name << " " << attributeName;
            }
        }
    });
}

std::string SavedAfterEntering(TiXmlDocument& document, unsigned seed, const std::vector<int>& states, int frames) {
    GameDriver::Options options;
    options.player = "Player";
    options.seed = seed;
    GameDriver game(std::make_shared<GameProfile>(), options);
    // The document must be at the game's save path before Reload. EXPECT is used because gtest's
    // ASSERT macros cannot return from a function with a result.
    EXPECT_TRUE(document.SaveFile(game.App().mMenu->GetSaveFilePath().c_str()));
    EXPECT_TRUE(game.Reload());
    for (int state : states) {
        game.App().SetState(state);
        game.RunFrames(frames);
        EXPECT_TRUE(game.Running()) << state;
        if (!game.Running())
            return std::string();
    }
    EXPECT_TRUE(game.Save());
    return game.SaveDocumentText();
}

std::vector<DriverStep> JoinPaths(std::initializer_list<std::vector<DriverStep>> parts) {
    std::vector<DriverStep> path;
    for (const std::vector<DriverStep>& part : parts)
        path.insert(path.end(), part.begin(), part.end());
    return path;
}

std::vector<DriverStep> PathFrom(const std::vector<DriverStep>& path, const std::string& described) {
    return {path.begin() + long(StepIndex(path, described)), path.end()};
}

std::vector<DriverStep> PathBefore(const std::vector<DriverStep>& path, const std::string& described) {
    return {path.begin(), path.begin() + long(StepIndex(path, described))};
}

std::vector<DriverStep> PathThrough(const std::vector<DriverStep>& path, const std::string& described) {
    // StepIndex gives the list's size when nothing matches, so one past it must be clamped: with
    // five steps and no match, 6 becomes 5 and the whole path is returned.
    return {path.begin(), path.begin() + long(std::min(StepIndex(path, described) + 1, path.size()))};
}

std::string InventoryNames(GameApp& app) {
    std::string names;
    for (const TInventoryItem& item : app.mInventory.Items())
        names += (names.empty() ? "" : " ") + item.inventoryWidgetName;
    return names;
}

std::string AskHintGraph(GameApp& app, int current, const std::vector<GraphRow>& rows) {
    auto idOf = [&app](int state) {
        auto* scene = dynamic_cast<TScene*>(app.GetScene(state));
        return scene ? scene->SceneId() : 0;
    };
    // The stubs go in before any scene is looked up or any text is taken, since the swap changes
    // which object GetScene returns. They stay installed afterwards, and a later call reuses them.
    std::vector<CountingStub*> stubs = InstallCountingStubs(app, current);
    const std::string widgetsBefore = WidgetsText(), hintsBefore = HintsText(app);
    std::string table;
    for (const GraphRow& row : rows) {
        THiddenObjectGame* asked = app.GetScene(row.state);
        table += (table.empty() ? "" : " ") + std::to_string(row.state) + ":";
        for (size_t n = 0; n < row.askedFrom.size(); ++n) {
            const int from = row.askedFrom[n], fromId = idOf(from);
            // Counts start afresh for each pair of asked and asking scene, so the limit of one
            // applies to that pair and not to the whole table.
            for (CountingStub* stub : stubs)
                stub->asked = 0;
            // The asking scene counts as visited from the start. A repeated id shows up below as a
            // set smaller than the list: 3, 5, 3 gives two against three.
            std::vector<int> visited{fromId};
            // A state without a scene answers no, and its row is still written with 0.
            const bool open = asked && asked->HasOpenTask(visited);
            EXPECT_EQ(open, asked && asked->HasOpenTaskFrom(fromId)) << row.state << " from " << from;
            EXPECT_EQ(std::set<int>(visited.begin(), visited.end()).size(), visited.size())
                << row.state << " from " << from;
            for (CountingStub* stub : stubs)
                EXPECT_LE(stub->asked, 1) << stub->SceneName() << ", " << row.state << " from " << from;
            table += (n ? "," : "") + std::to_string(from) + "=" + (open ? "1" : "0");
        }
    }
    EXPECT_EQ(WidgetsText(), widgetsBefore);
    EXPECT_EQ(HintsText(app), hintsBefore);
    return table;
}

DriverStep CarryShardsTo(const std::string& target) {
    // The target is captured by value because the step runs long after this function has returned.
    return steps::Call("carry the crystal shards to " + target, [target](GameDriver& game) {
        const TInventory& inventory = game.App().mInventory;
        std::string shard;
        // Items without a display index are passed over; if several match, the last one is
        // carried.
        for (const TInventoryItem& item : inventory.Items())
            if (item.inventoryWidgetName.rfind("inventrory_crystal_shard", 0) == 0 &&
                inventory.DisplayIndexOf(item.inventoryWidgetName) >= 0)
                shard = item.inventoryWidgetName;
        ASSERT_FALSE(shard.empty()) << "no crystal shard carried";
        game.PickUpItem(shard);
        game.DropItemOn(target);
    });
}

std::string WidgetsText() {
    std::string all;
    for (const auto& [name, widget] : g_pHxManager->Widgets()) {
        all += name + '\n';
        std::string text;
        for (int i = 0; i < widget->PropertyCount(); ++i) {
            widget->GetPropertyText(i, text);
            all += std::string(widget->PropertyName(i)) + '=' + text + '\n';
        }
    }
    return all;
}

std::string HintsText(GameApp& app) {
    TiXmlElement root("GameApp");
    app.mHintManager.SaveState(&root);
    std::ostringstream out;
    out << root;
    return out.str();
}

} // namespace testing_support
