#pragma once
// The logged-in player and the name entry: the first start's name, a new player's name
// and a player's new name. The name, its files in the settings folder, and the
// "game.ini" there that remembers the last player.
#include "engine/ui/hxRegisterCallback.h"
#include "framework/widgets/EditWidget.h"

#include <string>

class TLogin;

// The name box's listener: Enter confirms, only name characters pass, the prompt and
// texts of 16 characters are refused. A press into the box while it still shows the
// prompt empties it, so that what is typed after the click is the name.
class TLoginNameListener : public Zestra::EditListener {
public:
    explicit TLoginNameListener(TLogin& login) : login_(login) {}
    bool FilterEditChar(int id, char c) override;
    bool FilterEditText(int id, const std::string& text) override;
    void OnEditPressed() override;

private:
    TLogin& login_;
};

class TLogin {
public:
    // The name entry's modes.
    enum { kFirstLogin = 0, kNewName = 1, kNewPlayer = 2 };

    // Registers "LoginOnOK" and reads the last player's name.
    TLogin();

    // Opens the name entry; the first login's only while nobody is logged in.
    void Show(int mode);
    // "LoginOnOK" (and Enter in the name box).
    void OnOK(void* sender);

    void ReadPlayerName();
    // Remembers the logged-in player in the settings folder's "game.ini".
    bool WritePlayerName();
    // A name the player-name validator refuses logs nobody in.
    void SetPlayerName(const std::string& name);
    std::string GetPlayerName() const { return name_; }
    bool IsLoggedIn() const { return !name_.empty(); }
    // Settings folder + name + ".xml" or ".ini"; empty while nobody is logged in.
    std::string GetSaveFilePath() const;
    std::string GetIniFilePath() const;
    bool IsShown() const { return shown_; }
    // The widget (or its parent) belongs to the open name entry.
    bool Holds(const Zestra::Widget* widget) const;
    // What the name box shows when the new-name entry opens.
    void SetEditText(const std::string& text) { editText_ = text; }

private:
    friend class TLoginNameListener;
    Zestra::EditWidget* NameBox() const;

    TLoginNameListener listener_{*this};
    std::string name_;
    std::string editText_;
    bool shown_ = false;
    int mode_ = kFirstLogin;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
