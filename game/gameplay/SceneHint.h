#pragma once
// A location's hint as a rule decides it, for the scene to carry out: where it points, the
// comment it shows first, and whether it uses the hint up (true: something to do here) or
// leaves it charged (it only points the way, or found nothing).
struct TSceneHint {
    enum class Where {
        kNowhere, // no particle at all
        kWidget,  // the widget of that name
        kOutside, // outside the open close-up, where a click closes it
        kUsable,  // the in-scene item to carry, then its target
    };
    Where where = Where::kNowhere;
    const char* widget = nullptr;
    const char* message = nullptr; // English, looked up for the scene; null: none
    bool used = false;

    static TSceneHint At(const char* widget, bool used, const char* message = nullptr) {
        return {Where::kWidget, widget, message, used};
    }
    static TSceneHint Nowhere(bool used = false) { return {Where::kNowhere, nullptr, nullptr, used}; }
    // Never uses the hint up: the close-up holds nothing more to do.
    static TSceneHint Outside() { return {Where::kOutside, nullptr, nullptr, false}; }
};
