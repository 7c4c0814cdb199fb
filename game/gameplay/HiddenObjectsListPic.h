#pragma once
// The picture list of a hidden-object scene in the bottom panel.
class THiddenObjectsListPic {
public:
    void ClearItems() {}
};
