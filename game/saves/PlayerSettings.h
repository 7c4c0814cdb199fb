#pragma once
// A player's options file: "<player>.ini" in the settings folder, section [Game], with the
// three volumes (0 to 100), mute all, the window mode and the drawn cursor.
#include <string>

struct TPlayerSettings {
    float soundVolume = 0.85f, musicVolume = 0.85f, ambientVolume = 0.85f; // 0 to 1
    bool muteAll = false;
    bool windowed = false;
    bool customCursor = true;

    // The file's values; a missing file or key gives the present volumes and the fixed
    // defaults of the flags. Volumes are clamped to 0 to 100, a negative one reads as 0.
    static TPlayerSettings Read(const std::string& iniFile, const TPlayerSettings& present);
    // All six keys in one write of the file, in their fixed order; false when it failed.
    bool Write(const std::string& iniFile) const;
};
