#pragma once
// The developer tool that builds group archives ("-makegroup") and the helpers it
// shares with the screen packer: collecting files by pattern, the build-list line
// rules and folder creation.
//
// "group.cfg" in the program folder lists one pattern per line, a path relative to the
// program folder whose last part may hold '*' and '?' ("sounds\*.ogg"), optionally
// followed by a flag; a flag beginning with "r" also searches the sub-folders that the
// wildcard selects. Blanks are folded; the first empty line ends the list.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Zestra {

struct ToolFileRecord {
    std::string name;       // folder part of the pattern + found name, upper-cased
    std::string nativePath; // real path of the file
    uint32_t size = 0;
    int64_t time = 0; // seconds since 1601
};

// The folder the tools read and write: the group file system's base folder (the
// program folder, or the one "-changedir=" names), "./" before InitGroupFileSystem.
std::string ToolDataFolder();

// Builds an archive of the files "group.cfg" lists, reading them from the tools' data
// folder. The archive is written to outputPath (a relative path: inside that folder)
// only when every file was read whole, and one line says so. Returns the exit code:
// 0 on success; 1, after a message, when "group.cfg" is missing, a listed file cannot
// be read, a found name has no exact Windows-1252 form or the archive cannot be written
// (an older archive stays as it was). A signal ends it without leaving a temporary file.
int MakeGroupArchive(const std::string& outputPath = "newgrp.grp");

// Appends a record for every file of the program folder that the pattern finds, in
// the order of the folder listing; with recurse, sub-folders whose names match the
// wildcard (and do not begin with ".") are searched with the same wildcard. A found
// name without an exact Windows-1252 form is reported and left out; the result is then
// false.
bool CollectFiles(std::vector<ToolFileRecord>& list, const std::string& pattern, bool recurse);

// Folds runs of blanks and tabs to one blank, drops line feeds and blanks at both ends;
// at most 2048 characters remain.
void CollapseWhitespace(std::string& line);
// The n-th token (from 0) of a line of tokens separated by single blanks; false and an
// empty token when the line ends before it.
bool GetToken(const std::string& line, std::string& token, int n);
// One line of at most 511 bytes, its end stripped, from an open file; the file is left
// just behind the line feed (an overlong line's rest is skipped).
std::string ReadDescriptorLine(FILE* file);
// Creates every folder of the path's folder part (the part after its last separator is
// a file name and ignored); existing folders are fine.
void CreateFoldersForPath(const std::string& path);

} // namespace Zestra
