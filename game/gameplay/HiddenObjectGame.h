#pragma once
// The base of every scene and of the two end screens. It keeps the scene's interactive
// widgets in registries (hidden objects to find, click targets, pickable and usable items,
// stencils, widgets kept hidden, task and hint objects) and applies them to the engine
// widgets by name: callbacks, visibility, shade widgets ("<name>_sh"). The widgets reach
// the scene through 18 named callbacks of its own, made unique by the instance number
// that every object takes from a process-wide counter.
#include "engine/ui/hxRegisterCallback.h"
#include "game/gameplay/HintMakerInterface.h"
#include "game/gameplay/InventoryListener.h"
#include "game/gameplay/SceneObjects.h"

#include <array>
#include <climits>
#include <list>
#include <string>
#include <vector>

namespace Zestra {
class Graphics;
}
class THiddenObjectsListInterface;
class TInventoryInterface;
class TCursorInterface;
class THintInterface;
class TiXmlElement;
class hxWidget;

// Gives the second tester profile the item under its name in the chosen language (the
// developer setting on); nothing for anyone else. englishName: "Chest Key".
void GrantTesterItem(const std::string& englishName, const std::string& inventoryWidgetName);

class THiddenObjectGame : public THintMakerInterface, public TInventoryListener {
public:
    // The numbered callbacks, in the order of their names.
    enum Callback : int {
        kHiddenObjectClick,
        kTargetClick,
        kTargetEnter,
        kTargetLeave,
        kPickableClick,
        kPickableEnter,
        kPickableLeave,
        kTaskClick,
        kTaskEnter,
        kTaskLeave,
        kHintClick,
        kHintEnter,
        kHintLeave,
        kUsableClick,
        kUsableEnter,
        kUsableLeave,
        kHiddenObjectEnter,
        kHiddenObjectLeave,
        kCallbackCount
    };

    THiddenObjectGame();
    virtual ~THiddenObjectGame();
    THiddenObjectGame(const THiddenObjectGame&) = delete;
    THiddenObjectGame& operator=(const THiddenObjectGame&) = delete;

    // ---- what the hint button asks ----
    bool MakeHint() override { return false; }
    // A carried item clicked in the strip: combined with the held one, or taken into the
    // hand.
    void OnInventoryItemClick(hxWidget* item) override;

