#pragma once
// The help: eight pages, one shown at a time, paged round in both directions. The page
// last seen is shown again at the next opening. (Nothing in the game opens it.)
#include "engine/ui/hxRegisterCallback.h"

class THelp {
public:
    enum : int { kPageCount = 8 };

    THelp();
    virtual ~THelp() = default;

    virtual void Show();
    // "HelpOnR", "HelpOnL" and "HelpOnOK" (none of them clicks).
    void NextPage(void* sender);
    void PreviousPage(void* sender);
    void OnOK(void* sender);

    bool IsShown() const { return shown_; }
    int GetPage() const { return page_; }

private:
    void ShowPage();

    bool shown_ = false;
    int page_ = 1;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
