#include "game/gameplay/HiddenObjectScene.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "game/app/GameApp.h"

// The found window's OK: the item into the inventory, the return a second later.
class THiddenObjectScene::TReward final : public ThxFunctorBase {
public:
    TReward(THiddenObjectScene* scene, std::string widget, std::string name, std::string task)
        : scene_(scene), widget_(std::move(widget)), name_(std::move(name)), task_(std::move(task)) {}
    void Invoke(void*) override {
        if (gGameApp && !task_.empty())
            gGameApp->AddTask(task_);
        if (gGameApp)
            gGameApp->mInventory.AddItem(Loc.GetInventoryName(name_.c_str()), widget_, std::string(), false, 0);
        scene_->LeaveAfter(1.0f, scene_->locationState);
    }

private:
    THiddenObjectScene* scene_;
    std::string widget_, name_, task_;
};

THiddenObjectScene::THiddenObjectScene(const std::string& numberPart, int sceneId, std::string layout,
                                       int locationState)
    : TScene(numberPart, sceneId, std::move(layout)), locationState(locationState) {}

bool THiddenObjectScene::MouseDown(int x, int y, int button, int clicks) {
    if (TrackRapidClicks(x, y))
        return true;
    return TScene::MouseDown(x, y, button, clicks);
}

void THiddenObjectScene::GoBack() { GoBackTo(locationState); }

void THiddenObjectScene::TesterSkip() {
    if (m_iCurState == 0 || m_iCurState == 2)
        OnHiddenObjectsFound();
}

void THiddenObjectScene::GiveReward(const std::string& inventoryWidget, const std::string& displayName,
                                    const std::string& task) {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    bGameEndCalled = true;
    if (gGameApp)
        gGameApp->mFoundWindow.Show(new TReward(this, inventoryWidget, displayName, task), {inventoryWidget});
}
