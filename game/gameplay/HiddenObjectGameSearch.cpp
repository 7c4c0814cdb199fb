// The search of a hidden-object scene: the list filled, a clicked piece accepted, its
// flight to the list, its arrival counted, the list's completion, and the lock that
// stops a player clicking about at random.
#include "game/gameplay/HiddenObjectGame.h"

#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxWidget.h"
#include "framework/Utilities.h"
#include "framework/widgets/WidgetManager.h"
#include "game/media/Cursor.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/media/RunTimeAnimation.h"
#include "game/gameplay/FlyOut.h"
#include "game/gameplay/HiddenObjectsListInterface.h"
#include "game/gameplay/HintInterface.h"
#include "game/gameplay/InventoryInterface.h"
#include "platform/Random.h"

#include <algorithm>

namespace {

// Clicks within this many seconds count together; more than kRapidClicks of them lock.
const float kRapidWindow = 2.0f;
// The sixth click inside the window is the first that can lock.
const size_t kRapidClicks = 5;
// The click a piece's callback answers was recorded just before, in the same press.
const float kSamePress = 0.1f;

// Gives null for a missing manager, an empty name or an unknown widget, so callers need a single
// test.
hxWidget* Optional(const std::string& name) {
    return g_pHxManager && !name.empty() ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
}

// Items whose display name begins with an asterisk do not hold up completion. The empty test comes
// first, and an item without a name does count.
bool Counted(const THiddenObject& item) { return item.displayName.empty() || item.displayName[0] != '*'; }

// Changes only A to Z and leaves every other byte alone, which is enough to search for a plain
// English path.
std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Without a menu the answer is 1, the setting at which TrackRapidClicks does not lock.
int Difficulty() { return gGameApp && gGameApp->mMenu ? gGameApp->mMenu->m_Difficulty.m_iDifficulty : 1; }

} // namespace

void THiddenObjectGame::LimitHiddenObjects(int maxCount) {
    // One random item goes per pass. A maxCount of zero or less removes them all, and the empty
    // test then ends the loop.
    while (!hiddenObjects.empty() && int(hiddenObjects.size()) > maxCount) {
        const unsigned n = unsigned(hiddenObjects.size());
        const unsigned r = unsigned(platform::Rand());
        // Scales a random number from 1 to kRandMax onto the indices 0 to n - 1; with n = 4, r = 1
        // gives 0. Zero is handled apart because r - 1 would wrap round to a huge unsigned value.
        const unsigned index = r == 0 ? 0 : (r - 1) * n / unsigned(platform::kRandMax);
        // The reference is good only until the erase below, so the pieces' widgets are dealt with
        // first.
        THiddenObject& dropped = hiddenObjects[std::min(index, n - 1)];
        // Its pieces stay where they are as decoys that no longer react.
        for (const THiddenObjectPiece& piece : dropped.pieces)
            if (hxWidget* widget = Optional(piece.widgetName))
                widget->SetPropertyByName("OnClickCallback", "", 0);
        hiddenObjects.erase(hiddenObjects.begin() + std::min(index, n - 1));
    }
}

void THiddenObjectGame::FillObjectList() {
    RefreshObjectWidgets();
    // The list is emptied before the items are added, so filling it again does not double the
    // entries.
    if (objectsList)
        objectsList->Reset();
    if (hxWidget* text = Optional("gamemenu_centraltext"))
        text->SetPropertyByName("Text", "", 0);
    // One dependency mark stands for the whole item and is taken from its first piece. Items
    // dropped earlier by LimitHiddenObjects are no longer here and so are not listed.
    if (objectsList)
        for (const THiddenObject& item : hiddenObjects)
            objectsList->AddItem(item.displayName, item.sortOrder, item.count(),
                                 !item.pieces.empty() && item.pieces[0].bHasDependency);
    // A newly filled list may be completed again; CheckAllHiddenObjectsFound does nothing while
    // this flag is set.
    bGameEndCalled = false;
}

