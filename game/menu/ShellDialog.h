#pragma once
// What the shell's dialogs share: their layouts go on the top drawing layer, their text
// labels light up while a button under them is hovered, and a click on a button clicks.
#include <string>

class hxCallbackNames;
class hxWidget;

// Loads the layout and puts its widgets on layer 12; false when it could not be loaded.
bool LoadDialogLayout(const std::string& layout, bool loadScreenProperties);
// Unloads it (nothing when it is not loaded), first stopping the dialog's own animation
// when one is given: it would go on setting widgets that are gone.
void UnloadDialogLayout(const std::string& layout, const char* animation = nullptr);
// The widget of a dialog, or null (a missing one is reported as missing data).
hxWidget* FindDialogWidget(const char* name);
// Sets or clears the text label's hovered state, as when the pointer is over it; nothing
// when the label is missing.
void SetLabelHovered(const char* label, bool hovered);
// Registers the callback pair that lights the label and puts it out again.
void AddLabelHover(hxCallbackNames& names, const char* enter, const char* leave, const char* label);
// Sound effect 5, the click of every menu and dialog button.
void PlayClickSound();
