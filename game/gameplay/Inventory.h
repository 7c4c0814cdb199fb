#pragma once
// The item strip of the bottom panel: the items the player carries, eight at a time in
// slots (items of one counted kind share a slot with a counter), scroll arrows, a name
// label under the mouse, the labels that tell whether the panel shows the inventory, the
// hidden-object list or a mini-game's instruction, the flights of item pictures into the
// strip and back to it, and the panel (HUD) that rises when the mouse comes near.
#include "engine/ui/hxRegisterCallback.h"
#include "game/gameplay/InventoryInterface.h"

#include <cstdint>
#include <string>
#include <vector>

class AnimationContainer;
class TiXmlElement;
class hxWidget;

struct TInventoryItem {
    std::string displayName;         // already localised by the caller
    std::string inventoryWidgetName; // the item's picture widget; also its identity
    bool bCloseInventory = false;    // kept and saved; the inventory does not act on it
    int16_t count = 1;               // in the display list: how many items the entry stands for
};

// An entry of the object list, which only saved games fill.
struct TInventoryObject {
    std::string displayName, widgetName;
};

struct TExemptItem {
    std::string name;
    bool hidden = false;
};

// A running flight of an item picture into the strip or back to its slot.
struct TInventoryFlight {
    std::string name; // the animation's registered name
    AnimationContainer* animation = nullptr;
    hxWidget* widget = nullptr; // the item's inventory widget
    std::string ownImage;       // a fly-in: the item's own picture, back at its end
};

class TInventory : public TInventoryInterface {
public:
    enum : int { kSlots = 8 };

    TInventory();
    ~TInventory() = default;
    TInventory(const TInventory&) = delete;
    TInventory& operator=(const TInventory&) = delete;

    // ---- TInventoryInterface ----
    void Init() override;
    void Refresh() override {}
    void AddItem(const std::string& displayName, const std::string& inventoryWidgetName,
                 const std::string& ignored = std::string(), bool closeInventory = false,
                 int ignoredNumber = 0) override;
    // With more than eight carried, the strip scrolls back to its start.
    void RemoveItem(const std::string& inventoryWidgetName) override;
    bool HasItem(const std::string& inventoryWidgetName) const override;
    bool HasItemLike(const std::string& text) const override;
    void AddObject(const std::string& displayName, const std::string& widgetName) override;
    void RemoveObject(const std::string& widgetName) override;
    bool HasObject(const std::string& widgetName) const override;
    // Once per game update: the panel, its labels, the strip and the HUD rules.
    void Update() override;
    void SetListener(TInventoryListener* listener) override { listener_ = listener; }
    bool MouseDown(int, int, int, int) override { return false; }
    void OnFadeInDone() override {}

    // A new player: no items, and the mouse no longer raises the panel until the next Init.
    void ClearItems();
    const std::vector<TInventoryItem>& Items() const { return items_; }
    // Items whose misuse shows no message (the list stays empty).
    bool IsExemptItem(const std::string& name) const;

    // The carried items as the strip shows them: an item of a counted kind ("_cnt" in its
    // name) joins the first entry of its kind unless it is still flying in.
    std::vector<TInventoryItem> BuildDisplayList() const;
    // Both names hold "_cnt" at the same place with the same text before it.
    static bool IsSameCountedItem(const std::string& a, const std::string& b);
    // The display index of the entry that shows the widget's item; -1 when none does.
    int DisplayIndexOf(const std::string& widgetName) const;
    // The display index shown in the first slot.
    int FirstVisible() const { return firstVisible_; }
    void ScrollLeft();
    void ScrollRight();
    // A hidden-object list or an objective text fills the panel in a scene one can leave.
    bool IsListPanelActive() const;

    // ---- flights ----
    // Flies an item just added from the scene widget it was picked up from into its slot.
    void FlyItemIn(hxWidget* sceneWidget, hxWidget* itemWidget);
    // Flies an item let go where nothing takes it back into its slot.
    void FlyItemBack(hxWidget* itemWidget);
    bool IsWidgetFlying(const hxWidget* widget) const;
    bool IsFlying() const { return !flyIns_.empty() || !flyBacks_.empty(); }
    // Forgets the running flights; clearing every layout calls it (their animations
    // release themselves when they end).
    void ClearFlyAnimations();

