#pragma once
// The localisation's part of the program start.
class hxLocalization;

// The groups of the localisation table in the order the workbook lists them.
void RegisterLocalizationGroups(hxLocalization& loc);

// Workbook format 2, the groups, then "loc.xml" of the data folder; the editor shows the
// original texts. The language is English.
void StartLocalization(hxLocalization& loc, bool editorMode);
