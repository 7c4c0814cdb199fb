/*
 * Reads scene members out of the running game by letting each scene write its progress into an
 * emptied save document and picking the attributes back out of the element kept for that scene.
 * The way goes from the state to its element's name, through that element's tree, to one integer
 * for each member found. Whether a target takes a press is judged apart from this, from the
 * scene's registered targets and the widgets around the target.
 */
#include "tests/game/story/WholeGameMembers.h"

#include "engine/ui/hxWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "game/scenes/StoryScenes.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/support/GameDriver.h"

#include <algorithm>
#include <cstdlib>
#include <tinyxml.h>
#include <vector>

namespace testing_support {

std::string SaveElementOf(int state) {
    if (state >= kFirstStoryState)
        return std::string("Screen_") + StoryScene(state).number + "_State";
    for (const Chapter1Scene& scene : Chapter1Scenes())
        if (scene.state == state)
            return scene.element;
    return {};
}

const char* FindSavedAttribute(TiXmlElement* element, const std::string& name, bool* written) {
    std::vector<TiXmlElement*> open = {element};
    while (!open.empty()) {
        TiXmlElement* at = open.back();
        open.pop_back();
        if (!at)
            continue;
        if (const char* value = at->Attribute(name.c_str()))
            return value;
        if (written && at->FirstAttribute())
            *written = true;
        // In the file's order: the element's own attributes, then its children's.
        std::vector<TiXmlElement*> children;
        for (TiXmlElement* child = at->FirstChildElement(); child; child = child->NextSiblingElement())
            children.push_back(child);
        // Pushed in reverse, so the first child is popped next and the walk stays depth first in
        // the file's order.
        open.insert(open.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

std::map<std::string, int> HeldMembers(GameApp& app, const std::set<std::pair<int, std::string>>& members) {
    // The copy has to be taken before the clearing. Without an empty document, an attribute from
    // an earlier save could pass for one the scene holds now.
    const TiXmlDocument kept = app.mSaveDocument;
    app.mSaveDocument.Clear();
    std::set<int> states;
    for (const auto& member : members)
        states.insert(member.first);
    for (int state : states)
        if (THiddenObjectGame* scene = app.GetScene(state))
            scene->StoreProgress();
    std::map<std::string, int> held;
    for (const auto& [state, name] : members)
        if (const char* value = FindSavedAttribute(app.FindSaveSection(SaveElementOf(state).c_str()), name, nullptr))
            held[std::to_string(state) + ":" + name] = std::atoi(value);
    app.mSaveDocument = kept;
    return held;
}

bool Pressable(GameDriver& game, const std::string& name) {
    THiddenObjectGame* scene = game.App().GetScene(game.State());
    hxWidget* widget = game.FindWidget(name);
    if (!scene || !widget || game.Property(name, "IgnoreMouseClicks") == "1" ||
        std::none_of(scene->targetObjects.begin(), scene->targetObjects.end(),
                     [&name](const TTargetObject& target) { return target.widgetName == name; }))
        return false;
    // The climb ends at the manager; one hidden parent is enough to refuse the press.
    for (Zestra::WidgetContainer* at = widget->GetFrameworkWidget(); at && at != at->manager; at = at->parent)
        if (const auto* shown = dynamic_cast<Zestra::Widget*>(at); shown && !shown->visible)
            return false;
    return true;
}

} // namespace testing_support
