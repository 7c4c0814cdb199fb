#pragma once
// The list for scenes that show none: always empty, and every call does nothing.
#include "game/gameplay/HiddenObjectsListInterface.h"

class THiddenObjectsListDummy : public THiddenObjectsListInterface {
public:
    void AddItem(const std::string&, int, int, bool) override {}
    void SetFoundCount(const std::string&, int) override {}
    void ClearItems() override {}
    void Reset() override {}
    void SetBigItems(bool) override {}
    void SetOption(bool) override {}
    bool IsEmpty() override { return true; }
    void ApplyStrikeOut(THiddenObjectGame*) override {}
    void SetItemDependency(const std::string&, bool) override {}
};
