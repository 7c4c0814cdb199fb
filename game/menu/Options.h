#pragma once
// The options dialog of the main menu and the in-game menu, and the keeper of each
// player's options file: the effects, music and ambience volumes, mute all, full screen
// and the game's own cursor. The dialog edits the live values: a slider or box takes
// effect at once, OK writes the player's file.
#include "engine/ui/hxRegisterCallback.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "game/saves/PlayerSettings.h"

class TOptions : public Zestra::SliderListener, public Zestra::CheckboxListener {
public:
    TOptions();
    ~TOptions() override = default;

    void OnSliderMoved(int id, double value) override;
    void OnCheckChanged(int id, bool checked) override;
    virtual void Show();
    // The game's start-up: the logged-in player's options.
    virtual void Init() { LoadPlayerSettings(); }

    // Reads the logged-in player's options file and puts its values in effect (the window
    // mode not in editor mode); nobody logged in keeps the volumes in effect.
    void LoadPlayerSettings();
    // Writes the values in effect to the logged-in player's file; nothing in editor mode
    // or while nobody is logged in (false).
    bool WritePlayerSettings();
    // The dialog's controls into the live values; a control that is missing changes nothing.
    void ApplyControls();
    // "OptionsOK".
    void OnOK(void* sender);
    // "OptionsCancel": the values the dialog opened with are put back and nothing is
    // written.
    void OnCancel(void* sender);
    bool IsShown() const { return shown_; }
    // The window mode was switched outside the dialog (Alt+Enter): the open dialog's box
    // follows, and neither OK nor cancel switches it back.
    void FollowScreenMode();

    // The dialog's own copy of mute all.
    bool m_bMute = false;

private:
    TPlayerSettings PresentSettings() const;
    // Puts the values in effect (the window mode not in editor mode).
    void ApplySettings(const TPlayerSettings& settings);
    // "OptionsMusicL" ... "OptionsSfxR": the slider moves a tenth; the sound follows at the
    // next change of another control or at OK.
    void StepSlider(const char* slider, double step);
    void OnMusicLeft(void*) { StepSlider("options_music_slider", -0.1); }
    void OnMusicRight(void*) { StepSlider("options_music_slider", 0.1); }
    void OnSfxLeft(void*) { StepSlider("options_sfx_slider", -0.1); }
    void OnSfxRight(void*) { StepSlider("options_sfx_slider", 0.1); }
    void OnCredits(void*) {}
    // Mute all: the flag and the engine's four mute bits together.
    void SetMute(bool mute);

    bool shown_ = false;
    TPlayerSettings shownWith_; // the values in effect when the dialog opened
    hxCallbackNames callbacks_; // last: its names reach the members above
};
