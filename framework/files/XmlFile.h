#pragma once
// XML documents of the data files: read through the group file system, falling back to a
// plain file, and written under a temporary name that replaces the old file only after a
// complete write.
#include <cstddef>
#include <cstdint>
#include <string>

class TiXmlDocument;

namespace Zestra {

// Deeper documents are refused before parsing: the parser recurses once per level.
constexpr int kMaxXmlNesting = 256;
// Zero bytes after a text's end, beyond its terminating one, that TinyXML may read: a
// UTF-8 lead byte at the very end makes it take up to three more bytes for its character.
constexpr size_t kXmlParsePadding = 4;

// The whole of a data file: from the group file system, else read as a plain file. False
// when neither exists, it cannot be read or it is larger than maxBytes.
bool ReadDataFile(const std::string& path, std::string& data, uint32_t maxBytes);
// False when elements nest deeper than limit (comments, CDATA and quoted values aside).
bool XmlNestingWithin(const std::string& text, int limit);
// How the parser takes the bytes of a text: as its declaration says (UTF-8 unless it
// names another encoding), as UTF-8 whatever it says, or byte for byte.
enum class XmlEncoding { Declared, Utf8, Bytes };

// Every XML text goes to TinyXML through here: false when it nests deeper than
// kMaxXmlNesting (refused unparsed) or is not well-formed.
bool ParseXmlText(std::string text, TiXmlDocument& doc, XmlEncoding encoding);

// ParseXmlText of the file; false as well when it is missing or larger than maxBytes.
bool LoadXmlDocument(const std::string& path, TiXmlDocument& doc, uint32_t maxBytes,
                     XmlEncoding encoding = XmlEncoding::Declared);
// Printed with tab indents; a file below the group base folder is made known to the
// group file system, so that the next read sees the new size.
bool SaveXmlDocument(const TiXmlDocument& doc, const std::string& path);

} // namespace Zestra
