#pragma once
// The text list of a hidden-object scene in the bottom panel.
class THiddenObjectsList {
public:
    virtual ~THiddenObjectsList() = default;
    // Empties the list's labels and names.
    virtual void ClearItems() {}
};
