#pragma once
// The settings store's tester values for a player's profile, written before the game
// starts: the tester keys on or off, and the second profile's name unless empty.
#include "platform/SettingsStore.h"
#include "tests/support/GameDriver.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

inline void WriteTesterSetting(testing_support::GameProfile& profile, bool on, const std::string& secondName) {
    platform::SettingsStore store(profile.ConfigFolder());
    const std::string key = "SOFTWARE\\Brightfold\\ZestraAppFramework\\Vesperin3_QV";
    ASSERT_TRUE(store.CreateKey(key));
    const int32_t value = on ? 1 : 0;
    ASSERT_TRUE(
        store.SetValue(key, "TesterKeys", platform::REG_DWORD, std::string(reinterpret_cast<const char*>(&value), 4)));
    if (!secondName.empty()) {
        ASSERT_TRUE(store.SetValue(key, "TesterName2", platform::REG_SZ, secondName + '\0'));
    }
}
