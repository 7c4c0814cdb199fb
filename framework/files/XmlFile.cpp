#include "framework/files/XmlFile.h"

#include "framework/files/GroupFileSystem.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace Zestra {

namespace {

// TinyXML takes a '<' followed by one of these for an element; any other '<' that is not
// a comment, CDATA or end tag it skips to the next '>'. Bytes from 127 up count as
// letters there, whatever the encoding.
bool StartsElement(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
}

} // namespace

bool ReadDataFile(const std::string& path, std::string& data, uint32_t maxBytes) {
    data.clear();
    if (GroupFile file = OpenGroupFileFromPath(path)) {
        uint32_t size = GetGroupFileSize(file.get());
        if (size > maxBytes)
            return false;
        if (size > 0) {
            data.resize(size);
            data.resize(size_t(std::max(0, ReadGroupFile(file.get(), &data[0], int(size)))));
        }
        return true;
    }
    platform::FileInfo info = platform::GetFileInfo(path);
    if (!info.exists || info.isFolder || info.size > int64_t(maxBytes))
        return false;
    return platform::ReadWholeFile(path, data);
}

bool XmlNestingWithin(const std::string& text, int limit) {
    // Counts at least as many open elements as TinyXML's recursion would: a closing tag
    // with nothing open is skipped by the parser, so it never lowers the count below zero.
    int depth = 0;
    size_t i = 0;
    const size_t n = text.size();
    auto skipPast = [&](const char* end) {
        size_t at = text.find(end, i);
        i = at == std::string::npos ? n : at + std::strlen(end);
    };
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(i, 2, "</") == 0) {
            if (depth > 0)
                --depth;
            skipPast(">");
        } else if (i + 1 < n && StartsElement((unsigned char)text[i + 1])) {
            // A start tag ends at the first '>' outside quoted values.
            char quote = 0;
            size_t j = i + 1;
            for (; j < n; ++j) {
                char c = text[j];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            bool empty = j < n && text[j - 1] == '/';
            if (!empty && ++depth > limit)
                return false;
            i = j + 1;
        } else {
            // Declarations, instructions and anything else the parser steps over.
            skipPast(">");
        }
    }
    return true;
}

bool ParseXmlText(std::string text, TiXmlDocument& doc, XmlEncoding encoding) {
    if (!XmlNestingWithin(text, kMaxXmlNesting))
        return false;
    text.append(kXmlParsePadding, '\0');
    doc.Parse(text.c_str(), nullptr,
              encoding == XmlEncoding::Utf8    ? TIXML_ENCODING_UTF8
              : encoding == XmlEncoding::Bytes ? TIXML_ENCODING_LEGACY
                                               : TIXML_DEFAULT_ENCODING);
    return !doc.Error();
}

bool LoadXmlDocument(const std::string& path, TiXmlDocument& doc, uint32_t maxBytes, XmlEncoding encoding) {
    std::string data;
    if (!ReadDataFile(path, data, maxBytes))
        return false;
    return ParseXmlText(std::move(data), doc, encoding);
}

bool SaveXmlDocument(const TiXmlDocument& doc, const std::string& path) {
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    doc.Accept(&printer);
    if (!platform::WriteFileAtomically(path, printer.Str()))
        return false;
    std::string base = GetGroupBaseFolder();
    if (!base.empty() && path.size() > base.size() && path.compare(0, base.size(), base) == 0)
        RegisterNewFile(path.substr(base.size()));
    return true;
}

} // namespace Zestra
