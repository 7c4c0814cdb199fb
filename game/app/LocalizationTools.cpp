#include "game/app/LocalizationTools.h"

#include "engine/loc/hxLocalization.h"
#include "framework/Utilities.h"
#include "framework/files/GroupFileSystem.h"
#include "platform/Files.h"

#include <vector>

namespace {

// The blank-separated words of the command line; quotes group blanks into a word and are
// dropped.
std::vector<std::string> Words(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

// A tool switch counts only as a whole word, so that a file name holding it (a demo
// "x-export.dmo") does not run the tool. "-export" may carry its folder after '='.
bool FindSwitch(const std::vector<std::string>& words, const std::string& name, std::string* value) {
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == name)
            return true;
        if (value && word.size() > name.size() && word.compare(0, name.size(), name) == 0 && word[name.size()] == '=') {
            *value = word.substr(name.size() + 1);
            return true;
        }
    }
    return false;
}

// The tools rewrite "loc.xml" from the table; when the file is there but could not be
// read, that would replace every translation by nothing.
bool WorkbookUnreadable(const hxLocalization& loc, const std::string& path) {
    if (!platform::FileExists(path))
        return false;
    hxLocalization probe;
    probe.m_iWorkbookFormat = loc.m_iWorkbookFormat;
    if (probe.LoadWorkbook(path))
        return false;
    Zestra::WarningPrintf("Error: %s can not be read; it is left as it is\n", path.c_str());
    return true;
}

int Export(hxLocalization& loc, std::string sourceFolder) {
    if (sourceFolder.empty()) {
        Zestra::WarningPrintf("Error: -export needs the game's source folder: -export=<folder>\n");
        return 1;
    }
    if (sourceFolder.back() != '/' && sourceFolder.back() != '\\')
        sourceFolder += '\\';
    const std::string base = Zestra::GetGroupBaseFolder();
    const std::string screens = base + "screen\\";
    const std::string workbook = base + "loc.xml";
    // A missing tree would leave all its texts unseen, and the export would drop them.
    for (const std::string& folder : {sourceFolder, screens}) {
        if (!platform::GetFileInfo(folder).isFolder) {
            Zestra::WarningPrintf("Error: folder %s not found; %s is left as it is\n", folder.c_str(), workbook.c_str());
            return 1;
        }
    }
    if (WorkbookUnreadable(loc, workbook))
        return 1;
    loc.BeginScan();
    loc.ScanSources(sourceFolder);
    loc.ScanLayouts(screens);
    loc.RemoveUnseenRows();
    if (!loc.SaveWorkbook(workbook)) {
        Zestra::WarningPrintf("Error: %s can not be written\n", workbook.c_str());
        return 1;
    }
    Zestra::WarningPrintf("Wrote %s\n", platform::ShownPath(workbook).c_str());
    return 0;
}

int Import(hxLocalization& loc) {
    const std::string base = Zestra::GetGroupBaseFolder();
    const std::string translated = base + "loc_fr_nl.xml";
    const std::string workbook = base + "loc.xml";
    if (WorkbookUnreadable(loc, workbook))
        return 1;
    if (!loc.ImportWorkbook(translated)) {
        Zestra::WarningPrintf("Error: %s can not be read; %s is left as it is\n", translated.c_str(), workbook.c_str());
        return 1;
    }
    if (!loc.SaveWorkbook(workbook)) {
        Zestra::WarningPrintf("Error: %s can not be written\n", workbook.c_str());
        return 1;
    }
    Zestra::WarningPrintf("Wrote %s\n", platform::ShownPath(workbook).c_str());
    return 0;
}

} // namespace

bool RunLocalizationTool(const std::string& commandLine, hxLocalization& loc, int& exitCode) {
    exitCode = 0;
    if (commandLine.find("-symmap") != std::string::npos) {
        // Into the data folder, beside "loc.xml".
        const std::string chars = Zestra::GetGroupBaseFolder() + "chars.txt";
        if (!loc.WriteCharMap(chars)) {
            Zestra::WarningPrintf("Error: %s can not be written\n", platform::ShownPath(chars).c_str());
            exitCode = 1;
        } else {
            Zestra::WarningPrintf("Wrote %s\n", platform::ShownPath(chars).c_str());
        }
        return true;
    }
    const std::vector<std::string> words = Words(commandLine);
    std::string sourceFolder;
    if (FindSwitch(words, "-export", &sourceFolder)) {
        exitCode = Export(loc, sourceFolder);
        return true;
    }
    if (FindSwitch(words, "-import", nullptr)) {
        exitCode = Import(loc);
        return true;
    }
    return false;
}
