/*
 * Turns a list of file patterns into one archive. MakeGroupArchive takes "group.cfg" line by line
 * through ReadDescriptorLine, CollapseWhitespace and GetToken, gives each pattern to CollectFiles,
 * and passes the gathered records to WriteGroupArchive once the list has ended. Whitespace must be
 * folded before GetToken runs, as that splits at single blanks. A name that cannot be stored
 * exactly does not stop the walk, but the false result travels up through the calls and keeps the
 * archive from being written.
 */
#include "framework/files/GroupTools.h"

#include "framework/Utilities.h"
#include "framework/files/FileNames.h"
#include "framework/files/FileTime.h"
#include "framework/files/GroupArchive.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/files/TextLine.h"
#include "platform/Files.h"
#include "platform/QuitSignals.h"
#include "platform/ReadOnlyFile.h"

#include <set>
#include <utility>

namespace Zestra {

namespace {

constexpr size_t kMaxCollapsedLine = 2048;


// The visited set holds just the folders open on the current chain of calls, as a call removes its
// own id before it ends. A link back to a folder being walked therefore stops the recursion; that
// early return leaves the id alone, because it belongs to an outer call.
bool Collect(std::vector<ToolFileRecord>& list, const std::string& program, const std::string& pattern, bool recurse,
             std::set<std::pair<uint64_t, uint64_t>>& visited) {
    // "sounds\*.ogg" splits into folder "sounds\" and wildcard "*.ogg"; without a backslash the
    // whole pattern is the wildcard and the program folder itself is searched.
    size_t cut = pattern.rfind('\\');
    std::string folder = (cut == std::string::npos || cut == 0) ? std::string() : pattern.substr(0, cut + 1);
    std::string wildcard = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    std::string searchFolder = program + (cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1));

    std::string native = platform::ToNativePath(searchFolder);
    std::pair<uint64_t, uint64_t> id;
    if (!platform::GetFileIdentity(native.empty() ? "." : native, id.first, id.second) || !visited.insert(id).second)
        return true; // missing, or reached again through a link
    if (!native.empty() && native.back() != '/')
        native += '/';

    bool exact = true;
    for (const platform::FolderEntry& e : platform::ListFolder(searchFolder)) {
        // The wildcard applies to folders as well: a recursive "*.ogg" enters a sub-folder
        // "old.ogg" but not "old".
        if (!FileSearchMatch(wildcard, e.name) || (e.isFolder && (!recurse || e.name[0] == '.')))
            continue;
        // A name without a Windows-1252 form would be stored as another (two of them even
        // as one member).
        if (!platform::HasLogicalForm(e.nativeName)) {
            WarningPrintf("Error: %s%s has a name that can not be stored exactly\n", native.c_str(), e.nativeName.c_str());
            exact = false;
            continue;
        }
        if (e.isFolder) {
            // The call stands left of && so that it still runs after exact has become false;
            // otherwise later sub-folders would be neither collected nor reported.
            exact = Collect(list, program, folder + e.name + "\\" + wildcard, recurse, visited) && exact;
            continue;
        }
        ToolFileRecord record;
        record.name = StringToUpper(folder + e.name);
        record.nativePath = native + e.nativeName;
        record.size = uint32_t(uint64_t(e.size));
        record.time = FileSecondsFromUnix(e.modified);
        list.push_back(std::move(record));
    }
    visited.erase(id); // the same folder may be listed again by another line
    return exact;
}

} // namespace

std::string ToolDataFolder() {
    std::string folder = GetGroupBaseFolder();
    return folder.empty() ? std::string("./") : folder;
}

bool CollectFiles(std::vector<ToolFileRecord>& list, const std::string& pattern, bool recurse) {
    std::set<std::pair<uint64_t, uint64_t>> visited;
    return Collect(list, ToolDataFolder(), pattern, recurse, visited);
}

