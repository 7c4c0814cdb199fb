#pragma once
// The list of objects to find in the bottom panel, as the scene base drives it. The text
// list, the picture list and a list that shows nothing implement it; each scene points
// its base at one of them.
#include <string>

class THiddenObjectGame;

class THiddenObjectsListInterface {
public:
    virtual void AddItem(const std::string& displayName, int sortOrder, int count, bool hasDependency) = 0;
    virtual void SetFoundCount(const std::string& displayName, int numFound) = 0;
    virtual void ClearItems() = 0;
    virtual void Reset() = 0;
    virtual void SetBigItems(bool big) = 0;
    // Labels without the found/count suffix.
    virtual void SetOption(bool namesOnly) = 0;
    virtual bool IsEmpty() = 0;
    // Recolours every entry from the scene's registry of found pieces.
    virtual void ApplyStrikeOut(THiddenObjectGame* scene) = 0;
    virtual void SetItemDependency(const std::string& displayName, bool dependency) = 0;

protected:
    ~THiddenObjectsListInterface() = default;
};
