#pragma once
// What the game-wide panels (hint, found, tutorial windows, in-game menu, trailers) share
// in reaching their layouts' widgets: a widget a panel cannot work without is reported
// when missing (the missing-data report and a debug line) and the step that needed it does
// nothing; a widget a panel checks for is looked up quietly.
#include <string>
#include <string_view>

class ThxFunctorBase;
class hxWidget;

// The widget, or null with the miss reported for who.
hxWidget* PanelWidget(const char* name, const char* who);
// The widget, or null without a report.
hxWidget* OptionalWidget(std::string_view name);
// Sets the property when the widget exists.
void SetOptionalProperty(const std::string& widget, const char* property, const std::string& text);
// Puts every widget of a loaded layout on the top drawing layer; false when not loaded.
bool PutLayoutOnTop(const std::string& layout);
// Plays an animation file over its working range; a missing file asked for with an end
// callback and no loop ends at the next update and still runs it.
void PlayWorkingRange(const std::string& path, bool loop, ThxFunctorBase* onEnd);
