/*
 * Keeps the list of objects to find in slots and mirrors each slot onto a text label. Two sets of
 * labels, big and small, share the same slots, and bigItems_ decides which set is written. Items
 * are appended by AddItem; later counts arrive one at a time through SetFoundCount or are all
 * taken again from the scene by ApplyStrikeOut. Loading clears the list and replays the saved
 * items through AddItem and SetFoundCount, so slots and labels are rebuilt together.
 */
#include "game/gameplay/HiddenObjectsList.h"

#include "engine/loc/LocTextEncoding.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxTextLabel.h"
#include "framework/Utilities.h"
#include "framework/files/SaveAttributes.h"
#include "game/gameplay/HiddenObjectGame.h"

#include <algorithm>
#include <tinyxml.h>

using Zestra::SaveInt;
using Zestra::SaveText;

namespace {

const char* const kColorToFind = "0xffdfb473";
const char* const kColorDependency = "0xffe37948";
const char* const kColorFound = "0xabffffff";
// The third argument of SetPropertyByName: 0 looks a label's text up, 1 keeps it.
const int kLookedUp = 0;
const int kRaw = 1;

// Slots count from 1 here, as the label names do: prefix HOList_Item and slot 3 give HOList_Item3.
hxWidget* Label(const char* prefix, int slot) {
    return g_pHxManager ? g_pHxManager->FindWidgetIfAny(prefix + std::to_string(slot)) : nullptr;
}

void Set(hxWidget* widget, const char* property, const std::string& text, int flags = kLookedUp) {
    if (widget)
        widget->SetPropertyByName(property, text.c_str(), flags);
}

// Asked for at every update: the labels are written only when they change.
void ShowSlotLabels(bool big, bool small) {
    // Both tables have to grow with their slot constants: a larger constant without new names
    // would leave null pointers at the end, which the loops below would pass on to the lookup.
    static const char* const kBig[THiddenObjectsList::kBigSlots] = {
        "HOList_BItem1", "HOList_BItem2", "HOList_BItem3", "HOList_BItem4", "HOList_BItem5",
        "HOList_BItem6", "HOList_BItem7", "HOList_BItem8", "HOList_BItem9"};
    static const char* const kSmall[THiddenObjectsList::kSmallSlots] = {
        "HOList_Item1", "HOList_Item2", "HOList_Item3",  "HOList_Item4",  "HOList_Item5",  "HOList_Item6",
        "HOList_Item7", "HOList_Item8", "HOList_Item9", "HOList_Item10", "HOList_Item11", "HOList_Item12"};
    auto show = [](const char* name, bool visible) {
        hxWidget* label = g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr;
        if (label && label->GetIntByName("Visible") != (visible ? 1 : 0))
            Set(label, "Visible", visible ? "1" : "0");
    };
    for (const char* name : kBig)
        show(name, big);
    for (const char* name : kSmall)
        show(name, small);
}

// The cast gives null for a missing label and for a widget that is not a text label, so both are
// passed over.
void SetStrikeLength(hxWidget* label, int length) {
    if (auto* text = dynamic_cast<hxTextLabel*>(label))
        text->StrikeOutLength = length;
}

void FitText(hxWidget* label) {
    if (auto* text = dynamic_cast<hxTextLabel*>(label))
        text->FitTextToBox();
}

void StrikeOut(hxWidget* label) {
    Set(label, "StrikeOut", "1");
    Set(label, "Color", kColorFound);
}

} // namespace

// Takes a slot from 1 and gives null outside the range; the helpers above accept that null.
hxWidget* THiddenObjectsList::GetItemWidget(int slot) const {
    if (slot < 1 || slot > SlotCount())
        return nullptr;
    return Label(bigItems_ ? "HOList_BItem" : "HOList_Item", slot);
}

// Returns an index from 0, so the label belongs to the result plus 1, or -1 for a name not listed.
// The first match wins, so display names have to be distinct for counts to reach the right slot.
int THiddenObjectsList::FindSlot(const std::string& displayName) const {
    const int n = std::min(usedCount_, SlotCount());
    for (int i = 0; i < n; ++i)
        if (slots_[i].name == displayName)
            return i;
    return -1;
}

void THiddenObjectsList::SetLabelColor(hxWidget* label, bool hasDependency) {
    Set(label, "Color", hasDependency ? kColorDependency : kColorToFind);
}

