/*
 * Starts a game whose program folder holds a layout generated from a widget table, then wires a
 * separate scene object to that game's services so that tests can click its pieces. The scene's
 * overrides append what they are told to one list of strings, in order of arrival. The lookup
 * helpers read sounds and animation keys straight from the game's sound bank and animation
 * registry. Items have to be registered before pieces are clicked, and results that depend on
 * arrival are read after the flights have been run out.
 */
#include "tests/game/gameplay/SearchTest.h"

#include "engine/anim/AnimationContainer.h"
#include "framework/sound/SoundVoices.h"

// Names and image paths go into the XML unescaped, so they must not contain quotes, ampersands or
// angle brackets.
std::string FixtureLayout(const std::vector<LayoutWidget>& widgets) {
    std::string text = "<WidgetLayout version=\"1\">\n";
    for (const LayoutWidget& w : widgets) {
        text += std::string("<Widget class=\"Bitmap\" name=\"") + w.name + "\">";
        const std::pair<const char*, int> properties[] = {{"Left", w.left},    {"Top", w.top},   {"Width", w.width},
                                                         {"Height", w.height}, {"Layer", w.layer}, {"zOrder", w.zOrder}};
        for (const auto& p : properties)
            text += std::string("<") + p.first + " value=\"" + std::to_string(p.second) + "\"/>";
        if (w.image)
            text += std::string("<Image value=\"") + w.image + "\"/>";
        text += "<Visible value=\"1\"/></Widget>\n";
    }
    return text + "</WidgetLayout>\n";
}

void NotingScene::OnInaccessibleObjectClick(hxWidget* widget) {
    calls.push_back(std::string("inaccessible ") + (widget ? widget->GetName() : "(null)"));
}

void NotingScene::OnHiddenObjectsFound() {
    std::string sound = "none";
    // If several of the three effects play at once, the highest number is noted; if none does, the
    // note ends in "none".
    for (int effect : {66, 67, 68}) {
        const TSoundBankEntry* entry = gGameApp->mSoundBank.Find(effect);
        const Zestra::SoundInstance* playing = entry ? Zestra::FindSound(entry->soundId) : nullptr;
        if (playing && (playing->flags & Zestra::SOUND_PLAYING))
            sound = std::to_string(effect);
    }
    calls.push_back("all found after " + sound);
    bGameEndCalled = true;
}

// Positions are in layer coordinates: with the scroll of 200, i_vase1 at left 300 appears at 100
// on the screen.
const std::vector<LayoutWidget>& SearchTest::Widgets() {
    static const std::vector<LayoutWidget> widgets = {
        // Shades first: the later of two widgets lies on top.
        {"i_vase1_sh", 300, 204, 60, 40, 1}, {"i_vase1", 300, 200, 60, 40, 1}, {"i_vase2", 500, 250, 60, 40, 1},
        {"i_vase3", 700, 300, 60, 40, 1},    {"i_leaf", 400, 400, 60, 40, 1},  {"i_key_sh", 600, 454, 240, 30, 1},
        {"i_key", 600, 450, 240, 30, 1},     {"i_ring", 800, 500, 60, 40, 1},
    };
    return widgets;
}

// Static because it runs while the base class is still being constructed.
testing_support::GameDriver::Options SearchTest::WithLayout(const std::vector<LayoutWidget>& widgets,
                                                            const std::map<std::string, std::string>& files) {
    testing_support::GameDriver::Options options = FirstLocationTest::Player();
    options.programFiles = files;
    // Set after the copy, so the generated layout replaces a "search.xml" passed in files.
    options.programFiles["search.xml"] = FixtureLayout(widgets);
    return options;
}

SearchTest::SearchTest(const std::vector<LayoutWidget>& widgets, const std::map<std::string, std::string>& files)
    : SceneTest(WithLayout(widgets, files)) {
    g_pHxManager->LoadLayout("search.xml", false);
    g_pHxManager->FindWidget("Screen")->SetIntByName("Layer1Width", 1224, 0);
    g_pHxManager->SetLayerScroll(200);
    // The scene borrows these services from the game, which belongs to a base class and so
    // outlives it.
    search.objectsList = &game.App().mObjectList;
    search.cursor = &game.App().mCursor;
    search.hint = &game.App().mHintManager;
    search.ResetObjects(true, true, true, false);
}

// The body runs before the members are destroyed, so the scene still exists while the animations
// are stopped.
SearchTest::~SearchTest() {
    // The flights still in the air call nobody once the scene is gone.
    g_pHxAnimationRegistry->StopAll();
}

// The three pieces named "vase" share one list entry, which starts as "vase(0/3)". The ring's
// first flag is false, so clicking it is only noted as inaccessible until the test unlocks it.
void SearchTest::RegisterSearch() {
    search.AddHiddenObject("vase", "i_vase1", 1, "", true, true, false, false);
    search.AddHiddenObject("vase", "i_vase2", 1, "", true, true, false, false);
    search.AddHiddenObject("vase", "i_vase3", 1, "", true, true, false, false);
    search.AddHiddenObject("*leaf", "i_leaf", 2, "", true, true, false, false);
    search.AddHiddenObject("key", "i_key", 3, "inventory_cross", true, true, false, false);
    search.AddHiddenObject("ring", "i_ring", 4, "", false, true, false, false);
    search.FillObjectList();
}

bool SearchTest::Playing(int effect) {
    const TSoundBankEntry* entry = game.App().mSoundBank.Find(effect);
    const Zestra::SoundInstance* sound = entry ? Zestra::FindSound(entry->soundId) : nullptr;
    return sound && (sound->flags & Zestra::SOUND_PLAYING);
}

// The registry's entry holds the container, and a finished flight's entry disappears, so look the
// pointer up again after advancing time.
AnimationContainer* SearchTest::Registered(const std::string& name) {
    const auto& entries = g_pHxAnimationRegistry->Entries();
    auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second.container.get();
}

// A null animation or unknown track gives an empty map; callers that use rbegin() must first know
// that there are keys.
std::map<int, std::string> SearchTest::Keys(const AnimationContainer* animation, const std::string& track) {
    std::map<int, std::string> keys;
    if (!animation)
        return keys;
    auto found = animation->Tracks().find(track);
    if (found != animation->Tracks().end())
        for (const auto& key : found->second.keys)
            keys[key.first] = key.second.value;
    return keys;
}

std::map<int, std::string> SearchTest::KeysOf(const AnimationContainer* animation, const std::string& property) {
    if (animation)
        for (const auto& track : animation->Tracks()) {
            const std::string suffix = "|" + property;
            // The bar is part of the suffix, so "Left" matches "i_key|Left" at offset 5 but would
            // not match "i_key|SourceLeft".
            if (track.first.size() > suffix.size() &&
                track.first.compare(track.first.size() - suffix.size(), suffix.size(), suffix) == 0)
                return Keys(animation, track.first);
        }
    return {};
}

// Trails end 30 frames after their flights, so the scene's own state is not enough and the
// particle layouts are checked too. Time moves in at most 1000 steps of 10 ms, ten seconds of game
// time; after that a failure is recorded and the test carries on.
void SearchTest::FinishFlights(THiddenObjectGame& scene) {
    for (int i = 0; i < 1000; ++i) {
        bool trails = false;
        for (const auto& layout : g_pHxManager->Layouts())
            trails = trails || layout.first.find("PARTICLE_") != std::string::npos;
        if (!trails && !scene.IsFlyOutRunning())
            return;
        game.AdvanceMs(10);
    }
    ADD_FAILURE() << "the flights did not end";
}
