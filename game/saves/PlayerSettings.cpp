#include "game/saves/PlayerSettings.h"

#include "game/saves/PlayerProfiles.h"

#include "platform/Profile.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const char* const kSection = "Game";

// The keys in the order they are written: the volumes, then the flags.
const struct {
    const char* key;
    float TPlayerSettings::*value;
} kVolumes[] = {
    {"Sound Volume", &TPlayerSettings::soundVolume},
    {"Music Volume", &TPlayerSettings::musicVolume},
    {"Ambient Volume", &TPlayerSettings::ambientVolume},
};

const struct {
    const char* key;
    bool TPlayerSettings::*value;
    bool byDefault;
} kFlags[] = {
    {"MuteAll", &TPlayerSettings::muteAll, false},
    {"Windowed", &TPlayerSettings::windowed, false},
    {"CustomCursor", &TPlayerSettings::customCursor, true},
};

// A volume as the file's whole number: rounded, so that every number read back is written
// back unchanged (0.53 x 100 lies just below 53 in floating point).
int VolumePercent(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f)); }

} // namespace

TPlayerSettings TPlayerSettings::Read(const std::string& iniFile, const TPlayerSettings& present) {
    TPlayerSettings read = present;
    // No file, or none the game may read: the present volumes and the default flags.
    const bool readable = !iniFile.empty() && PlayerProfiles::ClaimFile(iniFile);
    for (const auto& volume : kVolumes) {
        int percent = VolumePercent(present.*volume.value);
        if (readable)
            percent = platform::GetPrivateProfileInt(kSection, volume.key, percent, iniFile);
        read.*volume.value = float(std::clamp(percent, 0, 100) * 0.01);
    }
    for (const auto& flag : kFlags)
        read.*flag.value =
            !readable ? flag.byDefault
                      : platform::GetPrivateProfileInt(kSection, flag.key, flag.byDefault ? 1 : 0, iniFile) != 0;
    return read;
}

bool TPlayerSettings::Write(const std::string& iniFile) const {
    if (iniFile.empty() || !PlayerProfiles::ClaimFile(iniFile))
        return false;
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& volume : kVolumes)
        values.emplace_back(volume.key, std::to_string(VolumePercent(this->*volume.value)));
    for (const auto& flag : kFlags)
        values.emplace_back(flag.key, this->*flag.value ? "1" : "0");
    return platform::WritePrivateProfileValues(kSection, values, iniFile);
}
