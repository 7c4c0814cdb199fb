/*
 * Asks one yes/no question at a time. Show stores the kind and both callbacks, then loads the
 * layout, fills in the text and starts the animation. Both buttons end in Answer, which closes the
 * dialog and runs the chosen callback.
 */
#include "game/menu/DlgYN.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/Widget.h"
#include "game/menu/ShellDialog.h"

#include <iterator>

namespace {

const char* const kLayout = "screen\\YesNo\\layout.xml";
const char* const kAnimation = "screen\\YesNo\\animation.xml";
// The title of each kind, by kind.
const char* const kTitles[] = {"YN_TextDelPlr", "YN_TextExit", "YN_TextTutorial", "YN_TextVesperin1"};

} // namespace

TDlgYN::TDlgYN() {
    callbacks_.Add("YN_Yes", this, &TDlgYN::OnYes);
    callbacks_.Add("YN_No", this, &TDlgYN::OnNo);
    AddLabelHover(callbacks_, "YN_YesMouseEnter", "YN_YesMouseLeave", "YN_YesText");
    AddLabelHover(callbacks_, "YN_NoMouseEnter", "YN_NoMouseLeave", "YN_NoText");
}

void TDlgYN::Show(int kind, const std::string& text, ThxFunctorBase* yes, ThxFunctorBase* no) {
    kind_ = kind;
    // The old callback is deleted here, so the caller must hand over a new object, not one the
    // dialog already owns.
    yes_.reset(yes);
    no_.reset(no);
    LoadDialogLayout(kLayout, false);
    if (hxWidget* label = FindDialogWidget("YN_Text"))
        label->SetPropertyByName("Text", text.c_str(), 0);
    if (hxWidget* back = FindDialogWidget("YN_Back1"))
        back->GetFrameworkWidget()->SetShown(true);
    // A kind outside 0 to 3 matches no title and hides all four.
    for (int k = 0; k < int(std::size(kTitles)); ++k)
        if (hxWidget* title = FindDialogWidget(kTitles[k]))
            title->SetPropertyByName("Visible", k == kind ? "1" : "0", 0);
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(kAnimation, false, nullptr);
}

void TDlgYN::OnYes(void*) { Answer(true); }
void TDlgYN::OnNo(void*) { Answer(false); }

void TDlgYN::Answer(bool yes) {
    PlayClickSound();
    UnloadDialogLayout(kLayout, kAnimation);
    // Taken out before it runs: the question is answered once, and a callback that asks
    // a new question does not delete itself while it runs.
    std::unique_ptr<ThxFunctorBase> chosen = std::move(yes ? yes_ : no_);
    // Done before the callback runs: clearing afterwards would delete the callbacks of a new
    // question it opened through Show.
    yes_.reset();
    no_.reset();
    if (chosen)
        chosen->Invoke(nullptr);
}
