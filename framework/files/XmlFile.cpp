#include "framework/files/XmlFile.h"

#include "framework/files/GroupFileSystem.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace Zestra {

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
    int depth = 0;
    size_t i = 0, n = text.size();
    auto skipPast = [&](const char* end) {
        size_t at = text.find(end, i);
        i = at == std::string::npos ? n : at + std::strlen(end);
    };
    while (i < n) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
            skipPast(">");
        } else if (text.compare(i, 2, "</") == 0) {
            --depth;
            skipPast(">");
        } else {
            // A start tag: its end lies outside quotes.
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
        }
    }
    return true;
}

bool LoadXmlDocument(const std::string& path, TiXmlDocument& doc, uint32_t maxBytes, bool utf8) {
    std::string data;
    if (!ReadDataFile(path, data, maxBytes) || !XmlNestingWithin(data, kMaxXmlNesting))
        return false;
    doc.Parse(data.c_str(), nullptr, utf8 ? TIXML_ENCODING_UTF8 : TIXML_DEFAULT_ENCODING);
    return !doc.Error();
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
