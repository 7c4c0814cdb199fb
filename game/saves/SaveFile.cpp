#include "game/saves/SaveFile.h"

#include "framework/files/XmlFile.h"
#include "game/GameStates.h"
#include "game/saves/PlayerProfiles.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"

#include <cstring>
#include <tinyxml.h>

namespace SaveFile {

namespace {

// A save names at most this many tasks, each at most this long.
const size_t kMaxTasks = 1024;
const size_t kMaxTaskName = 255;
// The difficulty levels.
const int kEasiest = 1, kHardest = 3;

// The bytes of a save, read only when it is a regular file of its folder: never through
// a link, and a pipe or device is no save.
bool ReadSaveBytes(const std::string& path, std::string& data) {
    return platform::ReadWholeFile(path, data, kMaxBytes, platform::Links::Refuse);
}

// The root's attributes and the task list, as the game reads them.
bool ContentUsable(TiXmlDocument& doc, std::string& why) {
    TiXmlElement* root = doc.FirstChildElement("GameApp");
    int version = 0, state = -1, difficulty = 0;
    if (!root) {
        why = "no GameApp element";
        return false;
    }
    if (!root->Attribute("version", &version) || version != kVersion) {
        why = "version " + std::string(root->Attribute("version") ? root->Attribute("version") : "missing");
        return false;
    }
    // Only the states the game saves in can be resumed: the scenes and the end screens.
    // The ones before them (logos, menu, intro, trailer) leave nothing to enter or no way
    // out, and the quit request is none.
    if (!root->Attribute("state", &state) || state < kFirstSceneState || state > kLastSceneState) {
        why = "no game state";
        return false;
    }
    if (root->Attribute("m_iDifficulty") && (!root->Attribute("m_iDifficulty", &difficulty) ||
                                             difficulty < kEasiest || difficulty > kHardest)) {
        why = "no difficulty level";
        return false;
    }
    size_t tasks = 0;
    if (TiXmlElement* list = root->FirstChildElement("taskObjectsFoundList"))
        for (TiXmlElement* task = list->FirstChildElement("task"); task; task = task->NextSiblingElement("task")) {
            const char* name = task->Attribute("name");
            if (++tasks > kMaxTasks || (name && std::strlen(name) > kMaxTaskName)) {
                why = "task list out of bounds";
                return false;
            }
        }
    return true;
}

} // namespace

Check Read(const std::string& path, TiXmlDocument& doc, std::string* why) {
    doc.Clear(); // a parse adds to what a document holds
    std::string reason;
    auto rejected = [&](const std::string& text) {
        if (why)
            *why = text;
        doc.Clear();
        return Check::Rejected;
    };
    const platform::FileInfo info = platform::GetEntryInfo(path);
    if (path.empty() || !info.exists)
        return Check::Missing;
    // A link (wherever it points), a pipe, a device or a folder: the autosave would replace
    // it, or reading it would follow it out of the folder or never end.
    if (!info.isRegular)
        return rejected("not a regular file");
    if (info.size == 0)
        return Check::Fresh;
    if (info.size > int64_t(kMaxBytes))
        return rejected("larger than 16 MiB");
    std::string data;
    if (!ReadSaveBytes(path, data))
        return rejected("unreadable");
    if (data.empty())
        return Check::Fresh; // emptied since the look
    if (data.find('\0') != std::string::npos)
        return rejected("not an XML document");
    if (!Zestra::ParseXmlText(std::move(data), doc, Zestra::XmlEncoding::Declared))
        return rejected(std::string("not an XML document") + (doc.Error() ? std::string(": ") + doc.ErrorDesc() : ""));
    if (!ContentUsable(doc, reason))
        return rejected(reason);
    return Check::Usable;
}

std::string MoveAside(const std::string& path) {
    const std::string aside = PlayerProfiles::FreeCopyName(path, "rejected");
    if (aside.empty() || !platform::RenameFileNoReplace(path, aside)) {
        platform::OutputWarning("Saved game could not be moved aside: " + path + "\n");
        return std::string();
    }
    platform::OutputWarning("Saved game moved aside: " + aside + "\n");
    // The player keeps a profile: an empty save is a new player's.
    if (!platform::WriteFileAtomically(path, std::string()))
        platform::OutputWarning("No empty save made in its place: " + path + "\n");
    return aside;
}

std::string KeepCopy(const std::string& path, const std::string& tag) {
    std::string data;
    const platform::FileInfo info = platform::GetEntryInfo(path);
    if (!info.isRegular || info.size == 0 || info.size > int64_t(kMaxBytes) || !ReadSaveBytes(path, data))
        return std::string();
    const std::string copy = PlayerProfiles::FreeCopyName(path, tag);
    if (copy.empty() || !platform::WriteFileAtomically(copy, data)) {
        platform::OutputWarning("No copy kept of the saved game: " + path + "\n");
        return std::string();
    }
    return copy;
}

TiXmlElement* ReplaceSection(TiXmlElement* parent, const char* name) {
    if (!parent)
        return nullptr;
    if (TiXmlElement* old = parent->FirstChildElement(name))
        parent->RemoveChild(old);
    return parent->InsertEndChild(TiXmlElement(name))->ToElement();
}

} // namespace SaveFile
