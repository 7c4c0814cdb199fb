// A player's saved game as the main menu's Play finds it: checked, resumed only in a state
// the game saves in, and a file it cannot use moved aside with its bytes, an empty save
// left in its place.
#include "fuzz/FuzzSupport.h"
#include "game/GameStates.h"
#include "game/saves/PlayerProfiles.h"
#include "game/saves/SaveFile.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tinyxml.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    PlayerProfiles::MakeSettingsFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = PlayerProfiles::SaveFile("Fuzz");
    testing_support::WriteFileBytes(path, bytes);
    TiXmlDocument doc;
    switch (SaveFile::Read(path, doc)) {
    case SaveFile::Check::Usable: {
        const TiXmlElement* root = doc.FirstChildElement("GameApp");
        int version = 0, state = 0;
        if (!root || !root->Attribute("version", &version) || version != SaveFile::kVersion ||
            !root->Attribute("state", &state) || state < kFirstSceneState || state > kLastSceneState)
            std::abort();
        break;
    }
    case SaveFile::Check::Fresh:
        if (size != 0)
            std::abort();
        break;
    case SaveFile::Check::Rejected: {
        const std::string aside = SaveFile::MoveAside(path);
        if (aside.empty() || testing_support::ReadFileBytes(aside) != bytes || testing_support::ReadFileBytes(path) != "")
            std::abort();
        std::remove(aside.c_str());
        break;
    }
    case SaveFile::Check::Missing:
        std::abort();
    }
    return 0;
}
