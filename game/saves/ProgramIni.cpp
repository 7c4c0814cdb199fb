/*
 * Fetches one setting from game.ini and trims it: with bufferChars 8, ten characters become seven;
 * with 0 nothing is cut.
 */
#include "game/saves/ProgramIni.h"

#include "framework/files/GroupFileSystem.h"
#include "platform/Profile.h"

std::string ReadProgramIni(const std::string& key, size_t bufferChars) {
    std::string value = platform::GetPrivateProfileString("Game", key, "", Zestra::GetGroupBaseFolder() + "game.ini");
    if (bufferChars > 0 && value.size() >= bufferChars)
        value.resize(bufferChars - 1);
    return value;
}
