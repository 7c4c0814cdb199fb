// TOptions: the player's options file, a Windows ini file with one section [Game].
#include "game/GameApp.h"
#include "game/Menu.h"
#include "game/Options.h"
#include "engine/ui/hxManager.h"
#include "framework/sound/SoundEngine.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The three volumes in the order of the file: key, sound category.
const struct {
    const char* key;
    int category;
} kVolumes[] = {{"Sound Volume", 0}, {"Music Volume", 1}, {"Ambient Volume", 3}};

bool InEditor() { return (gGameApp && gGameApp->mEditorMode) || (g_pHxManager && g_pHxManager->EditorMode()); }

std::string PlayerIniFile() { return gGameApp ? gGameApp->PlayerSettingsFile() : std::string(); }

} // namespace

void TOptions::LoadPlayerSettings() {
    const std::string file = PlayerIniFile(); // nobody logged in: every key its default
    for (const auto& volume : kVolumes) {
        std::atomic<float>& live = Zestra::SoundCategoryVolumes[volume.category];
        const int percent = platform::GetPrivateProfileInt("Game", volume.key, int(live.load() * 100.0f), file);
        // A negative number is no volume: silence, not full volume.
        live = std::clamp(float(percent) * 0.01f, 0.0f, 1.0f);
    }
    SetMute(platform::GetPrivateProfileInt("Game", "MuteAll", 0, file) != 0);
    if (!gGameApp)
        return;
    if (!InEditor())
        gGameApp->ChangeScreenModeWindowed(platform::GetPrivateProfileInt("Game", "Windowed", 0, file) != 0);
    gGameApp->SetCustomCursor(platform::GetPrivateProfileInt("Game", "CustomCursor", 1, file) != 0);
}

void TOptions::WritePlayerSettings() {
    const std::string file = PlayerIniFile();
    if (file.empty() || InEditor() || !gGameApp)
        return;
    for (const auto& volume : kVolumes) {
        // Rounded: the integer part of a float that is a hundredth short would lose a
        // point of volume at every save.
        const long percent = std::lround(Zestra::SoundCategoryVolumes[volume.category].load() * 100.0f);
        platform::WritePrivateProfileString("Game", volume.key, std::to_string(percent).c_str(), file);
    }
    platform::WritePrivateProfileString("Game", "MuteAll", mute_ ? "1" : "0", file);
    platform::WritePrivateProfileString("Game", "Windowed", gGameApp->mConfig.windowed ? "1" : "0", file);
    platform::WritePrivateProfileString("Game", "CustomCursor", gGameApp->mCustomCursor ? "1" : "0", file);
}