    // ---- the panel ----
    // Raises the panel (its sound when asked); a raised panel only notes the time.
    void RaiseHud(bool playSound);
    // Lowers it unless a list or an objective text needs it.
    void LowerHud(bool playSound);
    bool IsHudRaised() const { return hudRaised_; }
    // Raised and no longer rising.
    bool IsHudUp() const;
    // The whole bottom panel back on the screen, or moved below it.
    void ShowPanel();
    void HidePanel();
    bool IsPanelHidden() const { return panelHidden_; }

    // The element "Inventory" under the save document's root.
    void SaveState(TiXmlElement* root);
    void LoadState(TiXmlElement* root);

private:
    // The named callbacks of the panel and the item widgets.
    void OnItemClicked(void* sender);
    void OnItemEnter(void* sender);
    void OnItemLeave(void* sender);
    void OnListClicked(void* sender);
    void OnListEnter(void* sender);
    void OnPointerLeave(void* sender);
    void OnLeftClick(void*) { ScrollLeft(); }
    void OnRightClick(void*) { ScrollRight(); }
    void OnOpenClick(void*) { RaiseHud(true); }
    void OnCloseClick(void*) { LowerHud(true); }
    void OnInventorySelect(void*) { objectiveMode_ = false; }
    void OnObjectiveSelect(void* sender);

    // BuildDisplayList into display, over its old entries.
    void FillDisplayList(std::vector<TInventoryItem>& display) const;
    // Update's steps.
    void HideDuplicateCountedWidgets();
    void UpdateCoulisse();
    void ApplyHoverRule();
    void ApplyLoweringRule();
    void ShowInventoryView(const std::vector<TInventoryItem>& display, bool hudUp);
    // Each widget stands as a lay-out at that top leaves it (one in the hand or in flight
    // keeps its place and size), shown or, on a hidden panel, hidden.
    bool StripStands(const std::vector<hxWidget*>& widgets, int top, const hxWidget* held, bool shown) const;
    // Every carried item's widget is hidden, as a hidden panel leaves them.
    bool CarriedWidgetsHidden() const;
    // What writing the standing widgets' zOrders again would do, done without the writes
    // where they would put everything back as it was; false (nothing done) when they
    // would stack the widgets otherwise.
    bool RestackStanding(const std::vector<hxWidget*>& widgets, const hxWidget* held);
    // The counters of the eight slots: a count above one shows.
    void ShowCounts(const int (&counts)[kSlots]);
    void ShowListView();
    void HideCarriedWidgets();
    bool ListsEmpty() const;
    const std::string& ActionText() const;

    // Flights.
    int FindCountedSlot(const std::string& widgetName, const std::vector<TInventoryItem>& display) const;
    bool IsFlyingIn(const hxWidget* widget) const;
    // Ends a running flight of the widget and the flights whose animations are gone.
    void EndFlightsOf(const hxWidget* widget);
    void ForgetReleasedFlights();
    // A new run-time animation for a flight under "<name>|flyout".
    AnimationContainer* StartFlight(std::vector<TInventoryFlight>& flights, const std::string& name,
                                    hxWidget* widget, const std::string& ownImage);
    void OnFlyInDone(void* sender);
    void OnFlyBackDone(void* sender);

    std::vector<TInventoryItem> items_;
    std::vector<TInventoryObject> objects_;
    std::vector<TExemptItem> exemptNames_;
    std::vector<TInventoryFlight> flyIns_, flyBacks_;
    int firstVisible_ = 0;
    TInventoryListener* listener_ = nullptr;
    bool hudRaised_ = false;
    bool hudHoverArmed_ = false;
    float lastHudHoverTime_ = 0; // game clock; 0 until first set
    bool panelHidden_ = false;
    bool objectiveMode_ = false;
    // The strip's last lay-out: its widgets by display entry, and its top.
    std::vector<hxWidget*> laidOut_;
    int laidOutTop_ = 0;
    // The update's display list and strip widgets, kept for their storage.
    std::vector<TInventoryItem> display_;
    std::vector<hxWidget*> stripWidgets_;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