    // ---- the events of the registered widgets and what scenes override ----
    // A piece clicked: collected unless clicks are locked or an item is held.
    virtual void OnHiddenObjectClick(hxWidget* sender);
    // The hand over a piece that asks for it, else the arrow.
    virtual void OnHiddenObjectMouseEnter(hxWidget* sender);
    virtual void OnHiddenObjectMouseLeave(hxWidget* sender);
    // Restores the scene's section of the save document: with stateOnly only the scene's
    // own members (how a loaded game prepares every scene), else everything.
    virtual void LoadState(bool /*stateOnly*/) {}
    // Writes the progress another scene gave it into its element of the saved game while
    // it is not the current scene (only the current scene is saved). A scene that keeps
    // nothing that way does nothing.
    virtual void StoreProgress() {}
    // A target's hover, and its cursor kind while nothing is held; the arrow on leaving.
    virtual void OnTargetObjectMouseEnter(hxWidget* sender);
    virtual void OnTargetObjectMouseLeave(hxWidget* sender);
    // The hand over a registered pickable while nothing is held.
    virtual void OnPickableObjectMouseEnter(hxWidget* sender);
    virtual void OnPickableObjectMouseLeave(hxWidget* sender);
    virtual void OnTargetHoverStart(const std::string& /*target*/) {}
    virtual void OnTargetHoverEnd(const std::string& /*target*/) {}
    virtual void OnInaccessibleObjectClick(hxWidget* /*widget*/) {}
    // The scene's click script.
    virtual void OnTargetObjectClick(const std::string& /*target*/) {}
    // Its item into the inventory, flying there from the scene; the pickable is taken.
    virtual void OnPickableTaken(hxWidget* widget, TPickableObject& pickable);
    // A pickable has just been registered (also as a saved game is read).
    virtual void OnPickableAdded(const TPickableObject& /*pickable*/) {}
    virtual void StartTaskObjectFlyOut(hxWidget* widget, TTaskObject& task);
    // The flight, and the object joins the found list.
    virtual void StartHintObjectFlyOut(hxWidget* widget, THintObject& hint);
    // Onto the cursor, unless it carries something.
    virtual void PickUpUsableObject(hxWidget* widget);
    // The usable was used on its target: both go, the cursor lets it go without calling
    // the click a failed use.
    virtual void OnSceneItemUsed(TUsableObject& usable);
    // The first usable of that target and held item is used.
    virtual void UseHeldItemOn(const std::string& target, const std::string& heldItem);
    virtual void OnTaskObjectFound(const std::string& /*taskItem*/) {}
    // Every counted piece is found.
    virtual void OnHiddenObjectsFound() {}
    virtual void OnHiddenObjectTried(const std::string& /*widget*/) {}
    // Whether the clicked inventory item combines with the held one; the game-wide rule
    // unless a scene has its own.
    virtual bool CanCombineItems(const std::string& clicked, const std::string& held);
    virtual void OnHiddenObjectFound(const std::string& /*widget*/) {}
    virtual void OnHiddenObjectToInventory(hxWidget* /*widget*/, const std::string& /*inventoryWidget*/) {}
    // Not entirely left of the screen.
    virtual bool IsHintTargetOnScreen(hxWidget* widget);
    virtual bool IsPickableHintAllowed(const std::string& /*widget*/) { return true; }
    virtual bool IsHintAllowed(const std::string& /*name*/) { return true; }
    virtual int GetTargetClickSound(hxWidget* widget) { return widget ? 6 : 0; }
    // A search that never comes back through the asking scene.
    virtual bool HasOpenTaskFrom(int askingScene);
    // The hint graph: whether this scene, or one reached from it that visited does not
    // hold yet, has work left. The scene appends its id to visited.
    virtual bool HasOpenTask(std::vector<int>& /*visited*/) { return false; }
    // Marks every piece of that widget as waiting for something else, and recolours the
    // list.
    virtual void SetHiddenObjectDependency(const std::string& widgetName, bool dependency);
    // Red outlines of the scene's clickable widgets, for the tester overlay.
    virtual void DrawDebugOverlay(Zestra::Graphics& graphics);

    // The fixed handlers of the click callbacks; none acts while clicks are locked.
    // A target's click: its sound, the held item's use, then the scene's click script.
    void HandleTargetObjectClick(hxWidget* sender);
    void HandlePickableObjectClick(hxWidget* sender);
    void HandleTaskObjectClick(hxWidget* sender);
    void HandleHintObjectClick(hxWidget* sender);
    void HandleUsableObjectClick(hxWidget* sender);
    // The hand over a registered task object or usable while nothing is held.
    void OnTaskObjectMouseEnter(hxWidget* sender);
    void OnUsableObjectMouseEnter(hxWidget* sender);

    // ---- hidden objects ----
    // A piece of the item of that name (made when new; an existing item keeps its sort
    // order). Its widget is bound by the next refresh. At most 30 pieces an item.
    void AddHiddenObject(const std::string& displayName, const std::string& widgetName, int sortOrder,
                         const std::string& inventoryWidgetName, bool accessible, bool visible, bool found,
                         bool hasDependency);
    // -1 when no item has that name.
    int FindHiddenObjectIndex(const std::string& displayName) const;
    void SetHiddenObjectAccessible(const std::string& widgetName);
    void SetHiddenObjectInaccessible(const std::string& widgetName);
    void ShowHiddenObject(const std::string& widgetName);
    // Every piece joins the hide list.
    void HideAllHiddenObjects();
    // Empty when no item has a piece of that widget.
    std::string FindDisplayNameOfWidget(const std::string& widgetName) const;
    // 0 when there is no such item.
    int CountFoundSubObjects(const std::string& displayName) const;
    bool IsFlyOutRunning() const;