// A full list drops the item with a debug message. Otherwise the slot number is one more than the
// array index: with 2 slots used, the new item gets label 3 and slots_[2].
void THiddenObjectsList::AddItem(const std::string& displayName, int sortOrder, int count, bool hasDependency) {
    if (usedCount_ >= SlotCount()) {
        Zestra::DebugPrintf("THiddenObjectsList: no slot left for \"%s\"\n", displayName.c_str());
        return;
    }
    const int slot = ++usedCount_;
    hxWidget* label = GetItemWidget(slot);
    // A single item shows its bare name, kept raw. A name starting with '*' leaves the label blank
    // but still takes up a slot, so it can be found and counted like the others.
    if (count == 1) {
        if (!displayName.empty() && displayName[0] == '*')
            Set(label, "Text", "");
        else
            Set(label, "Text", displayName, kRaw);
    } else {
        SetItemText(label, displayName, count, 0);
    }
    SetLabelColor(label, hasDependency);
    slots_[slot - 1] = Slot{displayName, sortOrder, count, 0, hasDependency};
    FitText(label);
    // Labels are reused and ClearItems does not reset this property, so a label struck for an
    // earlier item would otherwise start out struck.
    Set(label, "StrikeOut", "0");
}

// Builds the text of an item with a count: "Key" with 1 of 3 found reads "Key(1/3)", or just "Key"
// when namesOnly_ is set. Two names are special and replace that text.
void THiddenObjectsList::SetItemText(hxWidget* label, const std::string& displayName, int count, int numFound) {
    std::string text = displayName;
    if (!namesOnly_)
        text += "(" + std::to_string(numFound) + "/" + std::to_string(count) + ")";
    // This name shows nothing in the list and also blanks the central text label.
    if (displayName == "#difference") {
        text.clear();
        if (hxWidget* centre = g_pHxManager ? g_pHxManager->FindWidgetIfAny("gamemenu_centraltext") : nullptr)
            Set(centre, "Text", "");
    } else if (displayName == "6") {
        // Each piece is one of the three sixes; the found ones are struck.
        text = "666";
        // The strike grows with the count: 2 found gives a length of 2. This item is therefore
        // struck from its first find on, while others wait until they are complete.
        SetStrikeLength(label, numFound);
        if (numFound > 0)
            StrikeOut(label);
    } else {
        // The label may have served the sixes before, so their partial strike length is taken
        // back.
        SetStrikeLength(label, 0);
    }
    Set(label, "Text", text);
}

// A name that is not listed is ignored. The item is struck only when the count is reached exactly,
// and a lower count later does not remove the strike.
void THiddenObjectsList::SetFoundCount(const std::string& displayName, int numFound) {
    const int i = FindSlot(displayName);
    if (i < 0)
        return;
    Slot& slot = slots_[i];
    hxWidget* label = GetItemWidget(i + 1);
    if (numFound == slot.count)
        StrikeOut(label);
    // Single items keep the text AddItem gave them; SetItemText could add a "(1/1)" to it.
    if (slot.count > 1) {
        SetItemText(label, slot.name, slot.count, numFound);
        FitText(label);
    }
    slot.numFound = numFound;
}

// Empties both sets of labels whatever the mode, since the set now hidden may still hold text from
// before a change of mode.
void THiddenObjectsList::ClearItems() {
    for (const auto& [prefix, n] : {std::pair{"HOList_BItem", int(kBigSlots)}, std::pair{"HOList_Item", int(kSmallSlots)}})
        for (int i = 1; i <= n; ++i)
            if (hxWidget* label = Label(prefix, i)) {
                Set(label, "Text", "");
                SetStrikeLength(label, 0);
                FitText(label);
            }
    for (Slot& slot : slots_)
        slot = Slot{};
    usedCount_ = 0;
    // The mode stays the same; the call is made for its effect on visibility, which brings the
    // current set back after HideItemWidgets.
    SetBigItems(bigItems_);
}

// Changes which labels show but does not move any text: items already listed stay written on the
// other set. The mode therefore belongs before the items are added, as in
// THiddenObjectGame::ResetObjects.
void THiddenObjectsList::SetBigItems(bool big) {
    bigItems_ = big;
    for (int i = 1; i <= kBigSlots; ++i)
        if (hxWidget* label = Label("HOList_BItem", i)) {
            label->SetIntByName("Visible", big ? 1 : 0, 0);
            label->SetIntByName("IgnoreMouseClicks", 1, 0);
        }
    for (int i = 1; i <= kSmallSlots; ++i)
        if (hxWidget* label = Label("HOList_Item", i)) {
            label->SetIntByName("Visible", big ? 0 : 1, 0);
            label->SetIntByName("IgnoreMouseClicks", 1, 0);
        }
}

