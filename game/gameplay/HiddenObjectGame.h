#pragma once
// The base of every scene and of the two end screens: the scene's progress and what the
// application, the panels and the other scenes ask of it. Each object takes the next
// instance number of the process, which makes its numbered callback names unique.
#include "game/gameplay/HintMakerInterface.h"
#include "game/gameplay/InventoryListener.h"

#include "engine/ui/hxRegisterCallback.h"

#include <string>
#include <vector>

namespace Zestra {
class Graphics;
}

class THiddenObjectGame : public THintMakerInterface, public TInventoryListener {
public:
    THiddenObjectGame();
    virtual ~THiddenObjectGame();
    THiddenObjectGame(const THiddenObjectGame&) = delete;
    THiddenObjectGame& operator=(const THiddenObjectGame&) = delete;

    bool MakeHint() override { return false; }
    void OnInventoryItemClick(hxWidget* /*item*/) override {}

    // Restores the scene's section of the save document: with stateOnly only the scene's
    // own members (how a loaded game prepares every scene), else everything.
    virtual void LoadState(bool /*stateOnly*/) {}
    // Outlines of the scene's clickable widgets, for the tester overlay.
    virtual void DrawDebugOverlay(Zestra::Graphics& /*graphics*/) {}
    // True while a registered object still flies out.
    virtual bool IsFlyOutRunning() { return false; }
    // The hint graph: whether this scene, or one reached from it that visited does not
    // hold yet, has work left. The scene appends its id to visited.
    virtual bool HasOpenTask(std::vector<int>& /*visited*/) { return false; }
    // A search that never comes back through the asking scene.
    virtual bool HasOpenTaskFrom(int askingScene);
    // Whether the two inventory items may be combined; the game-wide rule unless a scene
    // has its own.
    virtual bool CanCombineItems(const std::string& first, const std::string& second);

    // Click targets (least form until the scene base is built: targets alone): a widget
    // that runs the scene's click script and shows its cursor kind under the pointer.
    // A name registered already keeps its first kind.
    void AddTargetObject(const std::string& widgetName, int cursorKind);
    // Binds the registered targets' widgets to this scene's callbacks.
    virtual void RefreshObjectWidgets();
    // The scene's click script; the base does nothing.
    virtual void OnTargetObjectClick(const std::string& /*targetName*/) {}
    virtual void OnTargetObjectMouseEnter(void* sender);
    virtual void OnTargetObjectMouseLeave(void* sender);
    // "OnTargetObjectClickCallback%d": the target's sound, then the click script.
    void HandleTargetObjectClick(void* sender);
    // The rapid-click lock of hidden-object scenes; true consumes the click.
    virtual bool TrackRapidClicks(int /*x*/, int /*y*/) { return false; }

    int InstanceNumber() const { return instanceNumber_; }

    // The scene's progress word; other scenes read it.
    int m_iCurState = 0;

private:
    struct Target {
        int cursorKind;
        std::string widgetName;
    };
    void BindTarget(const std::string& widgetName);
    const Target* FindTarget(const std::string& widgetName) const;

    int instanceNumber_;
    std::vector<Target> targets_;
    std::string targetClick_, targetEnter_, targetLeave_;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
