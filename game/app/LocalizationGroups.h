#pragma once
// The localisation's part of the program start.
#include <string>

class hxLocalization;
class WorkbookReadAhead;

// The groups of the localisation table in the order the workbook lists them.
void RegisterLocalizationGroups(hxLocalization& loc);

// The workbook format of the game's "loc.xml".
constexpr int kGameWorkbookFormat = 2;

// Workbook format 2, the groups, then "loc.xml" of the data folder (the rows the read-ahead
// parsed when it read the same file); the editor shows the original texts. The language
// is English.
void StartLocalization(hxLocalization& loc, bool editorMode, WorkbookReadAhead* readAhead = nullptr);

// True when bytes are those of the workbook an earlier start of this process loaded: a
// start on them takes the rows kept from then and parses nothing.
bool IsLastGameWorkbook(const std::string& bytes);
