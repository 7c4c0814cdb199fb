/*
 * Keeps the carried items and the objects still wanted, and brings the bottom panel into line with
 * them at each update. Update first merges counted items into a display list, then settles the
 * labels and the raised or lowered state, and ends in one of two views: the strip of pictures, or
 * the object list with the action text. The callbacks work on the same display list and scroll
 * position, so a click or a hover finds the entry that the strip shows in that slot. Saving writes
 * the raw items and objects; merged counts are worked out again from them.
 */
#include "game/gameplay/Inventory.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/LocTextEncoding.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameHost.h"
#include "game/GameScreen.h"
#include "game/gameplay/HiddenObjectsList.h"
#include "game/gameplay/HiddenObjectsListPic.h"
#include "game/gameplay/InventoryListener.h"
#include "game/media/Cursor.h"
#include "game/panels/InGameMenu.h"
#include "game/panels/PanelWidgets.h"
#include "game/saves/SaveFile.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

// Also the key by which the panel's loaded widgets are looked up later, so loading, drawing and
// restoring a save have to use this same path.
const char* const kLayout = "screen\\inventory\\layout.xml";
// The strip: slot k at Left 172 + 87 k, 45 below the coulisse's top; pictures 70 x 75.
const int kFirstSlotLeft = 172, kSlotStep = 87, kBelowCoulisse = 45;
const int kPlayAreaHeight = 768;

// Indexed by slot up to kSlots in ShowCounts, so a larger kSlots needs more names here.
const char* const kCountLabels[] = {"InvItem_Cnt1", "InvItem_Cnt2", "InvItem_Cnt3", "InvItem_Cnt4",
                                    "InvItem_Cnt5", "InvItem_Cnt6", "InvItem_Cnt7", "InvItem_Cnt8"};

// Written only when it differs: the panel is brought up to date at every update, and an
// unchanged write still parses its text and runs its setter.
void SetInt(hxWidget* widget, const char* property, int value) {
    // A null widget is accepted, which lets callers pass the result of an optional lookup straight
    // in.
    if (widget && widget->GetIntByName(property) != value)
        widget->SetIntByName(property, value, 0);
}

void SetText(hxWidget* widget, const char* property, const char* text) {
    if (!widget)
        return;
    std::string now;
    // The comparison is made on the property's text form, so a value the widget would write out
    // differently from the given text counts as changed and is written again.
    widget->GetPropertyTextByName(property, now);
    if (now != text)
        widget->SetPropertyByName(property, text, 0);
}

void SetVisible(hxWidget* widget, bool visible) { SetInt(widget, "Visible", visible ? 1 : 0); }
void SetVisible(const char* name, bool visible) { SetVisible(OptionalWidget(name), visible); }

// Whether taking the widget out of its parent (as a zOrder write does before putting it
// back) would touch the pointer's, a button's or the keyboard's state.
bool DetachTouchesInput(Zestra::Widget* frame) {
    Zestra::WidgetManager* manager = frame->manager;
    // A widget with no manager or with children counts as touching input, the cautious answer.
    // RestackStanding relies on it: after a false result the manager is known not to be null.
    if (!manager || !frame->Children().empty())
        return true;
    if (manager->hovered == frame || manager->pressed == frame || manager->focus == frame || manager->modal == frame ||
        manager->defaultWidget == frame)
        return true;
    // An open modal remembers which widget held the modal state or the focus before it, so a
    // widget named there counts as in use although nothing points at it now.
    return std::any_of(manager->ModalStack().begin(), manager->ModalStack().end(),
                       [frame](const auto& e) { return e.previousModal == frame || e.previousFocus == frame; });
}

// Whether writing their zOrders one after another (each widget taken out and put back
// after the last sibling of no higher priority) would leave their parent's children in
// the order they stand in: sorted by priority, each priority's run ending with the
// widgets of that priority in the order given.
bool StackedLast(const std::vector<Zestra::Widget*>& frames) {
    if (frames.empty())
        return true;
    // The order can only be judged among siblings: with no parent, or with different parents, the
    // answer is false and the caller does the full layout.
    Zestra::WidgetContainer* parent = frames.front()->parent;
    if (!parent || std::any_of(frames.begin(), frames.end(), [parent](auto* f) { return f->parent != parent; }))
        return false;
    const std::vector<Zestra::Widget*>& children = parent->Children();
    size_t matched = 0;
    // Walks the children from the back, one run of equal priority at a time. With priorities 0, 0,
    // 135, 135 and two frames A, B of 135, the first run covers indexes 2 and 3: B must stand at 3
    // and A at 2, after which the run of 0 is passed over.
    for (size_t end = children.size(); end > 0;) {
        const int priority = children[end - 1]->priority;
        size_t start = end - 1;
        while (start > 0 && children[start - 1]->priority == priority)
            --start;
        // A higher priority before a lower one means the children are not sorted, so a write would
        // move something.
        if (start > 0 && children[start - 1]->priority > priority)
            return false;
        for (size_t j = frames.size(); j-- > 0;)
            if (frames[j]->priority == priority) {
                // Either the run has no places left for this frame or another widget stands where
                // the frame would land.
                if (end == start || children[end - 1] != frames[j])
                    return false;
                --end;
                ++matched;
            }
        end = start;
    }
    // Catches a frame whose priority was met in no run; since the runs fall strictly in priority,
    // a frame is counted once at most.
    return matched == frames.size();
}

