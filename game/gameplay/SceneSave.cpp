/*
 * Runs one description of a scene's saved values in the pass the object was made for, so the same
 * calls write attributes to the scene element or read them back. The member calls do nothing in
 * the ReadPlayStates pass; there PlayState queues the states the element holds, and
 * RestorePlayStates resumes them by rank. WriteAs must come before the Bool call it overrides.
 */
#include "game/gameplay/SceneSave.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxPropertyText.h"
#include "framework/Saturate.h"
#include "framework/files/SaveAttributes.h"

#include <algorithm>
#include <cstdio>
#include <tinyxml.h>

using Zestra::SaveInt;

TSceneSave::TSceneSave(Pass pass, TiXmlElement* sceneElement) : pass_(pass), element_(sceneElement) {}

TSceneSave::~TSceneSave() = default;

void TSceneSave::WriteAs(const bool* member, bool value) {
    if (pass_ == Pass::Write)
        writtenAs_.emplace_back(member, value);
}

void TSceneSave::Bool(const char* name, bool& value) {
    if (pass_ == Pass::Write) {
        bool written = value;
        // The loop runs on after a match, so the last override given for an address wins.
        for (const auto& [member, as] : writtenAs_)
            if (member == &value)
                written = as;
        element_->SetAttribute(name, written ? 1 : 0);
    } else if (pass_ == Pass::ReadMembers)
        value = SaveInt(element_, name) != 0;
}

void TSceneSave::Int(const char* name, int& value, int low, int high) {
    if (pass_ == Pass::Write)
        element_->SetAttribute(name, value);
    else if (pass_ == Pass::ReadMembers)
        value = SaveInt(element_, name, low, high);
}

void TSceneSave::Float(const char* name, float& value) {
    if (pass_ == Pass::Write)
        element_->SetAttribute(name, FloatToString(value));
    else if (pass_ == Pass::ReadMembers)
        value = PropertyFloat(element_->Attribute(name));
}

void TSceneSave::FixedFloat(const char* name, float& value) {
    // Both read passes go to Float, which itself leaves the value alone in ReadPlayStates.
    if (pass_ != Pass::Write) {
        Float(name, value);
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(value));
    element_->SetAttribute(name, text);
}

void TSceneSave::Seconds(const char* name, float& value) {
    if (pass_ == Pass::Write)
        element_->SetAttribute(name, Zestra::SaturateToInt(double(value)));
    else if (pass_ == Pass::ReadMembers)
        value = Zestra::SaveFloat(element_, name, 0, Zestra::kLongestSavedSeconds);
}

void TSceneSave::Whole(const char* name, float& value, int low, int high) {
    if (pass_ == Pass::Write)
        element_->SetAttribute(name, Zestra::SaturateToInt(double(value)));
    else if (pass_ == Pass::ReadMembers)
        value = float(SaveInt(element_, name, low, high));
}

void TSceneSave::Text(const char* name, std::string& value) {
    if (pass_ == Pass::Write)
        element_->SetAttribute(name, value.c_str());
    else if (pass_ == Pass::ReadMembers)
        value = Zestra::SaveText(element_, name);
}

void TSceneSave::PlayState(const char* name, const char* path, ThxFunctorBase* onEnd, int rank) {
    // Owned from the start, so each path that does not queue the callback frees it.
    std::unique_ptr<ThxFunctorBase> callback(onEnd);
    if (!g_pHxAnimationRegistry)
        return;
    if (pass_ == Pass::Write) {
        // Only an animation the scene has played: loading one just to save it would bring
        // back its first frame over the layout's own values.
        const auto& entries = g_pHxAnimationRegistry->Entries();
        const auto entry = entries.find(path);
        if (entry != entries.end() && entry->second.container && entry->second.container->currentFrame >= 0)
            entry->second.container->SaveState(name, element_);
    } else if (pass_ == Pass::ReadPlayStates && element_->FirstChildElement(name)) {
        restores_.push_back({name, path, std::move(callback), rank});
    }
}

void TSceneSave::RestorePlayStates() {
    // Stable, so equal ranks keep the order of description: A, B and C with ranks 1, 0, 0 resume
    // as B, C, A.
    std::stable_sort(restores_.begin(), restores_.end(),
                     [](const Restore& a, const Restore& b) { return a.rank < b.rank; });
    for (Restore& restore : restores_)
        Resume(restore);
    restores_.clear();
}

void TSceneSave::Resume(Restore& restore) {
    if (AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(restore.path)) {
        animation->LoadState(restore.name.c_str(), element_, restore.onEnd.release());
        return;
    }
    // The file is gone: a play that was still running ends at once, so what waits for its
    // end is not left waiting for ever.
    const TiXmlElement* state = element_->FirstChildElement(restore.name.c_str());
    // Only states found in the element were queued, so the child is there. A missing flag reads as
    // 0 and counts as running; for a paused or looping state the callback is not called, and is
    // freed when the queue is cleared.
    if (restore.onEnd && SaveInt(state, "bPaused") == 0 && SaveInt(state, "bLoop") == 0)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(restore.path, false, restore.onEnd.release());
}
