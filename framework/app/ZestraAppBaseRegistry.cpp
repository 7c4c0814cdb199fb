// The application object's registry settings. Every read and write goes through
// RegistryRead and RegistryWrite, which also keep a demo in step: a recording notes
// their results, a playback returns the noted results without touching the store.
#include "framework/Utilities.h"
#include "framework/app/ZestraAppBase.h"
#include "platform/SettingsStore.h"

#include <cstring>

namespace Zestra {

namespace {

// Far beyond any desktop, and far enough from the int limits for the window arithmetic.
constexpr int32_t kMaxWindowPosition = 1 << 20;
constexpr int32_t kMaxStoredMuteCount = 1 << 16;

// Key and value name of a value name that may carry a sub-key path.
void SplitValueName(const std::string& regKey, const std::string& name, std::string& key, std::string& value) {
    key = RemoveTrailingSlash("SOFTWARE\\" + regKey);
    size_t sep = name.rfind('\\');
    if (sep == std::string::npos) {
        value = name;
    } else {
        key += "\\" + name.substr(0, sep);
        value = name.substr(sep + 1);
    }
}

} // namespace

bool ZestraAppBase::RegistryWrite(const std::string& name, uint32_t type, const void* data, uint32_t size) {
    if (mConfig.regKey.empty())
        return false;
    if (mDemo.PlayingBack())
        return mDemo.Aborted() || mDemo.ReadRegistryWrite();
    platform::SettingsStore& store = *mSettings;
    std::string key, value;
    SplitValueName(mConfig.regKey, name, key, value);
    bool ok = (store.KeyExists(key) || store.CreateKey(key)) &&
              store.SetValue(key, value, type, std::string(static_cast<const char*>(data), size));
    mDemo.RecordRegistryWrite(ok);
    if (!ok)
        ReportSaveFailure(mSettingsFailureTold, GetString("SETTINGS_NOT_SAVED", "The settings could not be saved in ") +
                                                    store.ValuesFile(key));
    return ok;
}

void ZestraAppBase::WriteSettingString(const std::string& name, const std::string& value) {
    RegistryWrite(name, platform::REG_SZ, value.c_str(), uint32_t(value.size() + 1));
}

bool ZestraAppBase::RegistryRead(const std::string& name, uint32_t* type, void* data, uint32_t* size) {
    if (mConfig.regKey.empty())
        return false;
    if (mDemo.PlayingBack())
        return mDemo.Reading() && mDemo.ReadRegistryRead(*type, data, *size);
    platform::SettingsStore& store = *mSettings;
    std::string key, value, bytes;
    SplitValueName(mConfig.regKey, name, key, value);
    uint32_t foundType = 0;
    bool ok = store.QueryValue(key, value, foundType, bytes) && bytes.size() <= *size;
    if (ok) {
        std::memcpy(data, bytes.data(), bytes.size());
        *type = foundType;
        *size = uint32_t(bytes.size());
    }
    mDemo.RecordRegistryRead(ok, *type, data, *size);
    return ok;
}

void ZestraAppBase::RegistryErase(const std::string& name) {
    if (mConfig.regKey.empty())
        return;
    platform::SettingsStore& store = *mSettings;
    std::string key, value;
    SplitValueName(mConfig.regKey, name, key, value);
    store.DeleteValue(key, value);
}

void ZestraAppBase::LoadRegistrySettings() {
    mLife.settingsLoaded = true;
    mConfig.regKey = GetString("RegistryKey", mConfig.regKey);
    if (!mConfig.regKey.empty()) {
        // Each value counts only when it exists as a DWORD; otherwise the member keeps its value.
        auto readDword = [this](const char* name, int32_t& out) {
            uint32_t type = 0, size = 4;
            int32_t v = 0;
            if (!RegistryRead(name, &type, &v, &size) || type != platform::REG_DWORD || size != 4)
                return false;
            out = v;
            return true;
        };
        // The store is outside input: each value is held to the range its member can take
        // (volumes 0..100 percent, a mute count that nested mutes cannot overflow, window
        // positions on some screen).
        auto clamp = [](int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; };
        int32_t v;
        if (readDword("MusicVolume", v))
            mAudio.music = clamp(v, 0, 100) * 0.01;
        if (readDword("SfxVolume", v))
            mAudio.effects = clamp(v, 0, 100) * 0.01;
        if (readDword("Muted", v))
            mAudio.muteCount = clamp(v, 0, kMaxStoredMuteCount);
        if (readDword("PreferredX", v))
            mScreen.preferredX = clamp(v, -kMaxWindowPosition, kMaxWindowPosition);
        if (readDword("PreferredY", v))
            mScreen.preferredY = clamp(v, -kMaxWindowPosition, kMaxWindowPosition);
        if (readDword("WaitForVSync", v))
            mConfig.waitForVSync = v != 0;
        readDword("InProgress", v);
    }
    // A playback must leave the store as it found it: the run it repeats is not this one.
    if (!mOptions.screenSaverMode && !PlaybackRequested()) {
        int32_t one = 1;
        RegistryWrite("InProgress", platform::REG_DWORD, &one, 4);
    }
}

void ZestraAppBase::SaveRegistrySettings() {
    auto writeDword = [this](const char* name, int32_t value) {
        RegistryWrite(name, platform::REG_DWORD, &value, 4);
    };
    writeDword("MusicVolume", int32_t(mAudio.music * 100));
    writeDword("SfxVolume", int32_t(mAudio.effects * 100));
    writeDword("Muted", mAudio.muteCount - mAudio.autoMuteCount > 0 ? 1 : 0);
    writeDword("PreferredX", mScreen.preferredX);
    writeDword("PreferredY", mScreen.preferredY);
    writeDword("InProgress", 0);
    writeDword("WaitForVSync", mConfig.waitForVSync ? 1 : 0);
}

} // namespace Zestra