// Callbacks receive their arguments as an untyped pointer; a null one gives a null widget.
hxWidget* SenderWidget(void* sender) { return sender ? static_cast<hxCallbackArgs*>(sender)->sender : nullptr; }

// An empty name stands for no sender, no widget or a widget without a name.
std::string SenderName(void* sender) {
    hxWidget* widget = SenderWidget(sender);
    return widget && widget->GetName() ? widget->GetName() : std::string();
}

void SetCursorKind(int kind) {
    if (gGameHost)
        gGameHost->Cursor().SetKind(kind);
}

std::string Attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

} // namespace

// Ties the callback names used by the widgets to their handlers. Some handlers serve two names:
// the lower button shares enter and leave with the list area, so both show the same cursor.
// INVItemClicked, INVItemEnter and INVItemLeave are also written onto the strip's pictures, so the
// names must stay equal in both places.
TInventory::TInventory() {
    callbacks_.Add("INVItemClicked", this, &TInventory::OnItemClicked);
    callbacks_.Add("INVItemEnter", this, &TInventory::OnItemEnter);
    callbacks_.Add("INVItemLeave", this, &TInventory::OnItemLeave);
    callbacks_.Add("INVListClicked", this, &TInventory::OnListClicked);
    callbacks_.Add("INVListEnter", this, &TInventory::OnListEnter);
    callbacks_.Add("INVListLeave", this, &TInventory::OnPointerLeave);
    callbacks_.Add("OnILEFTMenuButtonClick", this, &TInventory::OnLeftClick);
    callbacks_.Add("OnIRIGHTMenuButtonClick", this, &TInventory::OnRightClick);
    callbacks_.Add("OnINVOPENMenuButtonClick", this, &TInventory::OnOpenClick);
    callbacks_.Add("OnINVCLOSEMenuButtonClick", this, &TInventory::OnCloseClick);
    callbacks_.Add("OnINVCLOSEMenuButtonEnter", this, &TInventory::OnListEnter);
    callbacks_.Add("OnINVCLOSEMenuButtonLeave", this, &TInventory::OnPointerLeave);
    callbacks_.Add("OnINVSELMenuButtonClick", this, &TInventory::OnInventorySelect);
    callbacks_.Add("OnOBJSELMenuButtonClick", this, &TInventory::OnObjectiveSelect);
}

// The remembered strip is a list of raw widget pointers, so it is dropped before the layout is
// loaded; otherwise the strip could be taken as already laid out.
void TInventory::Init() {
    laidOut_.clear();
    if (g_pHxManager)
        g_pHxManager->LoadLayout(kLayout, false);
    // The freshly loaded panel starts lowered.
    hudRaised_ = false;
    hudHoverArmed_ = true;
    Refresh();
}

// ---- items and objects ----

void TInventory::AddItem(const std::string& displayName, const std::string& inventoryWidgetName, const std::string&,
                         bool closeInventory, int) {
    // Runs even when the item turns out to be carried already: once picked up, a thing is no
    // longer among the wanted objects, and the panel leaves the objective mode.
    RemoveObject(inventoryWidgetName);
    objectiveMode_ = false;
    // The widget name identifies an item. A second add keeps the first entry with its display name
    // and close flag.
    if (HasItem(inventoryWidgetName))
        return;
    // The stored count stays 1; larger counts arise only in the display list.
    items_.push_back({displayName, inventoryWidgetName, closeInventory, 1});
}

void TInventory::RemoveItem(const std::string& inventoryWidgetName) {
    auto item = std::find_if(items_.begin(), items_.end(), [&](const TInventoryItem& i) {
        return i.inventoryWidgetName == inventoryWidgetName;
    });
    if (item == items_.end())
        return;
    // The picture is silenced and hidden here because, once its entry is gone, the update no
    // longer goes over its widget.
    if (hxWidget* widget = OptionalWidget(inventoryWidgetName)) {
        widget->SetPropertyByName("OnClickCallback", "", 0);
        widget->SetPropertyByName("Visible", "0", 0);
    }
    // Tested before the erase, so removing one of kSlots + 1 items already sends the strip back to
    // its start. It counts the raw items, not the merged entries.
    if (items_.size() > size_t(kSlots))
        firstVisible_ = 0;
    items_.erase(item);
}

