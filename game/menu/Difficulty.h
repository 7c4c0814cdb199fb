#pragma once
// The difficulty dialog before a new game, and the game's difficulty level. Its three
// check boxes act as radio buttons; OK starts the main menu's play fade-out.
#include "engine/ui/hxRegisterCallback.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"

class TDifficulty : public Zestra::SliderListener, public Zestra::CheckboxListener {
public:
    TDifficulty();
    ~TDifficulty() override = default;

    // Opens at level 1, whatever was chosen before.
    virtual void Show();
    // The boxes carry the ids 1 to 3: the box's level is chosen, checked or not.
    void OnCheckChanged(int id, bool checked) override;
    // "DifficultyOnOK".
    void OnOK(void* sender);
    // The level's text for the dialog; empty for 0 and any other number.
    static const char* LevelText(int level);

    // 0 until chosen, then 1 to 3.
    int m_iDifficulty = 0;

private:
    void Refresh();

    hxCallbackNames callbacks_; // last: its names reach the members above
};