    // ---- the search ----
    // Keeps at most maxCount items, dropping random ones; their pieces stay as decoys that
    // no longer react.
    void LimitHiddenObjects(int maxCount);
    // Every item into the objects list; the search may complete again.
    void FillObjectList();
    // Accepts a clicked piece: the found effect, its sound, its flight to the list.
    void CollectHiddenObject(const std::string& widgetName);
    // The piece's flight toward its list entry with its particle trail.
    void FlyOutHiddenObject(int item, int piece);
    // A piece has arrived: it is found, counted, perhaps carried, and the search may be
    // complete.
    void OnHiddenObjectCollected(const std::string& displayName, int piece);
    // Every counted piece found: the success sound and OnHiddenObjectsFound, once.
    void CheckAllHiddenObjectsFound();
    // The click lock of hidden-object scenes, from their mouse-down: records clicks that
    // may find nothing and is true while clicks are locked.
    bool TrackRapidClicks(int x, int y);
    // The click just recorded found a piece: it does not count.
    void DiscardRecentClick();

    // ---- targets, pickables, usables, task and hint objects, stencils ----
    // The first registration of a name keeps its kind.
    void AddTargetObject(const std::string& widgetName, int cursorKind);
    void RemoveTargetObject(const std::string& widgetName);
    void AddPickableObject(const std::string& widgetName, const std::string& invWidgetName, const std::string& invName,
                           const std::string& particleName, bool visible, bool hidden);
    void HidePickableObject(const std::string& widgetName);
    void UnhidePickableObject(const std::string& widgetName);
    void EnablePickableHint(const std::string& widgetName);
    void DisablePickableHint(const std::string& widgetName);
    // Its target is always (re)registered with the action cursor.
    void AddUsableObject(const std::string& onWidgetName, const std::string& widgetName, bool visible, int cursorKind,
                         bool hidden);
    // Only a visible usable goes, with its target.
    void RemoveUsableObject(const std::string& widgetName);
    void HideUsableObject(const std::string& widgetName);
    void UnhideUsableObject(const std::string& widgetName);
    void AddTaskObject(const std::string& widgetName, const std::string& taskItemName, bool visible, bool hidden);
    void AddHintObject(const std::string& widgetName, bool visible, bool hidden);
    void AddStencilObject(const std::string& inventoryWidget, const std::string& widget);
    // Takes the first pickable of that widget whose widget exists (again, if taken before).
    void TakePickableObject(const std::string& widgetName);
    void SetTaskObjectFound(const std::string& widgetName);
    void SetHintObjectFound(const std::string& widgetName);
    void FlyOutTaskObject(hxWidget* widget, TTaskObject& task);
    void FlyOutHintObject(hxWidget* widget, THintObject& hint);
    // Every frame: the hint button, and stencils shown while their item is held.
    void Update();
    // Every flight and trail is forgotten: stopping every animation released them.
    void ForgetFlights();

    // ---- the save element "HiddenObjectGame" ----
    // Appends it to the scene's element.
    void SaveSceneState(TiXmlElement* parent);
    // From the scene's element: everything (the registries rebuilt, flights resumed), or
    // with stateOnly only the progress word.
    void LoadSceneState(TiXmlElement* sceneElement, bool stateOnly);

    // ---- leaving, hints ----
    // Leaves the scene: sound 10, the loading layout, the fade-out whose end runs
    // endCallback (owned from here on), and a zoom toward the widget when it exists. While
    // a fade-out runs, only force starts another.
    void GoToState(ThxFunctorBase* endCallback, const std::string& widgetName, bool force);
    bool HintUsableObject();
    bool HintPickableObject();
    bool HintHiddenObject();
    hxWidget* FindUsableHintTarget(int& x1, int& y1, int& x2, int& y2);
    hxWidget* FindPickableHintTarget(int& x, int& y);
    hxWidget* FindHiddenObjectHintTarget(int& x, int& y);
    // Moves (dx, dy), relative to the widget, to the middle of its visible part and onto
    // its nearest opaque pixel.
    void FindOpaqueHintPoint(hxWidget* widget, int& dx, int& dy);