bool TInventory::HasItem(const std::string& inventoryWidgetName) const {
    return std::any_of(items_.begin(), items_.end(), [&](const TInventoryItem& item) {
        return item.inventoryWidgetName == inventoryWidgetName;
    });
}

// Matches any part of the widget name, unlike HasItem, which wants the whole name.
bool TInventory::HasItemLike(const std::string& text) const {
    return std::any_of(items_.begin(), items_.end(), [&](const TInventoryItem& item) {
        return item.inventoryWidgetName.find(text) != std::string::npos;
    });
}

// A repeated widget name is ignored, and the first display name stays.
void TInventory::AddObject(const std::string& displayName, const std::string& widgetName) {
    if (!HasObject(widgetName))
        objects_.push_back({displayName, widgetName});
}

void TInventory::RemoveObject(const std::string& widgetName) {
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const TInventoryObject& o) { return o.widgetName == widgetName; }),
                   objects_.end());
}

bool TInventory::HasObject(const std::string& widgetName) const {
    return std::any_of(objects_.begin(), objects_.end(),
                       [&](const TInventoryObject& o) { return o.widgetName == widgetName; });
}

// Only the item entries go: the objects stay and the pictures are not hidden here. The hover rule
// is disarmed as well; Init arms it again.
void TInventory::ClearItems() {
    items_.clear();
    hudHoverArmed_ = false;
}

bool TInventory::IsExemptItem(const std::string& name) const {
    return std::any_of(exemptNames_.begin(), exemptNames_.end(), [&](const TExemptItem& e) { return e.name == name; });
}

// ---- the display list ----

bool TInventory::IsSameCountedItem(const std::string& a, const std::string& b) {
    // Two items are the same when the text before "_cnt" is equal. "key_cnt1" and "key_cnt2" both
    // have it at 3 with "key" before it, so they match; "keys_cnt1" has it at 4 and does not.
    const size_t at = a.find("_cnt");
    return at != std::string::npos && at == b.find("_cnt") && a.compare(0, at, b, 0, at) == 0;
}

// Gives the callbacks a fresh list of their own; Update fills its kept list instead, to save
// allocations.
std::vector<TInventoryItem> TInventory::BuildDisplayList() const {
    std::vector<TInventoryItem> display;
    FillDisplayList(display);
    return display;
}

void TInventory::FillDisplayList(std::vector<TInventoryItem>& display) const {
    // The entries are assigned over the old ones, which keeps their strings' storage.
    size_t n = 0;
    for (const TInventoryItem& item : items_) {
        const bool counted = item.inventoryWidgetName.find("_cnt") != std::string::npos;
        // A counted picture still flying in gets its own entry, so the number does not rise before
        // it lands. Carrying key_cnt1, key_cnt2 and lamp gives key_cnt1 with count 2 and lamp with
        // 1; while key_cnt2 flies in, the list has three entries of 1.
        if (counted && !IsFlyingIn(OptionalWidget(item.inventoryWidgetName))) {
            // Only the first n entries belong to this fill; those behind them are left from the
            // previous one and must not be matched.
            auto first = std::find_if(display.begin(), display.begin() + long(n), [&](const TInventoryItem& entry) {
                return IsSameCountedItem(entry.inventoryWidgetName, item.inventoryWidgetName);
            });
            if (first != display.begin() + long(n)) {
                ++first->count;
                continue;
            }
        }
        if (n < display.size())
            display[n] = item;
        else
            display.push_back(item);
        display[n++].count = 1;
    }
    // Drops the entries left over when the list has become shorter.
    display.resize(n);
}

// A merged group is known by its first item, so the name of a later duplicate gives -1.
int TInventory::DisplayIndexOf(const std::string& widgetName) const {
    const std::vector<TInventoryItem> display = BuildDisplayList();
    for (size_t i = 0; i < display.size(); ++i)
        if (display[i].inventoryWidgetName == widgetName)
            return int(i);
    return -1;
}

void TInventory::HideDuplicateCountedWidgets() {
    for (size_t i = 0; i < items_.size(); ++i) {
        const std::string& name = items_[i].inventoryWidgetName;
        if (name.find("_cnt") == std::string::npos)
            continue;
        // The first item of a group keeps its picture, the same one that FillDisplayList keeps as
        // the entry.
        const bool earlier = std::any_of(items_.begin(), items_.begin() + long(i), [&](const TInventoryItem& item) {
            return IsSameCountedItem(item.inventoryWidgetName, name);
        });
        hxWidget* widget = earlier ? OptionalWidget(name) : nullptr;
        // A duplicate on its way stays visible until it lands; a later update then hides it.
        if (widget && !IsFlyingIn(widget))
            SetVisible(widget, false);
    }
}

