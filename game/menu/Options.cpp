/*
 * Moves the options between the dialog's controls, the live values and the player's file. Show
 * takes a snapshot of the values in effect and fills the controls from them; from then on a moved
 * slider or a clicked box changes the live values at once. OK applies the controls a last time and
 * writes the file, while Cancel puts the snapshot back. PresentSettings and ApplySettings are the
 * one way to collect and to set all values together, shared by the dialog and by loading and
 * writing a player's file.
 */
#include "game/menu/Options.h"

#include "engine/ui/GameClock.h"
#include "engine/ui/hxWidget.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/sound/SoundEngine.h"
#include "framework/widgets/Widget.h"
#include "game/GameHost.h"
#include "game/menu/ShellDialog.h"
#include "game/panels/InGameMenu.h"
#include "game/saves/PlayerProfiles.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kLayout = "screen\\Options\\layout.xml";
// The sound categories of the effects, the music and the ambience.
const int kEffects = 0, kMusic = 1, kAmbience = 3;
// Mute all: the effects, the music, category 2 and the ambience.
const uint16_t kMuteAll = 0x000F;

// Null when the widget is missing, when it has no framework widget and when that is of another
// type, so callers need a single test before they use the control.
template <class T>
T* FindControl(const char* name) {
    hxWidget* widget = FindDialogWidget(name);
    return widget ? dynamic_cast<T*>(widget->GetFrameworkWidget()) : nullptr;
}

} // namespace

TOptions::TOptions() {
    callbacks_.Add("OptionsOK", this, &TOptions::OnOK);
    callbacks_.Add("OptionsCancel", this, &TOptions::OnCancel);
    callbacks_.Add("OptionsCredits", this, &TOptions::OnCredits);
    callbacks_.Add("OptionsMusicL", this, &TOptions::OnMusicLeft);
    callbacks_.Add("OptionsMusicR", this, &TOptions::OnMusicRight);
    callbacks_.Add("OptionsSfxL", this, &TOptions::OnSfxLeft);
    callbacks_.Add("OptionsSfxR", this, &TOptions::OnSfxRight);
    AddLabelHover(callbacks_, "GameOptions_MouseEnter", "GameOptions_MouseLeave", "options_ok_text");
}

// The id and value are not looked at: ApplyControls reads all the controls afresh, so it does not
// matter which one changed.
void TOptions::OnSliderMoved(int, double) { ApplyControls(); }
void TOptions::OnCheckChanged(int, bool) { ApplyControls(); }

// Bits above the lowest four are left alone: a mask of 0x0010 becomes 0x001F when muted and 0x0010
// again when the mute is lifted.
void TOptions::SetMute(bool mute) {
    m_bMute = mute;
    // The audio pump reads the mask: one atomic change of the four bits.
    if (mute)
        Zestra::SoundMuteMask.fetch_or(kMuteAll);
    else
        Zestra::SoundMuteMask.fetch_and(uint16_t(~kMuteAll));
}

void TOptions::Show() {
    // Taken before the controls get their listener, so it holds the values from before the dialog
    // could change any of them. OnCancel depends on that.
    shownWith_ = PresentSettings();
    LoadDialogLayout(kLayout, false);
    const struct {
        const char* name;
        int category;
    } sliders[] = {{"options_music_slider", kMusic}, {"options_sfx_slider", kEffects}};
    for (const auto& entry : sliders)
        if (auto* slider = FindControl<Zestra::Slider>(entry.name)) {
            slider->listener = this;
            slider->SetValue(double(Zestra::SoundCategoryVolumes[entry.category].load()));
        }
    // Bit 0 is enough to tell mute all, since SetMute changes the four bits together. The full
    // screen box shows the opposite of the config's windowed flag.
    const struct {
        const char* name;
        bool checked;
    } boxes[] = {
        {"options_checkbox_muteall", (Zestra::SoundMuteMask.load() & 1) != 0},
        {"options_checkbox_fullscreen", gGameHost && !gGameHost->App().mConfig.windowed},
        {"options_checkbox_customcursor", gGameHost && gGameHost->CustomCursor()},
    };
    for (const auto& entry : boxes)
        if (auto* box = FindControl<Zestra::Checkbox>(entry.name)) {
            box->listener = this;
            box->SetChecked(entry.checked, false);
        }
    shown_ = true;
}

