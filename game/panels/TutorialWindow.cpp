/*
 * Shows one tutorial step at a time: a text box and a bobbing arrow that follow a named target
 * widget. ShowStep loads the layout, stores the step's completion callback and notes where the
 * text and skip button rest; Update then places everything anew from the target's current
 * position. Close starts a fade-out, and its end unloads the layout and runs the callback, from
 * which a caller can go on to the next step. Skipping also disables the window, after which steps
 * complete at once without being shown.
 */
#include "game/panels/TutorialWindow.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/GameHost.h"
#include "game/gameplay/Inventory.h"
#include "game/menu/ShellDialog.h"
#include "game/panels/PanelWidgets.h"
#include "game/saves/SaveFile.h"

#include <algorithm>
#include <cmath>
#include <tinyxml.h>

namespace {

const char* const kLayout = "screen\\Tutorial\\layout.xml";
const char* const kFadeIn = "screen\\Tutorial\\begin.xml";
const char* const kFadeOut = "screen\\Tutorial\\end.xml";
const char* const kArrowLoop = "screen\\Tutorial\\arrow_loop.xml";
const char* const kWho = "tutorial window";

// Where the arrow and the box stand, by the quarter of the screen the target is in: the
// arrow's "Rotate", its angle, and the angle the box keeps its distance along.
struct Placement {
    int rotate;
    double arrowAngle;
    double boxAngle;
    bool boxRight; // the box right of the target (else left of it)
    bool boxBelow; // the box below the target (else above it)
};

// Splits the 1024 by 768 screen at its middle, with 512 and 384 themselves counting as right and
// lower. A target at (200, 100) gets its box to the right and below, so the box lies toward the
// centre. The angles are the "Rotate" degrees in radians, such as 30 and 0.5236.
Placement PlacementFor(int cx, int cy) {
    if (cx < 512)
        return cy < 384 ? Placement{-210, -3.665191650390625, -3.6651915311813354, true, true}
                        : Placement{210, 3.665191650390625, 3.6651915311813354, true, false};
    return cy < 384 ? Placement{30, 0.5235987901687622, 0.5235987901687622, false, true}
                    : Placement{-30, -0.5235987901687622, -0.5235987901687622, false, false};
}

void SetNumber(hxWidget* widget, const char* property, int value) {
    widget->SetPropertyByName(property, std::to_string(value).c_str(), 0);
}

} // namespace

TTutorialWindow::TTutorialWindow() { callbacks_.Add("TUT_SKIP", this, &TTutorialWindow::OnSkip); }

void TTutorialWindow::RunDone() {
    // Moved out before the call, so the callback runs once and may itself call ShowStep, which
    // stores a new done_.
    if (std::unique_ptr<ThxFunctorBase> done = std::move(done_))
        done->Invoke(nullptr);
}

void TTutorialWindow::ShowStep(const std::string& text, const std::string& target, ThxFunctorBase* done) {
    // Owned from the first line, so the callback is freed on the early return too.
    std::unique_ptr<ThxFunctorBase> next(done);
    if (m_bDisabled) {
        // A disabled tutorial still reports the step as done, or whoever waits for it would never
        // go on.
        if (next)
            next->Invoke(nullptr);
        return;
    }
    // The step before may still wait for its close (a fade-out cut short): it is not lost.
    RunDone();
    // Stored only after RunDone, which would otherwise run the new step's callback in place of the
    // old one.
    done_ = std::move(next);
    m_bOpened = true;
    if (g_pHxManager)
        g_pHxManager->LoadLayout(kLayout, false);
    PlayWorkingRange(kArrowLoop, true, nullptr);
    PutLayoutOnTop(kLayout);

    hxWidget* label = PanelWidget("tut_text", kWho);
    if (label)
        label->SetPropertyByName("Text", text.c_str(), 0);
    if (std::set<hxWidget*>* widgets = g_pHxManager ? g_pHxManager->GetLayoutWidgets(kLayout) : nullptr)
        SetPropertyOfAll(*widgets, "Color", "0");

    // A fade-out under way halts; its end would take the new step away.
    if (AnimationContainer* fadeOut = g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(kFadeOut) : nullptr)
        fadeOut->Stop();
    PlayWorkingRange(kFadeIn, false, nullptr);

    // Read as positions relative to the box: Update adds the frame's offset, so a "Left" of 40
    // with the frame at 300 puts the text at 340.
    textX_ = label ? float(label->GetIntByName("Left")) : 0;
    textY_ = label ? float(label->GetIntByName("Top")) : 0;
    hxWidget* skip = PanelWidget("tut_skip", kWho);
    skipX_ = skip ? float(skip->GetIntByName("Left")) : 0;
    skipY_ = skip ? float(skip->GetIntByName("Top")) : 0;
    PanelWidget("tut_frame", kWho); // reported now; Update skips it quietly
    target_ = target;
}

void TTutorialWindow::Close() {
    // With no target Update returns early, so the arrow and box stand still during the fade-out.
    target_.clear();
    PlayWorkingRange(kFadeOut, false, hxMakeFunctor(this, &TTutorialWindow::OnClosed));
}