void THiddenObjectGame::OnHiddenObjectClick(hxWidget* sender) {
    // During a click lock the press is ignored completely, before the scene hears of it.
    if (gGameApp && gGameApp->mCursor.IsClickBlocked())
        return;
    if (!NothingHeld())
        return;
    if (sender)
        CollectHiddenObject(sender->GetName());
}

void THiddenObjectGame::CollectHiddenObject(const std::string& widgetName) {
    // The press hit a registered widget, so it is taken out of the count of random clicks, even if
    // the piece turns out to be inaccessible.
    DiscardRecentClick();
    OnHiddenObjectTried(widgetName);
    for (size_t i = 0; i < hiddenObjects.size(); ++i)
        for (size_t k = 0; k < hiddenObjects[i].pieces.size(); ++k) {
            THiddenObjectPiece& piece = hiddenObjects[i].pieces[k];
            if (piece.widgetName != widgetName)
                continue;
            // A missing widget ends the search without changing the piece.
            hxWidget* widget = Optional(widgetName);
            if (!widget)
                return;
            if (!piece.bAccesible) {
                OnInaccessibleObjectClick(widget);
                return;
            }
            const int layer = hxManager::ClampLayer(widget->GetIntByName("Layer"));
            const float offset = g_pHxManager->LayerOffsetX(layer);
            // The centre of the widget on the screen, with its layer's scroll offset added. Left
            // 100, width 75 and offset 10 give 100 + 37 + 10 = 147, as the width is halved in
            // whole numbers.
            const int x = int(widget->GetFloatByName("Left") + float(widget->GetIntByName("Width") / 2) + offset);
            const int y = int(widget->GetFloatByName("Top") + float(widget->GetIntByName("Height") / 2));
            if (THintInterface* h = Hint())
                h->FoundEffectAt(x, y, 0);
            if (gGameApp) {
                gGameApp->mSoundBank.Stop(4);
                gGameApp->mSoundBank.Play(4, false);
            }
            // Cleared when the flight begins, so the same piece cannot be collected twice on its
            // way. bFound follows only on arrival, in OnHiddenObjectCollected.
            piece.bAccesible = false;
            // A piece may have a companion widget named after it with "_sh" added; it is hidden as
            // the piece lifts off.
            if (hxWidget* shade = Optional(widgetName + "_sh"))
                shade->SetIntByName("Visible", 0, 0);
            FlyOutHiddenObject(int(i), int(k));
            return;
        }
}

void THiddenObjectGame::FlyOutHiddenObject(int item, int index) {
    // The indices are tested for being negative before the casts to size_t, which would turn -1
    // into a huge number.
    if (item < 0 || size_t(item) >= hiddenObjects.size() || index < 0 ||
        size_t(index) >= hiddenObjects[size_t(item)].pieces.size())
        return;
    THiddenObject& object = hiddenObjects[size_t(item)];
    THiddenObjectPiece& piece = object.pieces[size_t(index)];
    hxWidget* widget = Optional(piece.widgetName);
    if (!widget || !gGameApp)
        return;
    FlyOutStyle style;
    style.toInventory = !piece.InventoryWidget.empty();
    // The text list is asked first, and a result of 0, 0 is read as not listed there, so the
    // picture list is asked next.
    gGameApp->mObjectList.GetItemCenter(object.displayName, style.targetX, style.targetY);
    if (style.targetX == 0 && style.targetY == 0)
        gGameApp->mPictureList.GetItemCenter(object.displayName, style.targetX, style.targetY);
    flyOut_x = inventory_flyOut_x = style.targetX;
    flyOut_y = inventory_flyOut_y = style.targetY;

    // From here on it flies in layer 0, at the same place on the screen.
    const int layer = hxManager::ClampLayer(widget->GetIntByName("Layer"));
    // From now on the piece takes no clicks, so its flight cannot be started again by hand.
    widget->SetPropertyByName("OnClickCallback", "", 0);
    widget->SetPropertyByName("zOrder", style.toInventory ? "140" : "64", 0);
    // The offset is worked into Left before Layer becomes 0. With Left 100 and an offset of 10 the
    // widget gets 110 and does not jump.
    widget->SetPropertyByName(
        "Left", FloatToString(widget->GetFloatByName("Left") + g_pHxManager->LayerOffsetX(layer)).c_str(), 0);
    widget->SetPropertyByName("Layer", "0", 0);
    widget->SetPropertyByName("OffsetX", "0", 0);

    // A flight of the piece still running (a resumed save) gives way to the new one.
    ReleaseFlight(piece.Animation, piece.PAnimation, piece.trail);
    const FlyOut flight = StartFlyOut(*widget, style, hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutEnd),
                                      hxMakeFunctor(this, &THiddenObjectGame::OnFlyOutTrailEnd));
    // The record keeps the containers because the end callbacks recognise a flight only by
    // comparing these pointers.
    piece.Animation.Set(flight.animation);
    piece.PAnimation.Set(flight.trailAnimation);
    piece.trail = flight.trail;
}

