/*
 * Runs the hint button of the bottom panel: its recharge, its skip mode in mini-games, and the
 * line and ring that fly to a hinted point. A press asks the current hint maker for a hint, and
 * the maker answers through the HintAt calls, which only stamp a target and a start time. Update
 * then derives everything drawn from the game clock and those stamps. A stamp of 0 means idle for
 * a particle and fully charged for the hint or the skip, so real times pass through NotZero.
 */
#include "game/gameplay/HintManager.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxMath.h"
#include "engine/ui/hxWidget.h"
#include "framework/Saturate.h"
#include "framework/Utilities.h"
#include "framework/files/SaveAttributes.h"
#include "game/GameHost.h"
#include "game/gameplay/HintMakerInterface.h"
#include "game/media/Cursor.h"
#include "game/media/EffectsManager.h"
#include "game/media/SoundBank.h"
#include "game/panels/HintWindow.h"
#include "game/panels/InGameMenu.h"
#include "game/saves/SaveFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <tinyxml.h>

namespace {

// Kept as strings: the per-frame look-ups then build none.
const std::string kHintLayout = "screen\\Particles\\Hint\\layout.xml";
const std::string kHintProgress = "screen\\gamemenu\\animations\\hint_progress.xml";
const std::string kSkipFill = "screen\\gamemenu\\animations\\MG_skip_zapolnenie.xml";
const std::string kGlowLoop = "screen\\gamemenu\\animations\\hint_glow_loop.xml";
const std::string kHintDown = "screen\\gamemenu\\animations\\hint_down.xml";
const std::string kGameMode = "screen\\gamemenu\\animations\\GAME_mode.xml";
const std::string kSkipMode = "screen\\gamemenu\\animations\\MG_mode.xml";
const char* const kSaveElement = "HintManager";

// The index is that of particles_: 0 for the first hint, 1 for the second.
const char* const kLineWidgets[2] = {"particle1_hint_line", "particle2_hint_line"};
const char* const kRingWidgets[2] = {"particle1_hint_round", "particle2_hint_round"};

// The line starts at the button; the flight time is measured from a point beside it.
constexpr float kButtonX = 931, kButtonY = 647;
constexpr float kFlightFromX = 945, kFlightFromY = 630;
// Radius of the ring the line stops at, and how close the line's end may come to the
// button before it is not drawn at all.
constexpr float kRingRadius = 50;
constexpr float kShortestLine = 300;
// The last frames of the two meters. A charge of one half shows frame 75 of the hint meter or
// frame 50 of the skip meter.
constexpr int kHintFrames = 150, kSkipFrames = 100;

hxWidget* OptionalWidget(const char* name) { return g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr; }

AnimationContainer* Animation(const std::string& path) {
    return g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(path) : nullptr;
}

// The animation only when something loaded it already.
AnimationContainer* LoadedAnimation(const std::string& path) {
    if (!g_pHxAnimationRegistry)
        return nullptr;
    const auto& entries = g_pHxAnimationRegistry->Entries();
    auto it = entries.find(path);
    return it == entries.end() ? nullptr : it->second.container.get();
}

void ShowFrame(AnimationContainer* animation, int frame) {
    if (animation)
        animation->SetFrame(frame, 0, true);
}

void ShowFrame(const std::string& path, int frame) { ShowFrame(Animation(path), frame); }

void PlayWhole(const std::string& path, bool loop) {
    if (AnimationContainer* animation = Animation(path))
        animation->PlayTotalRange(loop, nullptr);
}

void SetColor(hxWidget* widget, const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    widget->SetPropertyByName("Color", text, 0);
}

// White with the alpha of a fade (0-255).
void SetWhite(hxWidget* widget, float alpha) {
    // Clamped before the cast, since converting a negative or too large float to unsigned is
    // undefined. An alpha of 127.5 becomes 0x7f and the colour 0x7fffffff.
    const unsigned a = unsigned(std::clamp(alpha, 0.0f, 255.0f));
    SetColor(widget, "0x%x", (a << 24) | 0xffffffu);
}

// Seconds read from a saved game: below 0, or not a number, read as 0.
float SavedSeconds(const TiXmlElement* element, const char* name) {
    return Zestra::SaveFloat(element, name, 0, Zestra::kLongestSavedSeconds);
}

// A scene's widget, expected to exist.
hxWidget* WidgetNamed(const std::string& name) { return g_pHxManager ? g_pHxManager->FindWidget(name) : nullptr; }

// A time of 0 is a mark: a time that happens to be 0 (the clock's start) is taken as the
// instant after it.
float NotZero(float time) { return time != 0 ? time : -FLT_MIN; }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first, as the subtraction would wrap round for a text shorter than the
    // suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// The length test matters because prefix and suffix may overlap: "s_skip" passes both but has
// nothing between them, while "s_a_skip" with its 8 characters is long enough. The name must also
// be registered at the time of the call.
bool IsSkipCallbackName(const std::string& name) {
    // "s_", at least one character, "_skip".
    return name.size() > 7 && StartsWith(name, "s_") && EndsWith(name, "_skip") &&
           hxRegisterCallback::GetMap().count(name) != 0;
}

void THintManager::RegisterCallbacks() {
    callbacks_.Add("OnGameMenuGetHint", this, &THintManager::OnGameMenuGetHint);
    callbacks_.Add("OnGameMenuReset", this, &THintManager::OnGameMenuReset);
}

float THintManager::TimeStamp() { return NotZero(hxGetGameTime()); }

// Read afresh on each use, so a change of difficulty during a recharge moves the meter at once: 15
// seconds are 75% of 20 but 37.5% of 40.
float THintManager::GetRechargeTime() const { return CurrentDifficulty() >= 2 ? 40.0f : 20.0f; }

float THintManager::GetSkipFillTime() const { return CurrentDifficulty() >= 2 ? 90.0f : 45.0f; }

// The widget pointers are looked up again on every call, and a widget that is not there leaves its
// pointer null.
void THintManager::Init() {
    // Each scene loads the hint window before; without it there is nothing to bind.
    hintText = OptionalWidget("hint_text");
    hintTop = OptionalWidget("hint_top");
    if (hintText) {
        // One above hint_top's 199, which keeps the text in front of it. Both ignore clicks, so
        // neither takes them from what lies beneath.
        hintText->SetPropertyByName("zOrder", "200", 0);
        hintText->SetPropertyByName("IgnoreMouseClicks", "1", 0);
        hintText->SetPropertyByName("Text", "", 0);
    } else {
        Zestra::DebugPrintf("THintManager::Init: no widget hint_text\n");
    }
    if (hintTop) {
        hintTop->SetPropertyByName("zOrder", "199", 0);
        hintTop->SetPropertyByName("Visible", "0", 0);
        hintTop->SetPropertyByName("IgnoreMouseClicks", "1", 0);
    } else {
        Zestra::DebugPrintf("THintManager::Init: no widget hint_top\n");
    }
}

void THintManager::ShowMessage(const std::string& text) {
    if (gGameHost)
        gGameHost->HintWindow().ShowText(text.c_str());
}

// ---- hints, sparkles and the found effect ----

void THintManager::AtCentreOf(hxWidget* widget, void (THintManager::*at)(int x, int y, int layer)) {
    // Null ends here, so the calls by name or widget need no check of their own. The halves are
    // whole numbers: a Left of 100.5 and a Width of 51 give 100.5 + 25, passed on as 125.
    if (widget)
        (this->*at)(int(widget->GetFloatByName("Left") + float(widget->GetIntByName("Width") / 2)),
                    int(widget->GetFloatByName("Top") + float(widget->GetIntByName("Height") / 2)),
                    widget->GetIntByName("Layer"));
}

void THintManager::HintAtName(const std::string& widgetName) { HintAtWidget(WidgetNamed(widgetName)); }

void THintManager::HintAtWidget(hxWidget* widget) { AtCentreOf(widget, &THintManager::HintAt); }

// The layer is dropped because the hint's widgets are put on layer 12, whatever the target's own
// layer is.
void THintManager::HintAt(int x, int y, int /*layer*/) { StartParticle(particles_[0], x, y); }

void THintManager::HintSecondAtName(const std::string& widgetName) { HintSecondAtWidget(WidgetNamed(widgetName)); }

void THintManager::HintSecondAtWidget(hxWidget* widget) { AtCentreOf(widget, &THintManager::HintSecondAt); }

void THintManager::HintSecondAt(int x, int y, int /*layer*/) { StartParticle(particles_[1], x, y); }

void THintManager::SparkleAtName(const std::string& widgetName) { SparkleAtWidget(WidgetNamed(widgetName)); }

void THintManager::SparkleAtWidget(hxWidget* widget) { AtCentreOf(widget, &THintManager::SparkleAt); }

void THintManager::SparkleAt(int x, int y, int layer) {
    if (gGameHost)
        gGameHost->Effects().Play(2, x, y, 128, layer);
}

void THintManager::FoundEffectAt(int x, int y, int layer) {
    if (gGameHost)
        gGameHost->Effects().Play(0, x, y, 241, layer);
}

// Both particles use widgets of the same layout, so starting one also hides the other's line and
// ring until the next Update shows them again.
void THintManager::StartParticle(Particle& particle, int x, int y) {
    particle.x = float(x);
    particle.y = float(y);
    if (g_pHxManager) {
        g_pHxManager->LoadLayout(kHintLayout, false);
        if (std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(kHintLayout)) {
            SetPropertyOfAll(*widgets, "Visible", "0");
            SetPropertyOfAll(*widgets, "Layer", "12");
        }
    }
    particle.start = TimeStamp();
    // From rest at 630 pixels per second squared: t = 2 sqrt(distance / 1260).
    const float dx = float(x) - kFlightFromX, dy = float(y) - kFlightFromY;
    // A target 315 pixels away takes 2 * sqrt(0.25) = 1 second. A target at the measuring point
    // takes 0, and UpdateParticle then skips the line, so it does not divide by that 0.
    particle.flightTime = 2.0f * std::sqrt(std::sqrt(dx * dx + dy * dy) * 0.000793651f);
}

void THintManager::ClearTargets() {
    for (Particle& particle : particles_) {
        particle.x = particle.y = 0;
        // The zero start is what stops the particle; its widgets are hidden at the next Update.
        particle.start = 0;
    }
}

// A hint whose ring has already faded still counts, since UpdateParticle leaves the start time
// set. When the result is false, x and y are left untouched.
bool THintManager::PointsAt(int which, int& x, int& y) const {
    if (which < 0 || which > 1 || particles_[which].start == 0)
        return false;
    x = int(particles_[which].x);
    y = int(particles_[which].y);
    return true;
}

// The charged flag is not touched, so a hint that was available can still be used while the meter
// runs again.
void THintManager::RestartRecharge() {
    m_bSkipMode = false;
    m_fLastHintUse = TimeStamp();
}

// ---- skip mode ----

void THintManager::StartSkipMode(const std::string& callbackName, float secondsAlreadyPassed) {
    m_bSkipMode = true;
    // The start is moved back by the time already spent. At clock 10 with 30 seconds passed it
    // becomes -20, and a fill of 45 seconds stands at 30 / 45, or frame 66. Negative starts are
    // therefore normal.
    m_fSkipStartTime = NotZero(hxGetGameTime() - secondsAlreadyPassed);
    m_CallBackName = callbackName;
}

void THintManager::StopSkipMode() {
    m_bSkipMode = false;
    // Only an animation something loaded shows anywhere; the layouts are cleared at
    // every change of state, long before the panel is.
    // Cleared layouts take the meter with them: nothing left to show the frame on.
    if ((hxGetGameTime() - m_fLastHintUse) / GetRechargeTime() >= 1 && OptionalWidget("GAMEMENU_skip_zapolnenie"))
        ShowFrame(LoadedAnimation(kSkipFill), kSkipFrames);
}

// Changes only what is shown: the charged flag and the time stamps keep their values.
void THintManager::ResetProgressAnimations() {
    ShowFrame(kHintProgress, kHintFrames);
    ShowFrame(kSkipFill, kSkipFrames);
    PlayWhole(kGlowLoop, true);
}

// ---- the button ----

void THintManager::OnGameMenuGetHint(void*) {
    // The host is tested first because the other two conditions go through it. A press is ignored
    // while the cursor carries a widget or the journal is open.
    if (!gGameHost || gGameHost->Cursor().GetAttachedWidget() || gGameHost->InGameMenu().IsJournalOpen())
        return;
    // Comes before the skip test, so difficulty 3 blocks both the hint and the skip.
    if (CurrentDifficulty() == 3) {
        ShowMessage(Loc.GetMessage(".\\HintManager.cpp", "Hint and skip function is blocked in professional mode..."));
        return;
    }
    const float now = hxGetGameTime();
    if (m_bSkipMode) {
        // A start time of 0 is a full button, whatever the clock says.
        if (m_fSkipStartTime == 0 || (now - m_fSkipStartTime) / GetSkipFillTime() >= 1)
            hxRegisterCallback::Run(m_CallBackName, nullptr);
        // In skip mode a press never reaches the hint below, even when the skip is still filling.
        return;
    }
    if (!m_bHintAvailable)
        return;
    gGameHost->SoundBank().Play(11, false);
    // The maker is expected to call one of the HintAt methods from inside MakeHint. The charge is
    // spent only after it returns true.
    if (!m_pHintMaker || !m_pHintMaker->MakeHint())
        return; // nothing to point at: the hint stays charged
    m_bHintAvailable = false;
    if (AnimationContainer* glow = Animation(kGlowLoop))
        glow->Stop();
    PlayWhole(kHintDown, false);
    // The recharge counts from the time of the press. NotZero keeps a press at clock 0 from
    // reading as already charged.
    m_fLastHintUse = NotZero(now);
}

void THintManager::OnGameMenuReset(void*) {
    // A reset the puzzle does not offer (a won one) does nothing.
    if (m_pHintMaker && m_pHintMaker->CanResetPuzzle())
        m_pHintMaker->ResetPuzzle();
}

// ---- every frame ----

void THintManager::Update() {
    // One clock reading serves both particles and the charge. The panel comes last, so it shows
    // the state left by OnHintReady, which UpdateCharge may call.
    const float now = hxGetGameTime();
    for (int i = 0; i < 2; ++i)
        UpdateParticle(i, now);
    UpdateCharge(now);
    UpdatePanel();
}

// Draws one hint from its age alone: first the line, then from three quarters of the flight the
// ring, so the two overlap for the last quarter.
void THintManager::UpdateParticle(int index, float now) {
    const Particle& particle = particles_[index];
    hxWidget* line = OptionalWidget(kLineWidgets[index]);
    hxWidget* ring = OptionalWidget(kRingWidgets[index]);
    // Covers an idle particle and one stamped at this very time; both stay hidden for this frame.
    if (particle.start == 0 || now <= particle.start) {
        if (line)
            line->SetIntByName("Visible", 0, 0);
        if (ring)
            ring->SetIntByName("Visible", 0, 0);
        return;
    }
    const float elapsed = now - particle.start, flight = particle.flightTime;

    if (line && elapsed < flight) {
        line->SetIntByName("Visible", 1, 0);
        const float width = line->GetFloatByName("Width"), height = line->GetFloatByName("Height");
        // Runs from just above 0 to just below 1, as the branch is entered only after the start
        // and before the flight ends.
        const float p = elapsed / flight;
        // The line runs from the button to where a line from it touches the ring.
        const float dx = particle.x - kButtonX, dy = particle.y - kButtonY;
        const float length = std::sqrt(dx * dx + dy * dy);
        float ux = dx, uy = dy;
        // A target on the button itself has no direction, and dividing by its length would give
        // values that are not numbers.
        if (length > 0.0001f) {
            ux /= length;
            uy /= length;
        }
        float ex, ey;
        // From inside the ring there is no tangent, and asin would get an argument above 1. A
        // point 50 pixels back from the target stands in; it is so near the button that the line
        // is made transparent below.
        if (length < kRingRadius) {
            ex = particle.x - kRingRadius * ux;
            ey = particle.y - kRingRadius * uy;
        } else {
            // The direction to the centre is turned by the tangent's angle. With the target 130
            // pixels away the right triangle has sides 50, 120 and 130, so the turn is about 22.6
            // degrees and the touching point lies 120 pixels from the button.
            const float turn = -std::asin(kRingRadius / length);
            const float c = std::cos(turn), s = std::sin(turn);
            const float reach = std::sqrt(length * length - kRingRadius * kRingRadius);
            ex = kButtonX + reach * (ux * c - uy * s);
            ey = kButtonY + reach * (ux * s + uy * c);
        }
        float lineDir[2] = {ex - kButtonX, ey - kButtonY};
        const float lineLength = std::sqrt(lineDir[0] * lineDir[0] + lineDir[1] * lineDir[1]);
        if (lineLength > 0.0001f) {
            lineDir[0] /= lineLength;
            lineDir[1] /= lineLength;
        }
        const float angle = GetVectorAngle(lineDir);
        // The line stops 100 pixels short of the ring and gets there at nine tenths of the flight.
        // A length of 500 leaves 400 to cover, of which 200 are done at p = 0.45. Lengths below
        // 100 give 0, not a step backwards.
        const float drawn = std::max(lineLength - 100.0f, 0.0f) * std::min(p * 1.1111112f, 1.0f);
        line->SetIntByName("Layer", 12, 0);
        // Half the widget's size is taken off so that its middle, not its corner, lies on the
        // computed point.
        line->SetFloatByName("Left", kButtonX + drawn * lineDir[0] - width * 0.5f, 0);
        line->SetFloatByName("Top", kButtonY + drawn * lineDir[1] - height * 0.5f, 0);
        line->SetFloatByName("Rotate", -90.0f - angle * 57.295776f, 0);
        line->SetFloatByName("TileAnimFrameIndex", p * 56.0f, 0);
        // The length test precedes both fades, so a short line stays transparent throughout.
        // Otherwise it is opaque up to p = 0.8 and at p = 0.9 has an alpha of about 127.
        if (lineLength < kShortestLine)
            line->SetPropertyByName("Color", "0", 0);
        else if (p < 0.8f)
            line->SetPropertyByName("Color", "0xFFFFFFFF", 0);
        else
            SetWhite(line, 255.0f * (1.0f - 5.0f * (p - 0.8f))); // fades over the last fifth
    } else if (line) {
        line->SetIntByName("Visible", 0, 0);
    }

    if (!ring)
        return;
    // For a flight of 1 second the ring appears at 0.75 and has faded out by 3.25.
    if (elapsed < 0.75f * flight) {
        ring->SetIntByName("Visible", 0, 0);
        return;
    }
    // The ring lives 2.5 s from three quarters of the flight.
    const float r = elapsed - 0.75f * flight, c = 0.4f * r;
    if (r <= 0)
        SetColor(ring, "0x%x", 0xffffffu);
    else if (c > 1)
        ring->SetPropertyByName("Color", "0", 0);
    else if (c < 0.1f)
        SetWhite(ring, 2550.0f * c);
    else if (c > 0.9f)
        SetWhite(ring, 255.0f * (1.0f - 10.0f * (c - 0.9f)));
    else
        ring->SetPropertyByName("Color", "0xFFFFFFFF", 0);
    ring->SetIntByName("Visible", 1, 0);
    ring->SetIntByName("Layer", 12, 0);
    // The widget's pointer offset, not its corner, is placed on the target.
    ring->SetFloatByName("Left", particle.x - ring->GetFloatByName("PointerX"), 0);
    ring->SetFloatByName("Top", particle.y - ring->GetFloatByName("PointerY"), 0);
    ring->SetFloatByName("TileAnimFrameIndex", c * 56.0f, 0);
    // Turned by 20 degrees on every call and not by elapsed time, so a full turn takes 18 updates
    // whatever the frame rate.
    ring->SetFloatByName("Rotate", ring->GetFloatByName("Rotate") - 20.0f, 0);
}

// Advances only the meter of the current mode. The hint's recharge is measured from its stamp, so
// it goes on during skip mode, and its completion is noticed at the first update after that mode
// ends.
void THintManager::UpdateCharge(float now) {
    if (m_bSkipMode) {
        // A start before the clock's zero (a mini-game that ran longer before than this
        // session) still fills; 0 means full.
        if (m_fSkipStartTime == 0)
            return;
        const float f = std::clamp((now - m_fSkipStartTime) / GetSkipFillTime(), 0.0f, 1.0f);
        ShowFrame(kSkipFill, int(f * kSkipFrames));
        // The clamp yields exactly 1 at the end, which makes the comparison reliable. Setting the
        // stamp to 0 then lets the glow start once instead of again on every frame.
        if (f == 1.0f) {
            m_fSkipStartTime = 0;
            PlayWhole(kGlowLoop, true);
        }
        return;
    }
    if (m_fLastHintUse == 0)
        return;
    const float f = std::clamp((now - m_fLastHintUse) / GetRechargeTime(), 0.0f, 1.0f);
    ShowFrame(kHintProgress, int(f * kHintFrames));
    if (f == 1.0f) {
        // The flag and the stamp are settled before the maker is told, so whatever its OnHintReady
        // changes, for instance by restarting the recharge, is not overwritten here.
        m_bHintAvailable = true;
        m_fLastHintUse = 0;
        if (m_pHintMaker)
            m_pHintMaker->OnHintReady();
        PlayWhole(kGlowLoop, true);
    }
}

void THintManager::UpdatePanel() {
    const bool skip = m_bSkipMode;
    hxWidget* skipText = OptionalWidget("GAMEMENU_skiptext");
    hxWidget* hintLabel = OptionalWidget("GAMEMENU_hinttext");
    // The labels are switched only as a pair, and the three button widgets further down only
    // together, so a partly loaded panel keeps what it shows.
    if (skipText && hintLabel) {
        skipText->SetIntByName("Visible", skip ? 1 : 0, 0);
        hintLabel->SetIntByName("Visible", skip ? 0 : 1, 0);
    }
    hxWidget* skipButton = OptionalWidget("GAMEMENU_skip_button");
    hxWidget* hintButton = OptionalWidget("GAMEMENU_hint_button");
    hxWidget* hintLight = OptionalWidget("GAMEMENU_hint_light");
    if (skipButton && hintButton && hintLight) {
        hintLight->SetIntByName("Visible", skip ? 0 : 1, 0);
        hintButton->SetIntByName("Visible", skip ? 0 : 1, 0);
        skipButton->SetIntByName("Visible", skip ? 1 : 0, 0);
    }
    // Replayed from its start every frame, the mode's animation holds the panel's pose.
    PlayWhole(skip ? kSkipMode : kGameMode, false);
    // The reset goes with the skip mode: a puzzle won, or left for a location, offers none.
    const bool reset = skip && m_pHintMaker && m_pHintMaker->CanResetPuzzle();
    for (const char* name : {"GAMEMENU_reset_button", "GAMEMENU_reset_light"})
        if (hxWidget* widget = OptionalWidget(name))
            widget->SetIntByName("Visible", reset ? 1 : 0, 0);
}

// ---- the saved game ----

void THintManager::SaveState(TiXmlElement* root) {
    TiXmlElement* element = SaveFile::ReplaceSection(root, kSaveElement);
    if (!element)
        return;
    const double now = hxGetGameTime();
    // Saved as seconds since the use, because the clock's own value does not carry over to another
    // session. A charged hint writes no attribute, and LoadState takes that absence to mean
    // charged.
    if (m_fLastHintUse != 0)
        element->SetAttribute("m_fLastHintUse", Zestra::SaturateToInt(now - m_fLastHintUse));
    element->SetAttribute("m_bSkipMode", m_bSkipMode ? 1 : 0);
    int skipSeconds = 0;
    // A button still filling is saved as at least 1 s: 0 would load as full.
    if (m_fSkipStartTime != 0)
        skipSeconds = std::max(1, Zestra::SaturateToInt(now - m_fSkipStartTime));
    element->SetAttribute("m_fSkipStartTime", skipSeconds);
    element->SetAttribute("m_CallBackName", m_CallBackName);
    element->SetAttribute("m_iCoinsCount", m_iCoinsCount);
    element->SetAttribute("m_bHintAvailable", m_bHintAvailable ? 1 : 0);
}

void THintManager::LoadState(TiXmlElement* root) {
    const TiXmlElement* element = root ? root->FirstChildElement(kSaveElement) : nullptr;
    // Without the section everything keeps its present value; nothing is reset.
    if (!element)
        return;
    const float now = hxGetGameTime();
    if (element->Attribute("m_fLastHintUse")) {
        // The stamp is rebuilt against the present clock: 12 saved seconds at clock 5 give -7, and
        // with a recharge of 20 the meter goes on from 60%.
        m_fLastHintUse = NotZero(now - SavedSeconds(element, "m_fLastHintUse"));
    } else {
        m_fLastHintUse = 0;
        // A stamp of 0 makes UpdateCharge leave the hint meter alone, so the full frames have to
        // be set here.
        ShowFrame(kHintProgress, kHintFrames);
        ShowFrame(kSkipFill, kSkipFrames);
    }
    m_bSkipMode = Zestra::SaveInt(element, "m_bSkipMode") != 0;
    const float skipSeconds = SavedSeconds(element, "m_fSkipStartTime");
    // A saved 0 must remain the mark for full; taking it from the clock would start the fill over.
    m_fSkipStartTime = skipSeconds != 0 ? NotZero(now - skipSeconds) : 0;
    m_iCoinsCount = Zestra::SaveInt(element, "m_iCoinsCount", 0, INT_MAX);
    m_bHintAvailable = Zestra::SaveInt(element, "m_bHintAvailable") != 0;
    // The name is run when the button is pressed: only a mini-game's registered skip.
    const char* name = element->Attribute("m_CallBackName");
    // The check looks in the table of registered callbacks, so a mini-game's skip must be
    // registered before the game is loaded, or its name is dropped.
    m_CallBackName = name && IsSkipCallbackName(name) ? name : "";
    if (name && *name && m_CallBackName.empty())
        Zestra::DebugPrintf("THintManager: the saved skip callback \"%s\" is not one; none is kept\n", name);
}