// Both scroll steps are refused while a picture flies, so the slots do not shift under it.
void TInventory::ScrollLeft() {
    if (!IsFlying() && firstVisible_ > 0)
        --firstVisible_;
}

void TInventory::ScrollRight() {
    // Stops when the last entry has reached the last slot: with kSlots + 2 entries, firstVisible_
    // goes no further than 2. Merged entries count here, not raw items.
    if (!IsFlying() && int(BuildDisplayList().size()) - firstVisible_ > kSlots)
        ++firstVisible_;
}

// ---- the panel ----

bool TInventory::ListsEmpty() const {
    // Without a game host the lists count as empty.
    return !gGameHost || (gGameHost->ObjectList().IsEmpty() && gGameHost->PictureList().IsEmpty());
}

const std::string& TInventory::ActionText() const {
    // The result is a reference, so the empty text has to outlive the call.
    static const std::string none;
    return gGameHost ? gGameHost->InGameMenu().m_strFinalAction : none;
}

// Active means that a click on the list area leaves the scene: the screen can go back, and there
// is a list or an action text to show. A true result also guarantees a host and a current screen,
// which OnListClicked uses unchecked.
bool TInventory::IsListPanelActive() const {
    TGameScreen* screen = gGameHost ? gGameHost->GetCurrentScreen() : nullptr;
    return screen && screen->CanGoBack() && (!ListsEmpty() || !ActionText().empty());
}

void TInventory::UpdateCoulisse() {
    hxWidget* coulisse = OptionalWidget("GAMEMENU_coulisse");
    hxWidget* coulisse2 = OptionalWidget("GAMEMENU_coulisse2");
    // The two backings are alternatives, one shown and the other hidden. If either is missing,
    // neither is touched.
    if (!coulisse || !coulisse2)
        return;
    const bool plain = ListsEmpty() && ActionText().empty();
    SetVisible(coulisse, plain);
    SetVisible(coulisse2, !plain);
}

void TInventory::HideCarriedWidgets() {
    for (const TInventoryItem& item : items_)
        SetVisible(OptionalWidget(item.inventoryWidgetName), false);
}

// A label shows only for a count above 1, so empty slots (0) and single items (1) have none. The
// text of a hidden label is left as it was.
void TInventory::ShowCounts(const int (&counts)[kSlots]) {
    for (int slot = 0; slot < kSlots; ++slot)
        if (hxWidget* count = OptionalWidget(kCountLabels[slot])) {
            if (counts[slot] > 1)
                SetText(count, "Text", std::to_string(counts[slot]).c_str());
            SetVisible(count, counts[slot] > 1);
        }
}