void THiddenObjectGame::OnFlyOutEnd(void* sender) {
    // Pieces, tasks and hints share this callback, so the container that ended is searched for in
    // all three registries.
    AnimationContainer* ended = SenderAnimation(sender);
    if (!ended)
        return;
    for (THiddenObject& item : hiddenObjects)
        for (size_t k = 0; k < item.pieces.size(); ++k)
            if (item.pieces[k].Animation.Get() == ended) {
                // Forgotten before anything else can look at it.
                item.pieces[k].Animation.Set(nullptr);
                ReleaseAnimation(ended);
                // Copied, because the collecting step looks the item up again by name and runs
                // hooks; the return after it leaves the loops without touching the registry again.
                const std::string displayName = item.displayName;
                OnHiddenObjectCollected(displayName, int(k));
                return;
            }
    // A container belongs to one flight only: the first match is the one.
    for (TTaskObject& task : taskObjects)
        if (task.animation.Get() == ended) {
            task.animation.Set(nullptr);
            ReleaseAnimation(ended);
            // The object disappears once its flight is over, and the refresh at the end carries
            // this to the widgets.
            task.bVisible = false;
            SetTaskObjectFound(task.widgetName);
            const std::string taskItem = task.taskItemName;
            taskObjectsFoundList.push_back(taskItem);
            OnTaskObjectFound(taskItem);
            RefreshObjectWidgets();
            return;
        }
    for (THintObject& hintObject : hintObjects)
        if (hintObject.animation.Get() == ended) {
            hintObject.animation.Set(nullptr);
            ReleaseAnimation(ended);
            hintObject.bVisible = false;
            // Marked as found only on arrival, like the pieces and tasks above.
            SetHintObjectFound(hintObject.widgetName);
            RefreshObjectWidgets();
            return;
        }
}

void THiddenObjectGame::OnFlyOutTrailEnd(void* sender) {
    AnimationContainer* ended = SenderAnimation(sender);
    // The manager is needed to delete the particle trail, so without it the records are left as
    // they are.
    if (!ended || !g_pHxManager)
        return;
    // The record forgets the container before it is released. The trail number is set to 0 after
    // deletion, so the record no longer refers to a trail that is gone.
    auto finish = [&](TRunningAnimation& animation, int& trail) {
        animation.Set(nullptr);
        ReleaseAnimation(ended);
        g_pHxManager->DeleteParticleTrail(trail);
        trail = 0;
    };
    for (THiddenObject& item : hiddenObjects)
        for (THiddenObjectPiece& piece : item.pieces)
            if (piece.PAnimation.Get() == ended) {
                finish(piece.PAnimation, piece.trail);
                return;
            }
    for (TTaskObject& task : taskObjects)
        if (task.pAnimation.Get() == ended) {
            finish(task.pAnimation, task.trail);
            RefreshObjectWidgets();
            return;
        }
    for (THintObject& hintObject : hintObjects)
        if (hintObject.pAnimation.Get() == ended) {
            finish(hintObject.pAnimation, hintObject.trail);
            RefreshObjectWidgets();
            return;
        }
}