int MakeGroupArchive(const std::string& outputPath) {
    platform::ScopedSignalInterrupt interruptible; // a signal leaves no half archive behind
    const std::string program = ToolDataFolder();
    FILE* config = platform::OpenFile(program + "group.cfg", "rb");
    if (!config) {
        WarningPrintf("Error: %sgroup.cfg can not be opened\n", program.c_str());
        return 1;
    }
    std::vector<ToolFileRecord> list;
    bool exact = true;
    for (;;) {
        // The end of the file also yields an empty line, so a list without a closing blank line
        // ends here too.
        std::string line = ReadDescriptorLine(config);
        CollapseWhitespace(line);
        if (line.empty())
            break;
        std::string pattern, flag;
        GetToken(line, pattern, 0);
        GetToken(line, flag, 1);
        // Collecting goes on after a bad name, so one run reports the bad names of all listed
        // patterns before giving up.
        exact = CollectFiles(list, pattern, !flag.empty() && flag[0] == 'r') && exact;
    }
    std::fclose(config);
    if (!exact)
        return 1;

    std::vector<GroupArchiveInput> inputs;
    inputs.reserve(list.size());
    for (ToolFileRecord& r : list)
        inputs.push_back(GroupArchiveInput{std::move(r.name), std::move(r.nativePath), r.time});
    // Taken now because inputs is moved away before the closing message needs the number.
    const size_t count = inputs.size();
    const std::string archive = !outputPath.empty() && outputPath[0] == '/' ? outputPath : program + outputPath;
    std::string error;
    if (!WriteGroupArchive(archive, std::move(inputs), error)) {
        WarningPrintf("%s", error.c_str());
        return 1;
    }
    WarningPrintf("Wrote %s (%d file%s)\n", platform::ShownPath(archive).c_str(), int(count), count == 1 ? "" : "s");
    return 0;
}

void CollapseWhitespace(std::string& line) {
    std::string out;
    bool blank = false;
    for (char c : line) {
        if (out.size() >= kMaxCollapsedLine)
            break;
        if (c == '\n')
            continue;
        if (c == ' ' || c == '\t') {
            // A blank is only remembered here and written before the next visible character.
            // Leading blanks are thus lost, as out is still empty, and trailing ones never get
            // written: " a\t b " becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
            if (out.size() >= kMaxCollapsedLine)
                break;
        }
        out += c;
    }
    line = std::move(out);
}

bool GetToken(const std::string& line, std::string& token, int n) {
    token.clear();
    size_t pos = 0;
    // Each round steps past one blank. For "a b" and n = 1 the blank is at 1, so pos becomes 2 and
    // the token is "b".
    for (int k = 0; k < n; ++k) {
        size_t blank = line.find(' ', pos);
        if (blank == std::string::npos)
            return false;
        pos = blank + 1;
    }
    if (pos >= line.size())
        return false;
    size_t end = line.find(' ', pos);
    token = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    return true;
}

std::string ReadDescriptorLine(FILE* file) {
    if (!file)
        return std::string();
    long start = std::ftell(file);
    size_t consumed = 0;
    std::string line =
        ReadTextLine([file](char* block, size_t n) { return std::fread(block, 1, n, file); }, consumed);
    // The reader fetches whole blocks and may run past the line, so the stream is set back to the
    // first byte not consumed. If ftell failed there is no known start, and the position stays
    // where reading left it.
    if (start >= 0)
        std::fseek(file, start + long(consumed), SEEK_SET);
    return line;
}

void CreateFoldersForPath(const std::string& path) {
    size_t last = path.find_last_of("\\/");
    if (last == std::string::npos)
        return;
    size_t first = (path.size() > 1 && path[1] == ':') ? 2 : 0; // past a drive
    // Parents are made before children: "a\b\c.txt" makes "a", then "a\b". Requiring i > first
    // skips a leading separator, which would otherwise ask for an empty name or a bare drive.
    for (size_t i = first; i <= last; ++i)
        if ((path[i] == '\\' || path[i] == '/') && i > first)
            platform::MakeFolder(path.substr(0, i));
}

} // namespace Zestra
