#pragma once
// The text list of a hidden-object search in the bottom panel: one label per kind of
// object, with its found counter, the dependency colour and the strike-out once every
// piece is found. Twelve small labels ("HOList_Item1" ...) or, in big-item mode, nine
// large ones ("HOList_BItem1" ...) of the panel layout, looked up each time.
#include "game/gameplay/HiddenObjectsListInterface.h"

class TiXmlElement;
class hxWidget;

class THiddenObjectsList : public THiddenObjectsListInterface {
public:
    enum : int { kSmallSlots = 12, kBigSlots = 9 };

    // A slot beyond the mode's last is refused.
    void AddItem(const std::string& displayName, int sortOrder, int count, bool hasDependency) override;
    void SetFoundCount(const std::string& displayName, int numFound) override;
    void ClearItems() override;
    void Reset() override { ClearItems(); }
    void SetBigItems(bool big) override;
    void SetOption(bool namesOnly) override { namesOnly_ = namesOnly; }
    bool IsEmpty() override { return usedCount_ == 0; }
    void ApplyStrikeOut(THiddenObjectGame* scene) override;
    void SetItemDependency(const std::string& displayName, bool dependency) override;

    // The label of slot 1 ... 12 (1 ... 9 in big-item mode), or null.
    hxWidget* GetItemWidget(int slot) const;
    // The label's text: the name with "(found/count)" unless names only; "666" with its
    // first found characters struck for "6"; nothing for "#difference".
    void SetItemText(hxWidget* label, const std::string& displayName, int count, int numFound);
    // The centre of the label showing that name; (0, 0) when none does.
    void GetItemCenter(const std::string& displayName, int& x, int& y) const;
    void HideItemWidgets();
    // The labels of the current mode.
    void ShowItemWidgets();

    // The element "HiddenObjectsList" under parent.
    void SaveState(TiXmlElement* parent) const;
    void LoadState(TiXmlElement* parent);

private:
    struct Slot {
        std::string name;
        int sortOrder = 0;
        int count = 0;
        int numFound = 0;
        bool hasDependency = false;
    };
    int SlotCount() const { return bigItems_ ? kBigSlots : kSmallSlots; }
    // Index of the first used slot of the mode with that name; -1 when none.
    int FindSlot(const std::string& displayName) const;
    void SetLabelColor(hxWidget* label, bool hasDependency);

    int usedCount_ = 0;
    Slot slots_[kSmallSlots];
    bool bigItems_ = true;
    bool namesOnly_ = false;
};