void TInventory::Update() {
    if (!g_pHxManager || g_pHxManager->EditorMode() || !gGameHost)
        return;
    // Flights are tidied before the display list is built, because merging counted items asks
    // which pictures are still flying in.
    ForgetReleasedFlights();
    FillDisplayList(display_);
    const std::vector<TInventoryItem>& display = display_;
    HideDuplicateCountedWidgets();

    hxWidget* action = OptionalWidget("GameMenuAction");
    static const char* const kPanelLabels[] = {"GAMEMENU_action_label", "GAMEMENU_inventory_label",
                                               "GAMEMENU_list_label", "GameMenuAction", "GAMEMENU_ListTarget"};
    if (action && gGameHost->InGameMenu().IsJournalOpen()) {
        // The journal covers the panel: nothing of it shows.
        SetText(action, "Text", "");
        LowerHud(false);
        for (const char* name : kPanelLabels)
            SetVisible(name, false);
        SetVisible("GAMEMENU_coulisse", false);
        SetVisible("GAMEMENU_coulisse2", false);
        // The raise and lower buttons follow the panel down, or the lower button would hang
        // where the raised panel stood.
        SetVisible("GAMEMENU_TARGETINVCLOSE", false);
        SetVisible("GAMEMENU_TARGETINVOPEN", !hudRaised_);
        gGameHost->ObjectList().HideItemWidgets();
        HideCarriedWidgets();
        // Neither view is drawn under the journal, so the scroll position and the remembered strip
        // stay as they were.
        return;
    }
    // Each label's state is worked out first and written once: nothing looks at the panel
    // until the strip or the list is shown.
    if (action) {
        SetVisible(action, true);
        UpdateCoulisse();
    }

    ApplyHoverRule();

    const bool listActive = IsListPanelActive();
    hxWidget* hudPanel = OptionalWidget("cs_hud_panel");
    hxWidget* hudPanelLeft = OptionalWidget("cs_hud_panel_left");
    hxWidget* hudPanelRight = OptionalWidget("cs_hud_panel_right");
    if (hudPanel && hudPanelLeft && hudPanelRight)
        for (hxWidget* widget : {hudPanel, hudPanelLeft, hudPanelRight})
            SetInt(widget, "IgnoreMouseClicks", listActive ? 1 : 0);

    // The objective mode lives only while there is an action text and both object lists are empty;
    // either condition failing ends it in this update.
    const std::string& actionText = ActionText();
    if (actionText.empty())
        objectiveMode_ = false;
    SetVisible("GAMEMENU_objectiv_label_light", objectiveMode_);
    SetVisible("GAMEMENU_objectiv_label", !actionText.empty());
    SetVisible("GAMEMENU_text_inventory_light2", !objectiveMode_);

    const bool listsEmpty = ListsEmpty();
    if (!listsEmpty)
        objectiveMode_ = false;

    // Read once, before the lowering rule and the raises below. The labels, the action text and
    // the inventory view share this answer, so a raise started further down affects them at the
    // next update.
    const bool hudUp = IsHudUp();
    hxWidget* inventoryLabel = OptionalWidget("GAMEMENU_inventory_label");
    hxWidget* listLabel = OptionalWidget("GAMEMENU_list_label");
    // The objective's text shows in a raised panel, with its label alone.
    const bool actionShown = action && !actionText.empty() && hudUp;
    bool labels[3] = {true, true, true}; // inventory, action, list: as the panel's labels stand without their rule
    if (inventoryLabel && listLabel) {
        // One label of the three is chosen. Empty lists and no text give the inventory label;
        // empty lists with a text give the action label. With a filled list, the action label
        // shows if there is a text and the panel is up, otherwise the list label.
        labels[0] = listsEmpty && actionText.empty() && !actionShown;
        labels[1] = (listsEmpty && !actionText.empty()) || actionShown;
        labels[2] = !listsEmpty && !actionShown;
    }
    if (action || (inventoryLabel && listLabel)) {
        SetVisible(inventoryLabel, labels[0]);
        SetVisible("GAMEMENU_action_label", labels[1]);
        SetVisible(listLabel, labels[2]);
    }

    ApplyLoweringRule();

    // Written after the lowering rule, so that a change it makes to hudRaised_ shows on the
    // buttons in the same update.
    SetVisible("GAMEMENU_TARGETINVCLOSE", hudRaised_);
    SetVisible("GAMEMENU_TARGETINVOPEN", !hudRaised_);

    // A flying picture calls for a raised panel, as does a standing action text below; both ask
    // again at each update, and so outlast the lowering rule.
    if (IsFlying())
        RaiseHud(false);
    UpdateCoulisse();

    if (action) {
        SetText(action, "Text", actionShown ? actionText.c_str() : "");
        if (!actionText.empty())
            RaiseHud(false);
    }

    // The strip is shown only when there is nothing to search for and no action text; otherwise
    // the list view takes the panel and hides the carried pictures.
    if (listsEmpty && actionText.empty())
        ShowInventoryView(display, hudUp);
    else
        ShowListView();
}

