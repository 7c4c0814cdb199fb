/*
 * Reads one program setting and trims it to a buffer's capacity.
 */
#include "game/ProgramIni.h"

#include "framework/files/GroupFileSystem.h"
#include "platform/Profile.h"

std::string ReadProgramIni(const char* key, size_t bufferSize) {
    std::string value = platform::GetPrivateProfileString("Game", key, "", Zestra::GetGroupBaseFolder() + "game.ini");
    // A size of 1024 keeps 1023 characters. 0 means no limit and is tested first, because 0 - 1
    // would wrap around.
    if (bufferSize > 0 && value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}
