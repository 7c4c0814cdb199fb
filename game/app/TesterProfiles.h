#pragma once
// The two tester profiles: players whose names unlock the tester keys (overlay, skip,
// hint, skip callback) and, for the second, the scenes' tester item grants. A developer
// setting in the framework's settings store, off unless "TesterKeys" there or a developer
// build turns it on: a player's name alone never unlocks anything.
#include <string>

namespace Zestra {
class ZestraAppBase;
}

class TTesterProfiles {
public:
    // The names until the store holds others.
    static constexpr const char* kDefaultNames[2] = {"Tester1", "Tester2"};

    // Reads "TesterKeys" (DWORD) and "TesterName1", "TesterName2" (strings) under the
    // application's key; a value missing or of another type keeps its default.
    void Load(Zestra::ZestraAppBase& app);
    bool Enabled() const { return enabled_; }
    // The whole name, letter case counting, of either profile; false while disabled.
    bool IsTester(const std::string& player) const;
    // The second profile, the one the item grants go to.
    bool IsSecondTester(const std::string& player) const;

private:
    bool enabled_ = false;
    std::string names_[2] = {kDefaultNames[0], kDefaultNames[1]};
};
