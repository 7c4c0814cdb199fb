#pragma once
// The sound engine's view of the group file system: sound files by their logical names.
#include "framework/files/SoundHeader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zestra {

// The header the file table keeps for a sound file; false when the file is not in the table.
bool FindSoundFileHeader(const std::string& path, SoundHeader& header);
bool SoundFileExists(const std::string& path);
// The whole file; false when it is missing or cannot be read whole.
bool ReadSoundFile(const std::string& path, std::vector<uint8_t>& bytes);

} // namespace Zestra
