/*
 * Judges a saved game before it is used and keeps old saves under free numbered names. Read goes
 * from cheap checks to costly ones: file info, size, raw bytes, the XML parse, and last the
 * content of the parsed tree. MoveAside renames a save and leaves an empty file in its place,
 * which Read then reports as Fresh. KeepCopy leaves the save where it is and writes a duplicate
 * beside it.
 */
#include "game/SaveFile.h"

#include "framework/files/XmlFile.h"
#include "game/GameStates.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"

#include <cstring>
#include <tinyxml.h>

namespace SaveFile {

namespace {

// A save names at most this many tasks, each at most this long.
const size_t kMaxTasks = 1024;
const size_t kMaxTaskName = 255;
// Numbered copies beside a save: the first free number up to this.
const int kMaxCopies = 1000;

// The root's attributes and the task list, as the game reads them.
bool ContentUsable(TiXmlDocument& doc, std::string& why) {
    TiXmlElement* root = doc.FirstChildElement("GameApp");
    // state starts at -1, outside the table, so a value that is never filled in is refused.
    int version = 0, state = -1, difficulty = 0;
    if (!root) {
        why = "no GameApp element";
        return false;
    }
    if (!root->Attribute("version", &version) || version != kVersion) {
        why = "version " + std::string(root->Attribute("version") ? root->Attribute("version") : "missing");
        return false;
    }
    // The quit request and numbers outside the table are no state to resume.
    if (!root->Attribute("state", &state) || state < STATE_NONE || state > STATE_GAMEEND) {
        why = "no game state";
        return false;
    }
    // The level may be absent. If present it has to be 0 to 3, where 0 means not chosen yet.
    if (root->Attribute("m_iDifficulty") && (!root->Attribute("m_iDifficulty", &difficulty) || difficulty < 0 ||
                                             difficulty > 3)) {
        why = "no difficulty level";
        return false;
    }
    size_t tasks = 0;
    if (TiXmlElement* list = root->FirstChildElement("taskObjectsFoundList"))
        for (TiXmlElement* task = list->FirstChildElement("task"); task; task = task->NextSiblingElement("task")) {
            const char* name = task->Attribute("name");
            // Counting comes before comparing, so 1024 tasks pass and the 1025th is refused. A
            // task without a name still counts, but has no length to test.
            if (++tasks > kMaxTasks || (name && std::strlen(name) > kMaxTaskName)) {
                why = "task list out of bounds";
                return false;
            }
        }
    return true;
}

// The first "<path>.<tag><N>" that does not exist.
std::string FreeName(const std::string& path, const std::string& tag) {
    // With "a.xml.rejected1" on disk, the tag "rejected" gives "a.xml.rejected2".
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::string name = path + "." + tag + std::to_string(n);
        if (!platform::FileExists(name))
            return name;
    }
    // All numbers are taken; both callers treat the empty name as a failure.
    return std::string();
}

} // namespace

Check Read(const std::string& path, TiXmlDocument& doc, std::string* why) {
    doc.Clear(); // a parse adds to what a document holds
    std::string reason;
    // Each rejection ends here, so the caller gets an empty document and never a half-parsed or
    // unusable one. why may be null.
    auto rejected = [&](const std::string& text) {
        if (why)
            *why = text;
        doc.Clear();
        return Check::Rejected;
    };
    const platform::FileInfo info = platform::GetFileInfo(path);
    // Missing and Fresh are ordinary answers and leave the caller's reason text untouched.
    if (path.empty() || !info.exists)
        return Check::Missing;
    // A folder may report size 0 too; it must not pass for a new player's save and is rejected
    // below.
    if (!info.isFolder && info.size == 0)
        return Check::Fresh;
    if (info.isFolder || info.size > int64_t(kMaxBytes))
        return rejected("not a file of at most 16 MiB");
    std::string data;
    // The limit is given again because the file can grow after its size was looked up.
    if (!platform::ReadWholeFile(path, data, kMaxBytes))
        return rejected("unreadable");
    // Parse takes a C string, so a zero byte would silently cut off the rest of the save. The
    // nesting is checked beforehand because TinyXML recurses for each level, and deep nesting
    // could exhaust the stack.
    if (data.find('\0') != std::string::npos || !Zestra::XmlNestingWithin(data, Zestra::kMaxXmlNesting))
        return rejected("not an XML document");
    doc.Parse(data.c_str());
    if (doc.Error())
        return rejected(std::string("not an XML document: ") + doc.ErrorDesc());
    if (!ContentUsable(doc, reason))
        return rejected(reason);
    return Check::Usable;
}

std::string MoveAside(const std::string& path) {
    const std::string aside = FreeName(path, "rejected");
    // The rename must not replace anything, as another file may have taken the name since FreeName
    // looked.
    if (aside.empty() || !platform::RenameFileNoReplace(path, aside)) {
        platform::OutputWarning("Saved game could not be moved aside: " + path + "\n");
        return std::string();
    }
    platform::OutputWarning("Saved game moved aside: " + aside + "\n");
    // The player keeps a profile: an empty save is a new player's.
    if (!platform::WriteFileAtomically(path, std::string()))
        platform::OutputWarning("No empty save made in its place: " + path + "\n");
    // The old save has been moved by now, so its new name is returned even if the empty save could
    // not be made.
    return aside;
}

std::string KeepCopy(const std::string& path, const std::string& tag) {
    std::string data;
    const platform::FileInfo info = platform::GetFileInfo(path);
    // With nothing to copy, or a file that is too large or unreadable, the result is empty and no
    // warning is written; only a failure to store the copy is reported.
    if (!info.exists || info.isFolder || info.size == 0 || info.size > int64_t(kMaxBytes) ||
        !platform::ReadWholeFile(path, data, kMaxBytes))
        return std::string();
    const std::string copy = FreeName(path, tag);
    if (copy.empty() || !platform::WriteFileAtomically(copy, data)) {
        platform::OutputWarning("No copy kept of the saved game: " + path + "\n");
        return std::string();
    }
    return copy;
}

} // namespace SaveFile
