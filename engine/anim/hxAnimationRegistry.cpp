/*
 * Keeps animations in a map sorted by name, loads them on first request, plays them and advances
 * them from the game clock. The path-based calls find their container through GetAnimation, and
 * those that take an end callback fall back to StandIn when the file cannot be loaded. Containers
 * enter and leave the map through Register and Release, which also keep the live count. While
 * UpdateAll runs, Release only empties an entry and queues it, and the end of the pass erases it.
 * The editor animation lives outside the map and is driven by events.
 */
#include "engine/anim/hxAnimationRegistry.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "framework/graphics/Graphics.h"
#include "platform/DebugOutput.h"

#include <cstring>

hxAnimationRegistry* g_pHxAnimationRegistry = nullptr;

std::unique_ptr<hxAnimationLink> hxMakeAnimationRegistry() { return std::make_unique<hxAnimationRegistry>(); }

hxAnimationRegistry::hxAnimationRegistry() : editorAnimation(std::make_unique<AnimationContainer>()) {
    g_pHxAnimationRegistry = this;
}

hxAnimationRegistry::~hxAnimationRegistry() {
    // A registry made later has taken the pointer over, and the end of an older one must not clear
    // it.
    if (g_pHxAnimationRegistry == this)
        g_pHxAnimationRegistry = nullptr;
}

// Callers first make sure that the name is absent or its entry empty: a container overwritten here
// would still be counted in live_.
hxAnimationRegistry::Map::iterator hxAnimationRegistry::Register(const std::string& name,
                                                                 std::unique_ptr<AnimationContainer> container) {
    auto [it, added] = animations.try_emplace(name);
    // Pass numbers start at 1, so 0 marks a name added between passes, which the next pass
    // advances. An entry that is reused keeps its mark: a name added in pass 7, released and
    // registered again in pass 7, still waits for pass 8.
    if (added)
        it->second.bornInPass = passing_ ? pass_ : 0;
    // Points at the map's own key, which stays in place as long as the entry does; the caller's
    // string may be gone sooner.
    container->name = it->first.c_str();
    it->second.container = std::move(container);
    ++live_;
    return it;
}

// Outside a pass the iterator is invalid afterwards, so loops fetch the next one before they call
// this.
void hxAnimationRegistry::Release(Map::iterator entry) {
    // An entry without a container counts as released everywhere, so a second release of it stops
    // here and live_ drops only once.
    std::unique_ptr<AnimationContainer> container = std::move(entry->second.container);
    if (!container)
        return;
    --live_;
    if (!passing_) {
        animations.erase(entry);
        return; // the container goes with the local
    }
    // The pass may be inside this container's callback, and stands on this entry or
    // will reach it: both stay until the pass ends.
    released_.push_back(std::move(container));
    // A name released, registered and released again in one pass must be queued once, or UpdateAll
    // would erase the same iterator twice.
    if (!entry->second.queued) {
        entry->second.queued = true;
        emptied_.push_back(entry);
    }
}

AnimationContainer* hxAnimationRegistry::GetAnimation(const std::string& path) {
    auto found = animations.find(path);
    if (found != animations.end() && found->second.container)
        return found->second.container.get();
    auto container = std::make_unique<AnimationContainer>();
    container->name = path.c_str(); // the ranges the load posts carry the name
    bool loaded;
    {
        Zestra::QuietLookups quiet; // reported as the animation it is
        loaded = container->LoadFromFile(path.c_str());
    }
    // The failure is not remembered: the next request for the path tries the file again.
    if (!loaded) {
        Zestra::ReportMissing(Zestra::MissingKind::kAnimation, path);
        return nullptr;
    }
    return Register(path, std::move(container))->second.container.get();
}

AnimationContainer* hxAnimationRegistry::CreateAnimation(const std::string& name) {
    auto found = animations.find(name);
    if (found != animations.end() && found->second.container) {
        platform::OutputDebugString("CreateAnimation: \"" + name + "\" is registered already; returning it\n");
        return found->second.container.get();
    }
    return Register(name, std::make_unique<AnimationContainer>())->second.container.get();
}