void TInventory::ShowInventoryView(const std::vector<TInventoryItem>& display, bool hudUp) {
    gGameHost->ObjectList().HideItemWidgets();
    const int entries = int(display.size());
    // When everything fits, a scroll left from a longer list is undone, or the first pictures
    // would stay out of reach.
    if (entries <= kSlots)
        firstVisible_ = 0;
    const bool arrows = hudUp && (entries > kSlots || firstVisible_ > 0);
    SetVisible("GAMEMENU_LArrow", arrows);
    SetVisible("GAMEMENU_RArrow", arrows);
    SetVisible("GAMEMENU_ListTarget", false);
    int counts[kSlots] = {};
    // Done only when there are objects: hiding the counters here and showing them again below
    // costs writes at each update.
    if (!objects_.empty()) {
        // Their zOrder writes find the pointer over the strip without its counters.
        ShowCounts(counts);
        for (const TInventoryObject& object : objects_)
            if (hxWidget* widget = OptionalWidget(object.widgetName))
                widget->SetIntByName("zOrder", 0, 0);
    }

    hxWidget* coulisse = OptionalWidget("GAMEMENU_coulisse");
    // With the coulisse's top at 680 the pictures stand at 725; without a coulisse they stand at
    // 45.
    const int top = (coulisse ? coulisse->GetIntByName("Top") : 0) + kBelowCoulisse;
    hxWidget* held = gGameHost->Cursor().GetAttachedWidget();
    // Items are looked up as the strip's layout should have them once it is loaded.
    const bool layoutLoaded = g_pHxManager->GetLayoutWidgets(kLayout) != nullptr;
    std::vector<hxWidget*>& widgets = stripWidgets_;
    // Kept index for index with the display list, with null for a picture that was not found, so
    // that i gives the slot in the loops below.
    widgets.assign(size_t(entries), nullptr);
    for (int i = 0; i < entries; ++i) {
        const TInventoryItem& entry = display[size_t(i)];
        widgets[size_t(i)] = layoutLoaded ? g_pHxManager->FindWidget(entry.inventoryWidgetName)
                                           : OptionalWidget(entry.inventoryWidgetName);
        // Negative for entries scrolled off to the left, kSlots or more for those beyond the right
        // end; neither has a counter.
        const int slot = i - firstVisible_;
        if (widgets[size_t(i)] && slot >= 0 && slot < kSlots)
            counts[slot] = entry.count;
    }
    ShowCounts(counts);
    // Laid out again only when the strip changed: with everything in it, nothing in
    // flight or in the hand, the same widgets in the same slots still showing them so.
    // A hidden panel's strip is laid out as a shown one and then hidden with every carried
    // picture: standing so, it is left alone too.
    const bool still = !held && !IsFlying() && entries <= kSlots;
    if (still && widgets == laidOut_ && top == laidOutTop_ && StripStands(widgets, top, held, !panelHidden_) &&
        (!panelHidden_ || CarriedWidgetsHidden()))
        return;
    // Forgotten until a layout is finished with the strip at rest, so a strip laid out during a
    // flight is not later taken as standing.
    laidOut_.clear();
    // With a picture in the hand or in flight, or more items than slots, each update lays
    // the strip out again, which stacks the pictures anew: where that changes nothing but
    // the pointer's hold on them, only that is done.
    if (!still && !panelHidden_ && StripStands(widgets, top, held, true) && RestackStanding(widgets, held))
        return;
    for (int i = 0; i < entries; ++i) {
        hxWidget* widget = widgets[size_t(i)];
        if (!widget)
            continue;
        widget->SetPropertyByName("OnClickCallback", "INVItemClicked", 0);
        widget->SetPropertyByName("OnMouseEnterCallback", "INVItemEnter", 0);
        widget->SetPropertyByName("OnMouseLeaveCallback", "INVItemLeave", 0);
        widget->SetPropertyByName("Layer", "12", 0);
        // With firstVisible_ at 2, entry 5 has slot 3 and its left edge at 3 * 87 + 172 = 433.
        // Entries outside the strip are not hidden: they follow the same formula beyond its ends,
        // with zOrder 0.
        const int slot = i - firstVisible_;
        const bool inStrip = slot >= 0 && slot < kSlots;
        widget->SetPropertyByName("Visible", "1", 0);
        widget->SetPropertyByName("Scale", "0.85", 0);
        // A picture on its way or in the hand keeps its place, whatever else flies.
        if (IsWidgetFlying(widget) || widget == held)
            continue;
        widget->SetIntByName("Width", 70, 0);
        widget->SetIntByName("Height", 75, 0);
        widget->SetIntByName("Top", top, 0);
        widget->SetIntByName("Left", slot * kSlotStep + kFirstSlotLeft, 0);
        // The write also puts the picture behind its siblings of equal priority in the stacking
        // list, so going through the entries in order stacks the strip in display order.
        // StackedLast checks for just that order.
        widget->SetPropertyByName("zOrder", inStrip ? "135" : "0", 0);
    }
    // Comes after the loop, which has set the pictures visible.
    if (panelHidden_)
        HideCarriedWidgets();
    if (still) {
        laidOut_ = widgets;
        laidOutTop_ = top;
    }
}

// Pictures without a widget are passed over and do not count as showing. Merged duplicates are
// checked too, as all items are gone through.
bool TInventory::CarriedWidgetsHidden() const {
    for (const TInventoryItem& item : items_)
        if (hxWidget* widget = OptionalWidget(item.inventoryWidgetName))
            if (widget->GetIntByName("Visible") != 0)
                return false;
    return true;
}

