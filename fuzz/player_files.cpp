// The small ini files around the players: an options file read, written and read again
// (the second reading must give the first), the settings folder's "game.ini" naming the
// last player (only a name the validator takes, written back and read again), and the
// program folder's "game.ini" of install settings.
#include "fuzz/FuzzSupport.h"
#include "game/saves/PlayerProfiles.h"
#include "game/saves/PlayerSettings.h"
#include "game/saves/ProgramIni.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <string>

namespace {

bool Same(const TPlayerSettings& a, const TPlayerSettings& b) {
    return a.soundVolume == b.soundVolume && a.musicVolume == b.musicVolume && a.ambientVolume == b.ambientVolume &&
           a.muteAll == b.muteAll && a.windowed == b.windowed && a.customCursor == b.customCursor;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    PlayerProfiles::MakeSettingsFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string options = PlayerProfiles::IniFile("Fuzz");
    testing_support::WriteFileBytes(options, text);
    TPlayerSettings present;
    present.musicVolume = 0.3f;
    const TPlayerSettings read = TPlayerSettings::Read(options, present);
    for (float volume : {read.soundVolume, read.musicVolume, read.ambientVolume})
        if (!(volume >= 0.0f && volume <= 1.0f))
            std::abort();
    if (!read.Write(options) || !Same(TPlayerSettings::Read(options, present), read))
        std::abort();

    const std::string gameIni = PlayerProfiles::SettingsFolder() + "game.ini";
    testing_support::WriteFileBytes(gameIni, text);
    std::string name = PlayerProfiles::ReadLastPlayer();
    if (!name.empty() && !PlayerProfiles::IsValidName(name))
        std::abort();
    if (name.empty())
        name = "Ann";
    if (!PlayerProfiles::WriteLastPlayer(name) || PlayerProfiles::ReadLastPlayer() != name)
        std::abort();

    fuzz::WriteDataFile("game.ini", text);
    if (ReadProgramIni("DEMO_URL", 260).size() >= 260 || !ReadProgramIni("Vesperin2", 1).empty())
        std::abort();
    return 0;
}
