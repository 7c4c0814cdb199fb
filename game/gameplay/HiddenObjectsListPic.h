#pragma once
// The picture list of a hidden-object search: one picture widget per kind of object that
// fades in (one after another when several come at once) and goes when every piece of
// its kind is found. Its entries come only from a loaded save; the other calls act on
// those entries and ignore names they do not hold.
#include "game/gameplay/HiddenObjectsListInterface.h"

#include <cstdint>
#include <map>

class AnimationContainer;
class TiXmlElement;

struct TPicListItem {
    int count = 0;    // pieces to find
    int numFound = 0;
    std::string widgetName;
    int leadingFrames = 0; // frames the appear animation waits before fading in
    // The registered name of its appear animation ("<widget>|ListAppear"); empty before
    // the first appear.
    std::string appear;
};

class THiddenObjectsListPic : public THiddenObjectsListInterface {
public:
    THiddenObjectsListPic();

    void AddItem(const std::string& displayName, int sortOrder, int count, bool hasDependency) override;
    void SetFoundCount(const std::string& displayName, int numFound) override;
    void ClearItems() override {}
    void Reset() override;
    void SetBigItems(bool) override {}
    void SetOption(bool) override {}
    bool IsEmpty() override { return !bListVisible; }
    // Shows every entry not yet complete while the list shows.
    void ApplyStrikeOut(THiddenObjectGame* scene) override;
    void SetItemDependency(const std::string&, bool) override {}

    // No entries and not showing: every scene's entry and the demo end.
    void Clear();
    // The centre of the entry's widget; (0, 0) when there is none.
    void GetItemCenter(const std::string& displayName, int& x, int& y) const;
    // A new entry unless one of that name exists.
    void AddPictureItem(const std::string& widgetName, const std::string& displayName, int count);
    // Fades the entry's picture in after leadingFrames frames (30 a second).
    void PlayAppear(const std::string& displayName, int leadingFrames, bool withCallback);

    // The element "HiddenObjectsListPic" under parent.
    void SaveState(TiXmlElement* parent) const;
    void LoadState(TiXmlElement* parent);

    const std::map<std::string, TPicListItem>& Entries() const { return entries_; }

    bool bListVisible = false;

private:
    // Monotonic milliseconds; only differences are saved.
    static int64_t Now();
    void OnAppearEnd(void*) {}

    int64_t appearEndTick_;
    std::map<std::string, TPicListItem> entries_;
};