// The mirror of the layout loop in ShowInventoryView: it compares the values that loop writes,
// zOrder included. A property or value changed there has to be changed here too, or the strip is
// laid out again at each update or a needed layout is skipped.
bool TInventory::StripStands(const std::vector<hxWidget*>& widgets, int top, const hxWidget* held, bool shown) const {
    std::string text;
    auto holds = [&text](hxWidget* widget, const char* property, const char* value) {
        widget->GetPropertyTextByName(property, text);
        return text == value;
    };
    for (size_t i = 0; i < widgets.size(); ++i) {
        hxWidget* w = widgets[i];
        if (!w)
            continue;
        if (!(w->GetIntByName("Visible") == (shown ? 1 : 0) && w->GetIntByName("Layer") == 12 && w->GetFloatByName("Scale") == 0.85f &&
              holds(w, "OnClickCallback", "INVItemClicked") && holds(w, "OnMouseEnterCallback", "INVItemEnter") &&
              holds(w, "OnMouseLeaveCallback", "INVItemLeave")))
            return false;
        // For a picture in flight or in the hand only the callbacks, layer, scale and visibility
        // are compared, since its place is not the strip's to set.
        if (IsWidgetFlying(w) || w == held)
            continue;
        const int slot = int(i) - firstVisible_;
        // Top and Left are compared as floats, so a picture a fraction of a pixel out of place is
        // laid out again.
        if (!(w->GetIntByName("Width") == 70 && w->GetIntByName("Height") == 75 && w->GetFloatByName("Top") == float(top) &&
              w->GetFloatByName("Left") == float(slot * kSlotStep + kFirstSlotLeft) &&
              w->GetIntByName("zOrder") == (slot >= 0 && slot < kSlots ? 135 : 0)))
            return false;
    }
    return true;
}

// Stands in for the full layout when the pictures already have their values. A false result means
// that the stacking order would change, and the caller then goes through the whole loop.
bool TInventory::RestackStanding(const std::vector<hxWidget*>& widgets, const hxWidget* held) {
    std::vector<hxWidget*> stacked;
    std::vector<Zestra::Widget*> frames;
    for (hxWidget* widget : widgets)
        if (widget && !IsWidgetFlying(widget) && widget != held) {
            stacked.push_back(widget);
            frames.push_back(widget->GetFrameworkWidget());
        }
    if (!StackedLast(frames))
        return false;
    // Each zOrder write would take its picture out and put it back where it stands, then
    // look again at what the pointer is over; once a picture the pointer, a button or the
    // keyboard holds is reached, the writes are made from there on.
    bool writing = false, settled = false;
    for (size_t n = 0; n < stacked.size(); ++n) {
        Zestra::WidgetManager* manager = frames[n]->manager;
        writing = writing || DetachTouchesInput(frames[n]);
        if (writing) {
            // Writes back the priority the picture already has: the value stays, and only the
            // taking out and putting back is wanted.
            stacked[n]->SetIntByName("zOrder", frames[n]->priority, 0);
        } else if (!settled) {
            // Another look that finds the same widget changes nothing, nor do the next ones.
            Zestra::Widget* before = manager->hovered;
            manager->RefreshHover();
            settled = manager->hovered == before;
        }
    }
    return true;
}

void TInventory::ShowListView() {
    // Raising comes first, because the list's labels depend on IsHudUp, asked afresh here rather
    // than taken from the earlier answer in Update.
    RaiseHud(false);
    // Raised now: the labels show once it stands.
    if (IsHudUp())
        gGameHost->ObjectList().ShowItemWidgets();
    else
        gGameHost->ObjectList().HideItemWidgets();
    SetVisible("GAMEMENU_itemname", false);
    const int noCounts[kSlots] = {};
    ShowCounts(noCounts);
    SetVisible("GAMEMENU_ListTarget", true);
    SetVisible("GAMEMENU_LArrow", false);
    SetVisible("GAMEMENU_RArrow", false);
    HideCarriedWidgets();
}

// ---- callbacks ----

void TInventory::OnItemClicked(void* sender) {
    hxWidget* widget = SenderWidget(sender);
    if (!widget)
        return;
    // Looked up in the merged list, so the slot agrees with what is drawn; a picture that is not
    // an entry of its own is ignored.
    const int i = DisplayIndexOf(SenderName(sender));
    if (i < 0)
        return;
    const int slot = i - firstVisible_;
    // The listener hears only of pictures within the visible slots, and having no listener is
    // allowed.
    if (slot >= 0 && slot < kSlots && listener_)
        listener_->OnInventoryItemClick(widget);
}