AnimationContainer* hxAnimationRegistry::PlayAnimation(const std::string& path, int startFrame, int endFrame, bool loop,
                                                      ThxFunctorBase* endCallback) {
    AnimationContainer* animation = GetAnimation(path);
    if (!animation || animation->standIn)
        return StandIn(path, loop, endCallback);
    animation->Play(startFrame, endFrame, loop, endCallback);
    return animation;
}

AnimationContainer* hxAnimationRegistry::PlayAnimationTotalRange(const std::string& path, bool loop,
                                                                 ThxFunctorBase* endCallback) {
    AnimationContainer* animation = GetAnimation(path);
    if (!animation || animation->standIn)
        return StandIn(path, loop, endCallback);
    animation->PlayTotalRange(loop, endCallback);
    return animation;
}

AnimationContainer* hxAnimationRegistry::PlayAnimationWorkingRange(const std::string& path, bool loop,
                                                                   ThxFunctorBase* endCallback) {
    AnimationContainer* animation = GetAnimation(path);
    if (!animation || animation->standIn)
        return StandIn(path, loop, endCallback);
    animation->Play(animation->workingStart, animation->workingEnd, loop, endCallback);
    return animation;
}

AnimationContainer* hxAnimationRegistry::StandIn(const std::string& path, bool loop, ThxFunctorBase* endCallback) {
    // Owns the callback until Play takes it over, so the early return below deletes it.
    std::unique_ptr<ThxFunctorBase> callback(endCallback);
    auto found = animations.find(path);
    AnimationContainer* standIn = found != animations.end() ? found->second.container.get() : nullptr;
    if (!callback || loop) {
        if (standIn)
            standIn->Stop();
        return nullptr;
    }
    platform::OutputDebugString("Animation \"" + path + "\" can not be loaded; its end callback runs at the next update\n");
    if (!standIn) {
        auto container = std::make_unique<AnimationContainer>();
        container->bRealTime = false; // stands for a file: kept by StopAll like one
        container->standIn = true;
        standIn = Register(path, std::move(container))->second.container.get();
    }
    // A first frame after the last: the next update shows the last frame and ends the play.
    standIn->Play(1, 0, false, callback.release());
    return standIn;
}

void hxAnimationRegistry::UpdateAll() {
    if (passing_)
        return; // a callback asking for another pass: this one goes on
    oldEditorAnimation_.reset();
    const float time = hxGetGameTime();
    // Counted up before the loop, so that names registered by callbacks get the number of this
    // pass.
    ++pass_;
    passing_ = true;
    // Callbacks may add names without upsetting the iterator, and Release erases nothing while
    // passing_ is set. With the pass at "b", a new "c" is reached but skipped by its bornInPass,
    // and a new "a" is not reached.
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        Entry& entry = it->second;
        if (entry.container && entry.bornInPass != pass_)
            entry.container->Update(time);
    }
    passing_ = false;
    released_.clear();
    // Erasing one map entry leaves the other queued iterators valid.
    for (auto it : emptied_) {
        if (it->second.container)
            it->second.queued = false; // registered again during the pass
        else
            animations.erase(it);
    }
    emptied_.clear();
}

void hxAnimationRegistry::ReleaseAnimation(AnimationContainer* container) {
    // Emptied entries hold null too, so a null argument would match one of them.
    if (!container)
        return;
    // Compares pointers only: the one given may be long gone.
    for (auto it = animations.begin(); it != animations.end(); ++it)
        if (it->second.container.get() == container) {
            Release(it);
            return;
        }
}

void hxAnimationRegistry::ReleaseAnimationByPath(const std::string& name) {
    auto found = animations.find(name);
    if (found != animations.end())
        Release(found);
}

void hxAnimationRegistry::ReplaceEditorAnimation() {
    oldEditorAnimation_ = std::move(editorAnimation);
    editorAnimation = std::make_unique<AnimationContainer>();
}

