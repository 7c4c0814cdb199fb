#pragma once
// The shell's one yes/no question.
#include "engine/ui/hxRegisterCallback.h"

#include <string>

class TDlgYN {
public:
    // Asks the question of the kind; the dialog owns both callbacks (either may be null).
    void Show(int /*kind*/, const std::string& /*text*/, ThxFunctorBase* yes, ThxFunctorBase* no) {
        delete yes;
        delete no;
    }
};
