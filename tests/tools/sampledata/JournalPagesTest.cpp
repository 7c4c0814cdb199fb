// Every task the game's code names has its page in the journal's sample data: a scene
// that adds a task without one opens the journal on a missing layout.
#include "tools/sampledata/Manifest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace journal_pages_test {

std::set<std::string> TasksNamedInTheGame() {
    std::set<std::string> tasks;
    const std::regex literal("\"task_([A-Za-z0-9_]+)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VESPERIN_GAME_SOURCES)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), literal), end; m != end; ++m)
            tasks.insert((*m)[1]);
    }
    return tasks;
}

TEST(JournalPages, EveryTaskTheGameNamesHasItsPage) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    std::set<std::string> layouts;
    for (const sampledata::LayoutEntry& layout : manifest.layouts)
        layouts.insert(layout.path);
    const std::set<std::string> tasks = TasksNamedInTheGame();
    EXPECT_GE(tasks.size(), 20u);
    for (const std::string& task : tasks)
        EXPECT_TRUE(layouts.count("screen\\Journal\\" + task + "\\layout.xml"))
            << "task_" << task << " has no journal page";
}

} // namespace journal_pages_test
