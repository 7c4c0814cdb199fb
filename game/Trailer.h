#pragma once
// A clicked-through story sequence of a trailer folder.
#include <string>

class TTrailer {
public:
    TTrailer(int nextState, int id, const std::string& folder, bool fullScreen)
        : nextState_(nextState), id_(id), folder_(folder), fullScreen_(fullScreen) {}
    // The game's start-up calls it; there is nothing to prepare.
    void Init() {}
    // Advances a pending phrase; a sequence never started does nothing.
    void Update() {}

private:
    int nextState_;
    int id_;
    std::string folder_;
    bool fullScreen_;
};
