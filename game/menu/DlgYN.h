#pragma once
// The shell's one yes/no question: a title by kind, a text, and one callback for each
// answer. The dialog owns the callbacks it is given.
#include "engine/ui/hxRegisterCallback.h"

#include <memory>
#include <string>

class TDlgYN {
public:
    // Kinds of question, each with its own title.
    enum Kind : int { kDeletePlayer = 0, kExit = 1, kTutorial = 2, kVesperin1 = 3 };

    TDlgYN();
    virtual ~TDlgYN() = default;

    // Opens the question; the callbacks (either may be null) replace and delete the
    // ones of an earlier question.
    virtual void Show(int kind, const std::string& text, ThxFunctorBase* yes, ThxFunctorBase* no);
    virtual void Start() {}

    // "YN_Yes" and "YN_No": a click, the dialog closes, then that answer's callback runs
    // once; both callbacks are gone afterwards.
    void OnYes(void* sender);
    void OnNo(void* sender);

    int GetKind() const { return kind_; }

private:
    void Answer(bool yes);

    int kind_ = 0;
    std::unique_ptr<ThxFunctorBase> yes_, no_;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