void THiddenObjectGame::OnHiddenObjectCollected(const std::string& displayName, int index) {
    const int item = FindHiddenObjectIndex(displayName);
    // The item is looked up by name, so one that has left the registry, or an index beyond its
    // pieces, is ignored.
    if (item < 0 || index < 0 || size_t(index) >= hiddenObjects[size_t(item)].pieces.size())
        return;
    THiddenObjectPiece& piece = hiddenObjects[size_t(item)].pieces[size_t(index)];
    // Set before the refresh and the count below, which then include this piece: the second of
    // three arrivals reports 2.
    piece.bFound = true;
    // Copied so that the steps below do not depend on the record after the refresh and the hooks
    // have run.
    const std::string widgetName = piece.widgetName, inventoryWidget = piece.InventoryWidget;
    RefreshObjectWidgets();
    if (objectsList)
        objectsList->SetFoundCount(displayName, CountFoundSubObjects(displayName));
    OnHiddenObjectFound(widgetName);
    // Only pieces registered with an inventory widget are carried on into the inventory. The item
    // is entered there under its display name.
    if (!inventoryWidget.empty()) {
        if (TInventoryInterface* carried = Inventory())
            carried->AddItem(displayName, inventoryWidget, std::string(), true, 1);
        OnHiddenObjectToInventory(Optional(widgetName), inventoryWidget);
    }
    // Last, so that the list, the hooks and the inventory have dealt with this piece before the
    // scene can be declared complete.
    CheckAllHiddenObjectsFound();
}

void THiddenObjectGame::CheckAllHiddenObjectsFound() {
    // An empty registry does not count as a finished search, so a scene without items cannot
    // complete here.
    if (bGameEndCalled || hiddenObjects.empty())
        return;
    // One unfound piece of a counted item is enough to stop. With both pieces of "Key" found and
    // "*Coin" still missing, the search is complete.
    for (const THiddenObject& item : hiddenObjects)
        if (Counted(item))
            for (const THiddenObjectPiece& piece : item.pieces)
                if (!piece.bFound)
                    return;
    if (gGameApp)
        gGameApp->mSoundBank.PlayRandomSuccess();
    OnHiddenObjectsFound();
}

bool THiddenObjectGame::TrackRapidClicks(int x, int y) {
    // Clicks are tracked only while one of the two lists has something left to search for.
    if (!gGameApp || (gGameApp->mObjectList.IsEmpty() && gGameApp->mPictureList.IsEmpty()))
        return false;
    TGameCursor& pointer = gGameApp->mCursor;
    // A cursor of another kind, or one with a widget attached, means the player is doing something
    // other than searching.
    if (pointer.GetKind() != 1 || pointer.GetAttachedWidget())
        return false;
    if (Zestra::WidgetManager* manager = gGameApp->GetWidgetManager())
        if (Zestra::Widget* under = manager->HitTest(x, y, nullptr, nullptr)) {
            const std::string name = under->GetWidgetName();
            // Clicks on the game menu's widgets do not count. This comparison is case-sensitive,
            // while the layout name below is lowered first.
            if (name.find("GAMEMENU_") != std::string::npos)
                return false;
            if (g_pHxManager && Lowered(g_pHxManager->FindLayoutOfWidget(name)).find("screen\\trailer") !=
                                    std::string::npos)
                return false;
        }
    const float now = hxGetTime();
    // Recorded before the lock is tested, so clicks made during a lock are remembered as well.
    rapidClicks.push_back(now);
    // True is returned only for a click made while the lock is already running.
    if (pointer.IsClickBlocked())
        return true;
    // A click exactly two seconds old still counts: at time 10.0 those recorded before 8.0 are
    // dropped.
    rapidClicks.remove_if([now](float time) { return now > time + kRapidWindow; });
    // Difficulty 1 does not lock however fast the clicks come. The click that starts the lock
    // still returns false.
    if (rapidClicks.size() > kRapidClicks && Difficulty() != 1)
        pointer.StartClickLock();
    return false;
}

void THiddenObjectGame::DiscardRecentClick() {
    // Only the newest entry can go, and only if it is fresh. A press recorded at 5.00 is removed
    // when its callback runs at 5.05, but would stay at 5.20.
    if (!rapidClicks.empty() && hxGetTime() < rapidClicks.back() + kSamePress)
        rapidClicks.pop_back();
}
