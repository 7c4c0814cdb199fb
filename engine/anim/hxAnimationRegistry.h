#pragma once
// The one owner of every animation of the running game, by name (the file path, or a
// name code chose), advancing them all once per update. It is also the event bus's
// receiver for the outside editor, which edits the registry's own editor animation.
#include "engine/anim/AnimationContainer.h"
#include "engine/ui/hxAnimationLink.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class hxAnimationRegistry : public hxAnimationLink {
public:
    // Becomes g_pHxAnimationRegistry.
    hxAnimationRegistry();
    ~hxAnimationRegistry() override;
    hxAnimationRegistry(const hxAnimationRegistry&) = delete;
    hxAnimationRegistry& operator=(const hxAnimationRegistry&) = delete;

    // The registered container of that name (letter case counts), else the file loaded
    // into a new one; null when it cannot be loaded (nothing is registered then).
    AnimationContainer* GetAnimation(const std::string& path);
    // A new empty container registered under name. A name already registered gets the
    // registered container back (with a debug line): callers release theirs before they
    // use a name again.
    AnimationContainer* CreateAnimation(const std::string& name);
    // GetAnimation, then Play or PlayTotalRange. An animation whose file cannot be loaded,
    // asked for with an end callback and no loop, plays as an empty stand-in registered
    // under the path: it ends at the next update (never inside this call) and runs the
    // callback once, so a chain of animations never waits for ever. A debug line names the
    // file. Null when the file cannot be loaded and no such stand-in was asked for (the
    // callback is then deleted unrun).
    AnimationContainer* PlayAnimation(const std::string& path, int startFrame, int endFrame, bool loop,
                                      ThxFunctorBase* endCallback);
    AnimationContainer* PlayAnimationTotalRange(const std::string& path, bool loop, ThxFunctorBase* endCallback);
    // Over the file's working range ("WorkingRange"), where the game's panels play theirs.
    AnimationContainer* PlayAnimationWorkingRange(const std::string& path, bool loop, ThxFunctorBase* endCallback);
    // Advances every registered container to the game clock. End callbacks may play,
    // stop, create and release animations (their own too): a container released during
    // the pass is skipped and deleted after it; one registered anew under a name the pass
    // has not reached yet is advanced in it; other new names wait for the next pass.
    void UpdateAll();
    // An unregistered pointer or name does nothing.
    void ReleaseAnimation(AnimationContainer* container);
    void ReleaseAnimationByPath(const std::string& name);
    // Keeps only names whose lower-case form holds "mainmenu"; the editor animation
    // starts empty again.
    void ReleaseAllExceptMainMenu();
    // Stops everything; containers built in code are released.
    void StopAll();

    int HandleEditorEvent(hxEvent* event) override;
    void PaintMotionPath(hxWidget& widget, Zestra::Graphics& graphics) override;
    bool PlayLoop(const char* path, int startFrame, int endFrame) override;
    void StopAtFrame(const char* path, int frame) override;
    void ReleaseByPath(const char* path) override { ReleaseAnimationByPath(path ? path : ""); }

    AnimationContainer* EditorAnimation() { return editorAnimation.get(); }
    size_t Count() const { return live_; }
    // Every entry in name order, with the containers released during a pass as null.
    struct Entry {
        std::unique_ptr<AnimationContainer> container;
        unsigned bornInPass = 0; // the pass during which the name was added
        bool queued = false;     // emptied during the pass, erased after it
    };
    using Map = std::map<std::string, Entry>;
    const Map& Entries() const { return animations; }

    bool recordKeys = false;
    bool showMotionPath = true;
    int pathStart = 0;
    int pathEnd = 1000;

private:
    // The stand-in of a missing file, or null (the callback deleted) when none is wanted.
    AnimationContainer* StandIn(const std::string& path, bool loop, ThxFunctorBase* endCallback);
    Map::iterator Register(const std::string& name, std::unique_ptr<AnimationContainer> container);
    void Release(Map::iterator entry);

    Map animations;
    std::unique_ptr<AnimationContainer> editorAnimation;
    size_t live_ = 0;
    // While a pass runs, released containers wait here and their entries stay (empty).
    unsigned pass_ = 0;
    bool passing_ = false;
    std::vector<std::unique_ptr<AnimationContainer>> released_;
    std::vector<Map::iterator> emptied_;
    std::vector<MotionPathPoint> pathPoints_;
    // The editor animation last replaced: an editor event may still be running in it.
    std::unique_ptr<AnimationContainer> oldEditorAnimation_;
    void ReplaceEditorAnimation();
};

// The one registry; null before it is made.
extern hxAnimationRegistry* g_pHxAnimationRegistry;

// For hxSetAnimationRegistryMaker: makes the registry hxInit installs.
std::unique_ptr<hxAnimationLink> hxMakeAnimationRegistry();
