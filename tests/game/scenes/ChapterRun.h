#pragma once
// What the chapters' runs share: the hint graph asked of every scene with stubs that count
// their questions, the graph's table as text, the saved element settled after a load, and
// the saved numbers mutated and checked against the scenes' bounds.
#include "game/scenes/SceneStub.h"
#include "tests/game/scenes/DriverSteps.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class GameApp;
class TiXmlDocument;
class TiXmlElement;

namespace testing_support {

// A scene with no play yet that counts how often the hint graph asks it.
class CountingStub : public TSceneStub {
public:
    explicit CountingStub(const std::string& numberPart) : TSceneStub(numberPart) {}
    bool HasOpenTask(std::vector<int>&) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

// Every plain stub of states 7 to 49 but the current one replaced by a counting one that
// keeps its progress word; those already counting are kept.
std::vector<CountingStub*> InstallCountingStubs(GameApp& app, int current);

// Asked and answered: table[state][from], read from "9:7=1,10=1 10:9=0".
using GraphAnswers = std::map<int, std::map<int, bool>>;
GraphAnswers ParseGraph(const std::string& table);

// The printed element without what moves on while a load's fade plays: the hint window's
// slides (a load never reads them) and the frames of the animations that run.
std::string Settled(const std::string& text);

// Calls visit for every element of the tree under (and with) top.
void EachElement(TiXmlElement* top, const std::function<void(TiXmlElement*)>& visit);
bool IsNumber(const std::string& value);
// Every number of the element replaced, by a seeded choice, with -1, 2^31 or text.
int MutateNumbers(TiXmlElement* element, unsigned seed);

// A bound a scene holds a saved number to: its element, the attribute (a '*' in it stands
// for any text), lowest, highest.
struct SavedBound {
    const char* element;
    const char* attribute;
    int low, high;
};
// The scene's element as the scene wrote it again: its numbers are numbers and the bounded
// ones lie within their bounds.
void ExpectWithinBounds(TiXmlElement* element, const std::string& name, const std::vector<SavedBound>& bounds);

// A saved game loaded by an ordinary player's game of its own (seeded) that enters each
// state in turn, runs frames updates in each and saves: what it saved.
std::string SavedAfterEntering(TiXmlDocument& document, unsigned seed, const std::vector<int>& states, int frames);

// A chapter's path cut by its steps' names: joined; from the step so described on; up to
// it; up to and with it.
std::vector<DriverStep> JoinPaths(std::initializer_list<std::vector<DriverStep>> parts);
std::vector<DriverStep> PathFrom(const std::vector<DriverStep>& path, const std::string& described);
std::vector<DriverStep> PathBefore(const std::vector<DriverStep>& path, const std::string& described);
std::vector<DriverStep> PathThrough(const std::vector<DriverStep>& path, const std::string& described);

// A scene of the graph and the states it is asked from.
struct GraphRow {
    int state;
    std::vector<int> askedFrom;
};
// Each row's answers from each place it is asked from, "41:40=0,42=1 43:41=0", the current
// scene's plain stand-ins counting: every query must end with each scene asked at most once
// and leave every widget and the hint manager as they were.
std::string AskHintGraph(GameApp& app, int current, const std::vector<GraphRow>& rows);

// The inventory's items in order, their widget names split by spaces.
std::string InventoryNames(GameApp& app);

// The crystal shards carried, shown in one slot (its widget names the count), carried to
// the target.
DriverStep CarryShardsTo(const std::string& target);

// Every widget's properties, and the hint manager's saved state, as text.
std::string WidgetsText();
std::string HintsText(GameApp& app);

} // namespace testing_support
