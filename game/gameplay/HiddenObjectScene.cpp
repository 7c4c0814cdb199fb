/*
 * Carries a hidden-object scene from its search tables to its reward. RegisterObjects feeds the
 * first search into the base scene's registries; OnHiddenObjectsFound then picks the finished
 * search by m_iCurState, and GiveReward clears the pieces and opens the found window. A TReward
 * takes the item and any outstanding task over to that window's OK, where they are handed out and
 * the return is timed. Even progress values mean a search is running and odd ones that it is done,
 * and the steps here rely on that.
 */
#include "game/gameplay/HiddenObjectScene.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "game/app/GameApp.h"

// The found window's OK: the item into the inventory, the return a second later.
class THiddenObjectScene::TReward final : public ThxFunctorBase {
public:
    TReward(THiddenObjectScene* scene, std::string widget, std::string name, std::string task)
        : scene_(scene), widget_(std::move(widget)), name_(std::move(name)), task_(std::move(task)) {}
    // The return is scheduled even without an application, when neither task nor item can be
    // added.
    void Invoke(void*) override {
        if (gGameApp && !task_.empty())
            gGameApp->AddTask(task_);
        if (gGameApp)
            gGameApp->mInventory.AddItem(Loc.GetInventoryName(name_.c_str()), widget_, std::string(), false, 0);
        scene_->LeaveAfter(1.0f, scene_->locationState);
    }

private:
    // A plain pointer that is not deleted here: the scene has to be alive still when OK is
    // pressed.
    THiddenObjectScene* scene_;
    std::string widget_, name_, task_;
};

THiddenObjectScene::THiddenObjectScene(const std::string& numberPart, int sceneId, std::string layout,
                                       int locationState)
    : TScene(numberPart, sceneId, std::move(layout)), locationState(locationState) {}

THiddenObjectScene::THiddenObjectScene(const TSceneInfo& info, std::string layout, int locationState)
    : TScene(info, std::move(layout)), locationState(locationState) {
    HoldProgressIn(0, 3);
}

bool THiddenObjectScene::MouseDown(int x, int y, int button, int clicks) {
    if (TrackRapidClicks(x, y))
        return true;
    return TScene::MouseDown(x, y, button, clicks);
}

void THiddenObjectScene::GoBack() { GoBackTo(locationState); }

void THiddenObjectScene::TesterSkip() {
    // At 1 and 3 the reward has already been given, so a skip there does nothing and cannot give
    // it twice.
    if (m_iCurState == 0 || m_iCurState == 2)
        OnHiddenObjectsFound();
}

void THiddenObjectScene::GiveReward(const std::string& inventoryWidget, const std::string& displayName,
                                    const std::string& task, bool taskBeforeWindow) {
    HideAllHiddenObjects();
    // Only the hidden objects are dropped. Targets such as Target_Back stay registered and keep
    // their callbacks.
    ResetObjects(false, false, false, true);
    // Must follow ResetObjects, which sets this flag to false.
    bGameEndCalled = true;
    if (!gGameApp)
        return;
    if (taskBeforeWindow && !task.empty())
        gGameApp->AddTask(task);
    // The functor gets an empty task when the task was added above, so it is not added a second
    // time at OK.
    gGameApp->mFoundWindow.Show(new TReward(this, inventoryWidget, displayName, taskBeforeWindow ? "" : task),
                                {inventoryWidget});
}

// ---- the searches ----

void THiddenObjectScene::SetSearches(TSearch first, TSearch second) {
    // The second search defaults to an empty one, so searches_ holds two entries after this call
    // even for a scene with one search. What keeps the empty one from starting is
    // SecondSearchOpens, which returns false unless overridden.
    searches_.clear();
    searches_.push_back(std::move(first));
    searches_.push_back(std::move(second));
}

void THiddenObjectScene::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    RegisterSearch(0);
    FillObjectList();
}

void THiddenObjectScene::AddObject(const TSearchObject& object) {
    AddHiddenObject(Loc.GetHiddenObjectName(SceneName().c_str(), object.name), object.widget, 0, "",
                    object.accessible, object.visible, false, object.dependency && CurrentDifficulty() == 1);
}

// An index outside the described searches is ignored, so a scene that never called SetSearches
// registers nothing here.
void THiddenObjectScene::RegisterSearch(int search) {
    if (search < 0 || search >= int(searches_.size()))
        return;
    const TSearch& s = searches_[size_t(search)];
    for (const TSearchExtra& extra : s.extras) {
        if (extra.usable)
            AddUsableObject(extra.target, extra.usable, true, extra.cursorKind, false);
        else
            AddTargetObject(extra.target, extra.cursorKind);
    }
    for (const TSearchObject& object : s.pool)
        AddObject(object);
    // Runs while the always objects are not yet registered, so the random choice cannot drop them.
    // On an empty registry, a pool of 10 distinct items with keep 6 and 2 always items gives a
    // list of 8.
    if (s.keep > 0)
        LimitHiddenObjects(s.keep);
    for (const TSearchObject& object : s.always)
        AddObject(object);
}

void THiddenObjectScene::AfterLoadState() {
    if (searches_.size() > 1 && m_iCurState == 1 && SecondSearchOpens())
        StartSecondSearch();
}

void THiddenObjectScene::StartSecondSearch() {
    // The first search's objects must go before the second's are registered, because
    // RegisterSearch only adds.
    ResetObjects(false, false, false, true);
    RegisterSearch(1);
    FillObjectList();
    RefreshSceneObjects();
    m_iCurState = 2;
}

void THiddenObjectScene::MakeFindable(const std::string& widget) {
    SetHiddenObjectAccessible(widget);
    ShowHiddenObject(widget);
    SetHiddenObjectDependency(widget, false);
}

void THiddenObjectScene::OnHiddenObjectsFound() {
    if (searches_.empty())
        return;
    const bool first = m_iCurState == 0;
    // Any progress other than 0 takes the last search: at 2 that is searches_[1], and the word
    // becomes 3.
    const TSearch& search = searches_[first ? 0 : searches_.size() - 1];
    // A null task is turned into an empty string, since a std::string must not be built from a
    // null pointer.
    GiveReward(search.rewardWidget, search.rewardName, search.task ? search.task : "", search.taskBeforeWindow);
    m_iCurState = first ? 1 : 3;
    RefreshSceneObjects();
}
