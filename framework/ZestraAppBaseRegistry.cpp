// The application object's registry settings. Every read and write goes through
// RegistryRead and RegistryWrite, which also keep a demo in step: a recording notes
// their results, a playback returns the noted results without touching the store.
#include "framework/Utilities.h"
#include "framework/ZestraAppBase.h"
#include "platform/SettingsStore.h"

#include <cstring>

namespace Zestra {

namespace {

enum { kDemoRegistryRead = 11, kDemoRegistryWrite = 12 };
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
    if (mRegKey.empty())
        return false;
    if (mPlayingBack) {
        if (mPlaybackAborted)
            return true;
        BeginDemoRead();
        return mDemoStream.ReadBits(1, false) != 0;
    }
    platform::SettingsStore& store = mSettings ? *mSettings : platform::CurrentSettingsStore();
    std::string key, value;
    SplitValueName(mRegKey, name, key, value);
    bool ok = (store.KeyExists(key) || store.CreateKey(key)) &&
              store.SetValue(key, value, type, std::string(static_cast<const char*>(data), size));
    if (mRecording && !mShuttingDown) {
        WriteDemoMessageHeader();
        mDemoStream.WriteBits(0, 1);
        mDemoStream.WriteBits(kDemoRegistryWrite, 5);
        mDemoStream.WriteBits(ok ? 1 : 0, 1);
    }
    return ok;
}

bool ZestraAppBase::RegistryRead(const std::string& name, uint32_t* type, void* data, uint32_t* size) {
    if (mRegKey.empty())
        return false;
    if (mPlayingBack) {
        if (mPlaybackAborted)
            return false;
        BeginDemoRead();
        if (mDemoStream.ReadBits(1, false) == 0)
            return false;
        uint32_t recordedType = uint32_t(mDemoStream.ReadInt32());
        uint32_t recordedSize = uint32_t(mDemoStream.ReadInt32());
        // Never more than the stream holds, never more than the caller's buffer.
        int64_t available = mDemoStream.BitsLeft() / 8;
        if (int64_t(recordedSize) > available || recordedSize > *size) {
            for (int64_t i = 0; i < int64_t(recordedSize) && i < available; ++i)
                mDemoStream.GetByte();
            return false;
        }
        mDemoStream.GetBytes(static_cast<uint8_t*>(data), int(recordedSize));
        *type = recordedType;
        *size = recordedSize;
        return true;
    }
    platform::SettingsStore& store = mSettings ? *mSettings : platform::CurrentSettingsStore();
    std::string key, value, bytes;
    SplitValueName(mRegKey, name, key, value);
    uint32_t foundType = 0;
    bool ok = store.QueryValue(key, value, foundType, bytes) && bytes.size() <= *size;
    if (ok) {
        std::memcpy(data, bytes.data(), bytes.size());
        *type = foundType;
        *size = uint32_t(bytes.size());
    }
    if (mRecording && !mShuttingDown) {
        WriteDemoMessageHeader();
        mDemoStream.WriteBits(0, 1);
        mDemoStream.WriteBits(kDemoRegistryRead, 5);
        mDemoStream.WriteBits(ok ? 1 : 0, 1);
        if (ok) {
            mDemoStream.WriteInt32(int32_t(*type));
            mDemoStream.WriteInt32(int32_t(*size));
            mDemoStream.PutBytes(int(*size), static_cast<const uint8_t*>(data));
        }
    }
    return ok;
}

void ZestraAppBase::RegistryErase(const std::string& name) {
    if (mRegKey.empty())
        return;
    platform::SettingsStore& store = mSettings ? *mSettings : platform::CurrentSettingsStore();
    std::string key, value;
    SplitValueName(mRegKey, name, key, value);
    store.DeleteValue(key, value);
}

void ZestraAppBase::LoadRegistrySettings() {
    mSettingsLoaded = true;
    mRegKey = GetString("RegistryKey", mRegKey);
    if (!mRegKey.empty()) {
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
            mMusicVolume = clamp(v, 0, 100) * 0.01;
        if (readDword("SfxVolume", v))
            mSfxVolume = clamp(v, 0, 100) * 0.01;
        if (readDword("Muted", v))
            mMuteCount = clamp(v, 0, kMaxStoredMuteCount);
        if (readDword("PreferredX", v))
            mPreferredX = clamp(v, -kMaxWindowPosition, kMaxWindowPosition);
        if (readDword("PreferredY", v))
            mPreferredY = clamp(v, -kMaxWindowPosition, kMaxWindowPosition);
        if (readDword("WaitForVSync", v))
            mWaitForVSync = v != 0;
        readDword("InProgress", v);
    }
    if (!mScreenSaverMode) {
        int32_t one = 1;
        RegistryWrite("InProgress", platform::REG_DWORD, &one, 4);
    }
}

void ZestraAppBase::SaveRegistrySettings() {
    auto writeDword = [this](const char* name, int32_t value) {
        RegistryWrite(name, platform::REG_DWORD, &value, 4);
    };
    writeDword("MusicVolume", int32_t(mMusicVolume * 100));
    writeDword("SfxVolume", int32_t(mSfxVolume * 100));
    writeDword("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    writeDword("PreferredX", mPreferredX);
    writeDword("PreferredY", mPreferredY);
    writeDword("InProgress", 0);
    writeDword("WaitForVSync", mWaitForVSync ? 1 : 0);
}

} // namespace Zestra
