/*
 * Load copies the tester switch and the two names from the settings store into members, and the
 * two queries then compare a player's name with those members without reading the store again.
 * Until Load has run, enabled_ is false and both queries answer false, even in a developer build.
 */
#include "game/app/TesterProfiles.h"

#include "framework/app/ZestraAppBase.h"
#include "platform/SettingsStore.h"

#include <cstdint>

namespace {

#ifdef VESPERIN_DEVELOPER_BUILD
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

// A player name is short; a longer value is no name.
constexpr uint32_t kMaxNameBytes = 256;

bool ReadName(Zestra::ZestraAppBase& app, const char* value, std::string& name) {
    char data[kMaxNameBytes] = {};
    uint32_t type = 0, size = sizeof data;
    if (!app.RegistryRead(value, &type, data, &size) || type != platform::REG_SZ)
        return false;
    std::string text(data, size);
    // When the data holds nothing but terminators, find_last_not_of gives npos, and npos + 1 wraps
    // to 0: the whole text is erased and the empty check below refuses it.
    text.erase(text.find_last_not_of('\0') + 1); // a stored string may keep its terminator
    if (text.empty())
        return false;
    name = text;
    return true;
}

} // namespace

void TTesterProfiles::Load(Zestra::ZestraAppBase& app) {
    int32_t on = 0;
    uint32_t type = 0, size = sizeof on;
    const bool stored = app.RegistryRead("TesterKeys", &type, &on, &size) && type == platform::REG_DWORD && size == 4;
    enabled_ = kDeveloperBuild || (stored && on != 0);
    ReadName(app, "TesterName1", names_[0]);
    ReadName(app, "TesterName2", names_[1]);
}

bool TTesterProfiles::IsTester(const std::string& player) const {
    return enabled_ && !player.empty() && (player == names_[0] || player == names_[1]);
}

bool TTesterProfiles::IsSecondTester(const std::string& player) const {
    return enabled_ && !player.empty() && player == names_[1];
}