    // ---- the widgets ----
    // Applies every registry to its widgets: callbacks, visibility, shades, sparkles.
    void RefreshObjectWidgets();
    // Piece widgets lose their click callback; targets their callbacks; hidden widgets show.
    void UnbindObjectWidgets(bool targets, bool hides);
    // A scene's set-up: empties the hidden objects (and the registries asked for), stops
    // their flights and resets the list. Pickables, usables, task and hint objects stay.
    void ResetObjects(bool clearTargets, bool clearHides, bool clearStencils, bool unbindWidgets);
    // The cursor kind of whatever lies under the pointer: a target's, the hand over a
    // pickable, else the arrow.
    void UpdateCursorKind();

    int InstanceNumber() const { return instanceNumber; }
    const std::string& CallbackName(Callback which) const { return callbackNames[which]; }

    // The scene's progress word; other scenes read it.
    int m_iCurState = 0;
    // The list's modes at every reset; no scene changes them.
    bool bBigListItems = false;
    bool bListNamesOnly = false;

private:
    int instanceNumber;
    std::array<std::string, kCallbackCount> callbackNames;

public:
    // Where found objects fly: to the list, and to the inventory.
    int flyOut_x = 0, flyOut_y = 0;
    // Engine-clock times of recent clicks, oldest first.
    std::list<float> rapidClicks;
    int inventory_flyOut_x = 0, inventory_flyOut_y = 0;
    // Set once the scene has reported every object found.
    bool bGameEndCalled = false;
    std::vector<THiddenObject> hiddenObjects;
    std::vector<TTargetObject> targetObjects;
    std::vector<TStencilObject> stencilObjects;
    std::vector<std::string> hideObjects;
    // The application's services, set by the scene's entry; not owned.
    THiddenObjectsListInterface* objectsList = nullptr;
    TInventoryInterface* inventory = nullptr;
    TCursorInterface* cursor = nullptr;
    THintInterface* hint = nullptr;
    std::vector<TPickableObject> pickableObjects;
    std::vector<TTaskObject> taskObjects;
    std::vector<std::string> taskObjectsFoundList;
    std::vector<THintObject> hintObjects;
    std::vector<std::string> hintObjectsFoundList;
    std::vector<TUsableObject> usableObjects;

protected:
    // A progress word read from a saved game is held in [low, high]: the scene's stages.
    void HoldProgressIn(int low, int high) {
        progressLow_ = low;
        progressHigh_ = high;
    }
    // The scene's cursor, else the application's.
    TCursorInterface* Cursor() const;
    void SetCursorKind(int kind);
    // True when the cursor carries no item.
    bool NothingHeld() const;
    // The name of the item the cursor carries; empty when none.
    std::string HeldItemName() const;
    // The first piece whose widget has that name, or null.
    THiddenObjectPiece* FindPiece(const std::string& widgetName);
    // The hint button and the inventory: the scene's, else the application's.
    THintInterface* Hint() const;
    TInventoryInterface* Inventory() const;

private:
    // Writes the three callback names of a kind into the widget; empty names clear them.
    void Bind(const std::string& widgetName, Callback click, Callback enter, Callback leave);
    void Clear(const std::string& widgetName);
    // The arrow: the leave handlers' shared body.
    void ArrowCursor(hxWidget*) { SetCursorKind(1); }
    // End callbacks of every fly-out and trail (hidden, task and hint objects).
    void OnFlyOutEnd(void* sender);
    void OnFlyOutTrailEnd(void* sender);
    // A hint point of the widget: its middle moved onto an opaque pixel, on the screen.
    void HintPoint(hxWidget* widget, int& x, int& y);

    // The transition's zoom of the root widget, "HOZOOMANIM" and the instance number.
    TRunningAnimation zoomAnimation_;
    int progressLow_ = INT_MIN, progressHigh_ = INT_MAX;

    hxCallbackNames callbacks; // last: its callbacks reach everything above
};