void TOptions::ApplyControls() {
    if (auto* slider = FindControl<Zestra::Slider>("options_music_slider"))
        Zestra::SoundCategoryVolumes[kMusic] = float(std::clamp(slider->value, 0.0, 1.0));
    if (auto* slider = FindControl<Zestra::Slider>("options_sfx_slider"))
        Zestra::SoundCategoryVolumes[kEffects] = float(std::clamp(slider->value, 0.0, 1.0));
    if (auto* box = FindControl<Zestra::Checkbox>("options_checkbox_muteall"))
        SetMute(box->IsChecked());
    // Volumes and mute belong to the sound engine and work without a game host; only the window
    // mode and the cursor below need one.
    if (!gGameHost)
        return;
    if (auto* box = FindControl<Zestra::Checkbox>("options_checkbox_fullscreen"))
        gGameHost->App().ChangeScreenModeWindowed(!box->IsChecked()); // nothing when the mode stays
    if (auto* box = FindControl<Zestra::Checkbox>("options_checkbox_customcursor"))
        gGameHost->SetCustomCursor(box->IsChecked());
}

void TOptions::FollowScreenMode() {
    if (!shown_ || !gGameHost)
        return;
    // Cancel restores this snapshot and OK reads the box, so both have to take over the new mode,
    // or closing the dialog would undo the switch.
    shownWith_.windowed = gGameHost->App().mConfig.windowed;
    if (auto* box = FindControl<Zestra::Checkbox>("options_checkbox_fullscreen"))
        box->SetChecked(!shownWith_.windowed, false);
}

// A volume kept as the float 0.7 comes back as about 0.69999999; a step of 0.1 gives 0.79999999,
// which rounds to 80 hundredths and so to 0.8. Near the end, 0.95 plus 0.1 gives 1.05 and is
// clamped to 1.
void TOptions::StepSlider(const char* name, double step) {
    auto* slider = FindControl<Zestra::Slider>(name);
    if (!slider)
        return;
    // Kept on whole hundredths, so that tenths stay tenths however often they are stepped.
    slider->SetValue(std::clamp(std::round((slider->value + step) * 100.0) / 100.0, 0.0, 1.0));
}

void TOptions::OnOK(void*) {
    // The dialog also opens from the in-game menu, so closing it releases that menu's pause flag
    // and the paused game clock together, here and in OnCancel.
    if (gGameHost)
        gGameHost->InGameMenu().m_bPauseGameTime = false;
    hxPauseGameTime(false);
    PlayClickSound();
    // The order matters: the file is written from the live values, so the controls must be applied
    // first, including sliders moved with the arrow buttons. Both must happen before the layout
    // and its controls are unloaded.
    ApplyControls();
    WritePlayerSettings();
    UnloadDialogLayout(kLayout);
    shown_ = false;
}

void TOptions::OnCancel(void*) {
    if (gGameHost)
        gGameHost->InGameMenu().m_bPauseGameTime = false;
    hxPauseGameTime(false);
    PlayClickSound();
    // The controls have been changing the live values all along, so closing the dialog is not
    // enough to undo them.
    ApplySettings(shownWith_);
    UnloadDialogLayout(kLayout);
    shown_ = false;
}

// The options dialog's side of the file: the values in effect, read and written.

TPlayerSettings TOptions::PresentSettings() const {
    TPlayerSettings present;
    present.soundVolume = Zestra::SoundCategoryVolumes[kEffects];
    present.musicVolume = Zestra::SoundCategoryVolumes[kMusic];
    present.ambientVolume = Zestra::SoundCategoryVolumes[kAmbience];
    present.muteAll = m_bMute;
    // Without a game host these two fields keep the defaults of TPlayerSettings.
    if (gGameHost) {
        present.windowed = gGameHost->App().mConfig.windowed;
        present.customCursor = gGameHost->CustomCursor();
    }
    return present;
}

void TOptions::ApplySettings(const TPlayerSettings& settings) {
    Zestra::SoundCategoryVolumes[kEffects] = settings.soundVolume;
    Zestra::SoundCategoryVolumes[kMusic] = settings.musicVolume;
    Zestra::SoundCategoryVolumes[kAmbience] = settings.ambientVolume;
    if (gGameHost) {
        if (!gGameHost->EditorMode())
            gGameHost->App().ChangeScreenModeWindowed(settings.windowed);
        gGameHost->SetCustomCursor(settings.customCursor);
    }
    SetMute(settings.muteAll);
}

void TOptions::LoadPlayerSettings() {
    const std::string file = gGameHost ? gGameHost->PlayerSettingsFile() : std::string();
    // The values in effect are handed to Read as the ones to fall back on; this is how the volumes
    // stay as they are while nobody is logged in.
    ApplySettings(TPlayerSettings::Read(file, PresentSettings()));
}

bool TOptions::WritePlayerSettings() {
    if (!gGameHost || gGameHost->EditorMode())
        return false;
    const std::string file = gGameHost->PlayerSettingsFile();
    // Each step runs only if the one before succeeded: with no player there is no file name, so no
    // folder is made either.
    return !file.empty() && PlayerProfiles::MakeSettingsFolder() && PresentSettings().Write(file);
}
