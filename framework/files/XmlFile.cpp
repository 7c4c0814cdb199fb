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
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    // Found with memchr, which reads only up to what it finds: memmem's reads count as the
    // whole rest of the text, which the address checker then goes over at every tag.
    auto past = [&](const char* from, const char* close, size_t length) {
        for (const char* at = from; at < end; ++at) {
            at = static_cast<const char*>(std::memchr(at, close[0], size_t(end - at)));
            if (!at)
                break;
            if (size_t(end - at) >= length && std::memcmp(at, close, length) == 0)
                return at + length;
        }
        return end;
    };
    auto startsWith = [&](const char* at, const char* prefix, size_t length) {
        return size_t(end - at) >= length && std::memcmp(at, prefix, length) == 0;
    };
    while (p < end && (p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)))) != nullptr) {
        const unsigned char next = p + 1 < end ? (unsigned char)p[1] : 0;
        if (next == '!' && startsWith(p, "<!--", 4)) {
            p = past(p + 4, "-->", 3);
        } else if (next == '!' && startsWith(p, "<![CDATA[", 9)) {
            p = past(p + 9, "]]>", 3);
        } else if (next == '/') {
            if (depth > 0)
                --depth;
            p = past(p + 2, ">", 1);
        } else if (p + 1 < end && StartsElement(next)) {
            // A start tag ends at the first '>' outside quoted values.
            const char* q = p + 2;
            for (;;) {
                while (q < end && *q != '>' && *q != '"' && *q != '\'')
                    ++q;
                if (q >= end || *q == '>')
                    break;
                const void* close = std::memchr(q + 1, *q, size_t(end - q - 1));
                q = close ? static_cast<const char*>(close) + 1 : end;
            }
            const bool empty = q < end && q[-1] == '/';
            if (!empty && ++depth > limit)
                return false;
            p = q < end ? q + 1 : end;
        } else {
            // Declarations, instructions and anything else the parser steps over.
            p = past(p + 1, ">", 1);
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
