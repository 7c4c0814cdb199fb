#pragma once
// XML documents of the data files: read through the group file system, falling back to a
// plain file, and written under a temporary name that replaces the old file only after a
// complete write.
#include <cstdint>
#include <string>

class TiXmlDocument;

namespace Zestra {

// False when the file is missing, larger than maxBytes or not well-formed.
bool LoadXmlDocument(const std::string& path, TiXmlDocument& doc, uint32_t maxBytes);
// Printed with tab indents; a file below the group base folder is made known to the
// group file system, so that the next read sees the new size.
bool SaveXmlDocument(const TiXmlDocument& doc, const std::string& path);

} // namespace Zestra
