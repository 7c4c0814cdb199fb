/*
 * Plays a save, quit, new start and load on a game driver and compares what the load had to keep.
 * Restart saves, destroys the driver, builds another over the same profile and options and reloads
 * it; a caller's function cuts both saved documents into named parts, which are compared by name.
 * SceneElements makes such a map from the printed XML. A fatal assertion only returns from
 * Restart, so the caller has to check for failure before going on.
 */
#include "tests/support/RestartedRun.h"

#include "game/GameStates.h"

#include <sstream>
#include <tinyxml.h>

namespace testing_support {

namespace {

// Where two texts part, with some of what comes before.
std::string Difference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // Up to 120 shared characters lead in: texts that part at 500 are both shown from 380. The
    // loop stops at the shorter length, so from is never past the end of either text and substr
    // cannot throw.
    const size_t from = at > 120 ? at - 120 : 0;
    return "saved:  ..." + a.substr(from, 300) + "\nloaded: ..." + b.substr(from, 300);
}

} // namespace

bool IsSceneElement(const std::string& name) {
    // The size test keeps the subtraction from wrapping and refuses the bare suffix: "_State"
    // alone is no scene, "A_State" is one.
    return name.size() > 6 && name.compare(name.size() - 6, 6, "_State") == 0;
}

std::map<std::string, std::string> SceneElements(const std::string& document) {
    std::map<std::string, std::string> elements;
    TiXmlDocument parsed;
    parsed.Parse(document.c_str());
    const TiXmlElement* root = parsed.FirstChildElement("GameApp");
    // Without a GameApp root the map stays empty; of two elements with the same name the later one
    // stays.
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        if (IsSceneElement(e->Value())) {
            std::ostringstream text;
            text << *e;
            elements[e->Value()] = text.str();
        }
    return elements;
}

RestartedRun::RestartedRun(std::shared_ptr<GameProfile> profile, GameDriver::Options options)
    : profile_(std::move(profile)), options_(std::move(options)),
      game_(std::make_unique<GameDriver>(profile_, options_)) {}

GameDriver::Options RestartedRun::RunOptions(std::string player, unsigned seed, std::vector<std::string> missingFiles) {
    GameDriver::Options options;
    options.player = std::move(player);
    options.seed = seed;
    options.missingFiles = std::move(missingFiles);
    return options;
}

void RestartedRun::Restart(int state, const Kept& kept) {
    ASSERT_EQ(game_->State(), state);
    if (state == STATE_MAIN_MENU || state == STATE_GAMEEND)
        return;
    ASSERT_TRUE(game_->Save());
    documents_.push_back(game_->SaveDocumentText());
    const std::map<std::string, std::string> before = kept ? kept(documents_.back(), false)
                                                           : std::map<std::string, std::string>();
    // Destroyed first on purpose: assigning over it would build the second driver while the first
    // still lived on the same files.
    game_.reset();
    game_ = std::make_unique<GameDriver>(profile_, options_);
    ASSERT_TRUE(game_->Reload());
    ASSERT_EQ(game_->State(), state);
    if (kept) {
        ASSERT_TRUE(game_->Save());
        const std::map<std::string, std::string> after = kept(game_->SaveDocumentText(), true);
        // A part gone after the load compares as empty text; one that is there only after the load
        // is not compared.
        for (const auto& [name, text] : before) {
            auto found = after.find(name);
            const std::string loaded = found == after.end() ? std::string() : found->second;
            EXPECT_TRUE(loaded == text) << name << " changed by the load:\n" << Difference(text, loaded);
        }
    }
    game_->AdvanceMs(600); // the fade-in
}

} // namespace testing_support
