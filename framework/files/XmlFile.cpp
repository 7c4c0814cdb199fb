#include "framework/files/XmlFile.h"

#include "framework/files/GroupFileSystem.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <algorithm>

namespace Zestra {

bool LoadXmlDocument(const std::string& path, TiXmlDocument& doc, uint32_t maxBytes) {
    std::string data;
    if (GroupFile file = OpenGroupFileFromPath(path)) {
        uint32_t size = GetGroupFileSize(file.get());
        if (size <= maxBytes) {
            data.resize(size);
            data.resize(size_t(std::max(0, ReadGroupFile(file.get(), &data[0], int(size)))));
        }
        file.reset();
        if (size > maxBytes)
            return false;
    } else {
        platform::FileInfo info = platform::GetFileInfo(path);
        if (!info.exists || info.isFolder || info.size > int64_t(maxBytes) || !platform::ReadWholeFile(path, data))
            return false;
    }
    doc.Parse(data.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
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