void hxAnimationRegistry::ReleaseAllExceptMainMenu() {
    ReplaceEditorAnimation();
    std::string lower;
    for (auto it = animations.begin(); it != animations.end();) {
        auto next = std::next(it);
        if (it->second.container) {
            lower = it->first;
            // Folds ASCII letters only: "UI\MainMenu" becomes "ui\mainmenu" and is kept.
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            if (lower.find("mainmenu") == std::string::npos)
                Release(it);
        }
        it = next;
    }
}

void hxAnimationRegistry::StopAll() {
    for (auto it = animations.begin(); it != animations.end();) {
        auto next = std::next(it);
        if (AnimationContainer* container = it->second.container.get()) {
            container->Stop();
            if (container->bRealTime)
                Release(it);
        }
        it = next;
    }
}

// Returns 0 for no event, and 1 or 2 for a save or load that worked or failed. Other events end in
// the editor animation's own answer, also after their settings were noted here.
int hxAnimationRegistry::HandleEditorEvent(hxEvent* event) {
    if (!event)
        return 0;
    switch (event->code) {
    case hxEvRecordKeys:
        recordKeys = static_cast<hxByteEvent*>(event)->value != 0;
        break;
    case hxEvSaveAnimation:
    case hxEvLoadAnimation: {
        const char* field = static_cast<hxPathEvent*>(event)->path;
        // The path is a fixed array that may be filled to its last byte without a terminator, so
        // the length is bounded before the copy.
        std::string path(field, strnlen(field, sizeof static_cast<hxPathEvent*>(event)->path));
        bool done = event->code == hxEvSaveAnimation ? editorAnimation->SaveToFile(path.c_str())
                                                     : editorAnimation->LoadFromFile(path.c_str());
        return done ? 1 : 2;
    }
    case hxEvNewAnimation:
        // Replaced first, so that the ranges posted below, and the event passed on at the end,
        // come from the new animation.
        ReplaceEditorAnimation();
        PostAnimationChanged();
        editorAnimation->PostRanges();
        break;
    case hxEvMotionPathSettings: {
        auto* settings = static_cast<hxMotionPathEvent*>(event);
        showMotionPath = settings->show != 0;
        pathStart = settings->pathStart;
        pathEnd = settings->pathEnd;
        break;
    }
    default:
        break;
    }
    return editorAnimation->HandleEditorEvent(event);
}

void hxAnimationRegistry::PaintMotionPath(hxWidget& widget, Zestra::Graphics& graphics) {
    if (!showMotionPath)
        return;
    // A member, so that its memory is reused from one paint to the next.
    pathPoints_.clear();
    editorAnimation->CollectMotionPath(widget.GetName(), pathPoints_);
    if (pathPoints_.empty())
        return;
    graphics.SetColor(Zestra::Color(255, 0, 255, 255));
    // Lines come before the marks, so the marks lie on top. A single point gives a mark and no
    // line.
    for (size_t i = 1; i < pathPoints_.size(); ++i)
        graphics.DrawLine(pathPoints_[i - 1].x, pathPoints_[i - 1].y, pathPoints_[i].x, pathPoints_[i].y);
    for (const MotionPathPoint& point : pathPoints_) {
        graphics.SetColor(point.atKey ? Zestra::Color(0, 255, 0, 255) : Zestra::Color(255, 255, 255, 255));
        // Centred on the point: one at (10, 20) gets a 3 by 3 mark from (9, 19), and a held key a
        // 5 by 5 one from (8, 18).
        graphics.DrawRect(point.x - 1, point.y - 1, 3, 3);
        if (point.atKey && point.hold)
            graphics.DrawRect(point.x - 2, point.y - 2, 5, 5);
    }
}

bool hxAnimationRegistry::PlayLoop(const char* path, int startFrame, int endFrame) {
    AnimationContainer* animation = path && *path ? GetAnimation(path) : nullptr;
    if (!animation)
        return false;
    animation->Play(startFrame, endFrame, true, nullptr);
    return true;
}

void hxAnimationRegistry::StopAtFrame(const char* path, int frame) {
    AnimationContainer* animation = path && *path ? GetAnimation(path) : nullptr;
    if (!animation)
        return;
    // Stopped before the frame is set, so that a running play does not carry the animation on from
    // it.
    animation->Stop();
    animation->SetFrame(frame, 0, true);
}
