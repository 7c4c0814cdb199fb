#pragma once
// The options dialog of the main menu and the in-game menu, and the keeper of each
// player's options file: the effects, music and ambience volumes, mute all, full screen
// and the game's own cursor. The dialog edits the live values: a slider or box takes
// effect at once, OK writes the player's file.
#include "engine/ui/hxRegisterCallback.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"

class TOptions : public Zestra::SliderListener, public Zestra::CheckboxListener {
public:
    TOptions();
    ~TOptions() override = default;

    void OnSliderMoved(int id, double value) override;
    void OnCheckChanged(int id, bool checked) override;
    virtual void Show();
    // The game's start-up: the logged-in player's options.
    virtual void Init() { LoadPlayerSettings(); }

    // The logged-in player's options file into the live values (defaults without one).
    void LoadPlayerSettings();
    // The live values into the player's options file; nothing with nobody logged in or in
    // the editor.
    void WritePlayerSettings();
    // The dialog's controls into the live values; a control that is missing changes nothing.
    void ApplyControls();
    // "OptionsOK".
    void OnOK(void* sender);
    bool IsShown() const { return shown_; }
    bool IsMuted() const { return mute_; }

private:
    // "OptionsMusicL" ... "OptionsSfxR": the slider moves a tenth; the sound follows at the
    // next change of another control or at OK.
    void StepSlider(const char* slider, double step);
    void OnMusicLeft(void*) { StepSlider("options_music_slider", -0.1); }
    void OnMusicRight(void*) { StepSlider("options_music_slider", 0.1); }
    void OnSfxLeft(void*) { StepSlider("options_sfx_slider", -0.1); }
    void OnSfxRight(void*) { StepSlider("options_sfx_slider", 0.1); }
    void OnCredits(void*) {}
    void SetMute(bool mute);

    bool mute_ = false;
    bool shown_ = false;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
