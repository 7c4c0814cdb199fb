#pragma once
// Well-known folders, as logical (Windows-1252) paths ending in '/'.
#include <string>

namespace platform {

// $XDG_DATA_HOME, else ~/.local/share.
std::string UserDataFolder();
// $XDG_CONFIG_HOME, else ~/.config.
std::string UserConfigFolder();
// $XDG_RUNTIME_DIR, else the temporary folder.
std::string RuntimeFolder();
// The folder of the running executable.
std::string ExecutableFolder();
// The program file itself (Windows-style name); empty when unknown.
std::string ExecutablePath();
std::string CurrentFolder();
bool ChangeCurrentFolder(const std::string& path);
// Creates a folder and every missing parent; true when it exists afterwards.
bool CreateFolderTree(const std::string& path);

} // namespace platform