// Takes every count afresh from the scene and repaints the labels to match; without a scene all
// counts become 0.
void THiddenObjectsList::ApplyStrikeOut(THiddenObjectGame* scene) {
    // The bound is the small set's in either mode. Slots beyond the current mode's labels get a
    // null label, which the helpers skip, while their counts are still updated.
    const int n = std::min(usedCount_, int(kSmallSlots));
    for (int i = 0; i < n; ++i) {
        Slot& slot = slots_[i];
        slot.numFound = scene ? scene->CountFoundSubObjects(slot.name) : 0;
        hxWidget* label = GetItemWidget(i + 1);
        if (slot.numFound < slot.count)
            SetLabelColor(label, slot.hasDependency);
        else
            StrikeOut(label);
        if (slot.count > 1) {
            SetItemText(label, slot.name, slot.count, slot.numFound);
            FitText(label);
        }
    }
}

// Changes the flag in every slot of that name but not the label; the colour follows at the next
// ApplyStrikeOut if the item is still incomplete.
void THiddenObjectsList::SetItemDependency(const std::string& displayName, bool dependency) {
    const int n = std::min(usedCount_, int(kSmallSlots));
    for (int i = 0; i < n; ++i)
        if (slots_[i].name == displayName)
            slots_[i].hasDependency = dependency;
}

// Gives 0, 0 when the name is not listed or has no label. Halves round down: Left 100 and Width 51
// give x = 125.
void THiddenObjectsList::GetItemCenter(const std::string& displayName, int& x, int& y) const {
    x = 0;
    y = 0;
    const int n = std::min(usedCount_, SlotCount());
    for (int i = 0; i < n; ++i) {
        if (slots_[i].name != displayName)
            continue;
        if (hxWidget* label = GetItemWidget(i + 1)) {
            x = label->GetIntByName("Left") + label->GetIntByName("Width") / 2;
            y = label->GetIntByName("Top") + label->GetIntByName("Height") / 2;
            return;
        }
    }
}

void THiddenObjectsList::HideItemWidgets() { ShowSlotLabels(false, false); }

// Exactly one set shows afterwards, the one bigItems_ selects.
void THiddenObjectsList::ShowItemWidgets() { ShowSlotLabels(bigItems_, !bigItems_); }


void THiddenObjectsList::SaveState(TiXmlElement* parent) const {
    if (!parent)
        return;
    TiXmlElement list("HiddenObjectsList");
    list.SetAttribute("version", 1);
    list.SetAttribute("usedCount", usedCount_);
    for (int i = 0; i < usedCount_; ++i) {
        const Slot& slot = slots_[i];
        TiXmlElement item("Item");
        item.SetAttribute("displayName", LocToUtf8(slot.name));
        item.SetAttribute("sortOrder", slot.sortOrder);
        item.SetAttribute("count", slot.count);
        item.SetAttribute("numFound", slot.numFound);
        item.SetAttribute("m_bHasDependency", slot.hasDependency ? 1 : 0);
        // TinyXML inserts a copy, so the local element may go at the end of each pass, but its
        // attributes have to be set before this call.
        list.InsertEndChild(item);
    }
    parent->InsertEndChild(list);
}

void THiddenObjectsList::LoadState(TiXmlElement* parent) {
    // Comes before the checks, so a missing parent or list element leaves an empty list rather
    // than the previous one.
    ClearItems();
    const TiXmlElement* list = parent ? parent->FirstChildElement("HiddenObjectsList") : nullptr;
    if (!list)
        return;
    // No more than the slots of the mode, whatever the file promises.
    int left = SaveInt(list, "usedCount", 0, SlotCount());
    for (const TiXmlElement* item = list->FirstChildElement("Item"); item && left > 0;
         item = item->NextSiblingElement("Item"), --left) {
        const std::string name = LocFromUtf8(SaveText(item, "displayName"));
        const int count = SaveInt(item, "count", 0, THiddenObject::kMaxPieces);
        // The count is read first because it is the upper bound passed for the found number.
        const int numFound = SaveInt(item, "numFound", 0, count);
        AddItem(name, SaveInt(item, "sortOrder", 0, THiddenObject::kMaxSortOrder), count,
                SaveInt(item, "m_bHasDependency") != 0);
        // AddItem starts every item at 0 found, so progress is replayed through SetFoundCount,
        // which also restores the strike and the "(1/3)" text.
        if (numFound > 0)
            SetFoundCount(name, numFound);
    }
}