void TTutorialWindow::OnClosed(void*) {
    // The unloading precedes the callback, which may show the next step and load this same layout
    // again.
    UnloadDialogLayout(kLayout, kArrowLoop); // the arrow's loop goes with its widgets
    RunDone();
    if (gGameHost)
        gGameHost->Inventory().RaiseHud(false);
    m_bOpened = false;
}

void TTutorialWindow::OnSkip(void*) {
    // The flag is saved with the game, so the skip holds after loading too.
    m_bDisabled = true;
    Close();
}

void TTutorialWindow::Update() {
    hxWidget* target = target_.empty() ? nullptr : OptionalWidget(target_);
    hxWidget* anticlick = OptionalWidget("tut_anticlick");
    hxWidget* arrow = OptionalWidget("tut_arrow");
    // When one of the three is missing, nothing is moved in this update.
    if (!target || !anticlick || !arrow)
        return;
    const int cx = target->GetIntByName("Left") + target->GetIntByName("Width") / 2;
    const int cy = target->GetIntByName("Top") + target->GetIntByName("Height") / 2;
    // Centred on the target: with its centre at 500 and a width of 120, "Left" becomes 440.
    SetNumber(anticlick, "Left", cx - anticlick->GetIntByName("Width") / 2);
    SetNumber(anticlick, "Top", cy - anticlick->GetIntByName("Height") / 2);

    // The arrow's tip at the target, bobbing along its direction once every 2 pi seconds.
    const double s = std::sin(double(hxGetGameTime())) - 3.0;
    const int arrowWidth = arrow->GetIntByName("Width"), arrowHeight = arrow->GetIntByName("Height");
    // The tip's offset from the arrow's middle, with y counted upward. It is turned by the same
    // angle as the picture and subtracted, so the tip and not the middle lands on the wanted
    // point.
    const double px = double(arrow->GetIntByName("PointerX") - arrowWidth / 2);
    const double py = double(arrowHeight / 2 - arrow->GetIntByName("PointerY"));
    const Placement at = PlacementFor(cx, cy);
    const double ca = std::cos(at.arrowAngle), sa = std::sin(at.arrowAngle);
    SetNumber(arrow, "Rotate", at.rotate);
    // In the upper right quarter the angle is 30 degrees: at s = -3 the tip stands about 52 pixels
    // left of and 30 below the target's centre.
    arrow->SetFloatByName("Left", float(cx + 20.0 * s * ca - (px * ca - py * sa) - arrowWidth / 2), 0);
    arrow->SetFloatByName("Top", float(cy - 20.0 * s * sa + (px * sa + py * ca) - arrowHeight / 2), 0);

    hxWidget* frame = OptionalWidget("tut_frame");
    if (!frame)
        return;
    const int frameWidth = frame->GetIntByName("Width"), frameHeight = frame->GetIntByName("Height");
    // The distance is the same in each quarter, about 173 across and 75 down, as only signs
    // differ. A target centred at (200, 100) puts the box's corner at (373, 175).
    const double dx = 200.0 * std::fabs(std::cos(at.boxAngle)), dy = 150.0 * std::fabs(std::sin(at.boxAngle));
    int fx = int(at.boxRight ? cx + dx : cx - frameWidth - dx);
    int fy = int(at.boxBelow ? cy + dy : cy - frameHeight - dy);
    // Keeps the box on screen: a frame 400 wide goes no further right than 624. One wider than
    // 1024 would get a negative offset.
    fx = std::min(std::max(fx, 0), 1024 - frameWidth);
    fy = std::min(std::max(fy, 0), 768 - frameHeight);
    SetNumber(frame, "OffsetLeft", fx);
    SetNumber(frame, "OffsetTop", fy);
    if (hxWidget* label = OptionalWidget("tut_text")) {
        SetNumber(label, "Left", int(textX_ + float(fx)));
        SetNumber(label, "Top", int(textY_ + float(fy)));
    }
    if (hxWidget* skip = OptionalWidget("tut_skip")) {
        SetNumber(skip, "Left", int(skipX_ + float(fx)));
        SetNumber(skip, "Top", int(skipY_ + float(fy)));
    }
}

void TTutorialWindow::SaveState(TiXmlElement* root) {
    TiXmlElement* element = SaveFile::ReplaceSection(root, "TutorialWindow");
    if (!element)
        return;
    // Only the two flags are saved, not the text, the target or the callback.
    element->SetAttribute("version", 1);
    element->SetAttribute("m_bOpened", m_bOpened ? 1 : 0);
    element->SetAttribute("m_bDisabled", m_bDisabled ? 1 : 0);
}

void TTutorialWindow::LoadState(TiXmlElement* root) {
    TiXmlElement* element = root ? root->FirstChildElement("TutorialWindow") : nullptr;
    // The zeros stand when the section or an attribute is absent, which leaves the window closed
    // and the tutorial enabled.
    int opened = 0, disabled = 0;
    if (element) {
        element->Attribute("m_bOpened", &opened);
        element->Attribute("m_bDisabled", &disabled);
    }
    m_bOpened = opened != 0;
    m_bDisabled = disabled != 0;
}