void TInventory::OnItemEnter(void* sender) {
    hxWidget* widget = SenderWidget(sender);
    if (!widget || IsWidgetFlying(widget))
        return;
    hxWidget* label = OptionalWidget("GAMEMENU_itemname");
    const std::string name = SenderName(sender);
    std::string text;
    int rel = 0;
    // The name comes from the objects in the objective mode and from the display list otherwise.
    // Only the latter takes the scroll into account: entry 9 with firstVisible_ at 2 has position
    // 7.
    if (objectiveMode_) {
        auto found = std::find_if(objects_.begin(), objects_.end(),
                                  [&](const TInventoryObject& o) { return o.widgetName == name; });
        rel = int(found - objects_.begin());
        if (found != objects_.end())
            text = found->displayName;
    } else {
        const std::vector<TInventoryItem> display = BuildDisplayList();
        auto found = std::find_if(display.begin(), display.end(),
                                  [&](const TInventoryItem& item) { return item.inventoryWidgetName == name; });
        rel = int(found - display.begin()) - firstVisible_;
        if (found != display.end())
            text = found->displayName;
    }
    // A position outside the slots shows no name and resets the cursor, as leaving the picture
    // does.
    if (rel < 0 || rel >= kSlots) {
        if (label)
            label->SetIntByName("Visible", 0, 0);
        SetCursorKind(1);
        return;
    }
    if (label) {
        Zestra::WidgetManager* widgets = gGameHost ? gGameHost->App().GetWidgetManager() : nullptr;
        label->SetIntByName("Left", GetLayoutMouseX() + 50, 0);
        // Kept on the screen: the panel that rises under the pointer at the screen's bottom
        // would otherwise put the name below it.
        const int top = (widgets ? widgets->lastPointerY : 0) + 10;
        // With the pointer at 760 and a label 20 high, the wanted top of 770 is cut to 768 - 20 =
        // 748.
        label->SetIntByName("Top", std::min(top, kPlayAreaHeight - label->GetIntByName("Height")), 0);
        label->SetPropertyByName("Text", text.c_str(), 0);
        label->SetIntByName("Visible", 1, 0);
    }
    SetCursorKind(TGameCursor::kHandKind);
}

void TInventory::OnItemLeave(void*) {
    SetCursorKind(1);
    SetVisible("GAMEMENU_itemname", false);
}

void TInventory::OnListClicked(void*) {
    if (IsListPanelActive())
        gGameHost->GetCurrentScreen()->GoBack();
}

void TInventory::OnListEnter(void*) {
    // The cursor changes only when a click here would go back.
    if (IsListPanelActive())
        SetCursorKind(5);
}

void TInventory::OnPointerLeave(void*) { SetCursorKind(1); }

void TInventory::OnObjectiveSelect(void*) {
    // Without an action text there is no objective to show, so the click does nothing; Update
    // would end the mode again anyway.
    if (!ActionText().empty())
        objectiveMode_ = true;
}

// ---- saved games ----

void TInventory::SaveState(TiXmlElement* root) {
    // Without a section to write into, nothing is saved.
    TiXmlElement* inventory = SaveFile::ReplaceSection(root, "Inventory");
    if (!inventory)
        return;
    inventory->SetAttribute("version", 1);
    for (const TInventoryItem& item : items_) {
        // InsertEndChild stores a copy, so a local element is enough. The merged count is not
        // written, as it follows from the items.
        TiXmlElement element("InvObject");
        element.SetAttribute("displayName", LocToUtf8(item.displayName));
        element.SetAttribute("inventoryWidgetName", item.inventoryWidgetName);
        element.SetAttribute("bCloseInventory", item.bCloseInventory ? 1 : 0);
        inventory->InsertEndChild(element);
    }
    for (const TInventoryObject& object : objects_) {
        TiXmlElement element("ObjObject");
        element.SetAttribute("displayName", LocToUtf8(object.displayName));
        // An object's widget name is stored under the same attribute name as an item's; LoadState
        // reads it by that name.
        element.SetAttribute("inventoryWidgetName", object.widgetName);
        inventory->InsertEndChild(element);
    }
}

void TInventory::LoadState(TiXmlElement* root) {
    // Pictures from the game played before would otherwise stay on the panel, since their entries
    // are about to go. Refresh, at the end, brings the panel up to date with the loaded items.
    if (g_pHxManager)
        if (std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(kLayout))
            SetPropertyOfAll(*widgets, "Visible", "0");
    // Cleared before the section is looked for, so a save without one gives an empty inventory.
    items_.clear();
    objects_.clear();
    TiXmlElement* inventory = root ? root->FirstChildElement("Inventory") : nullptr;
    if (inventory) {
        for (TiXmlElement* e = inventory->FirstChildElement("InvObject"); e; e = e->NextSiblingElement("InvObject")) {
            // The query leaves the value alone when the attribute is missing, so the flag then
            // reads as off.
            int closeInventory = 0;
            e->QueryIntAttribute("bCloseInventory", &closeInventory);
            AddItem(LocFromUtf8(Attribute(e, "displayName")), Attribute(e, "inventoryWidgetName"), "",
                    closeInventory != 0, 0);
        }
        // Objects are read after the items because AddItem removes an object of the same widget
        // name; in the other order, a saved object sharing a name with an item would be lost.
        for (TiXmlElement* e = inventory->FirstChildElement("ObjObject"); e; e = e->NextSiblingElement("ObjObject"))
            AddObject(LocFromUtf8(Attribute(e, "displayName")), Attribute(e, "inventoryWidgetName"));
    }
    Refresh();
}
