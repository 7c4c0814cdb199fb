#pragma once
// The groups of the localisation table in the order the workbook lists them.
class hxLocalization;

void RegisterLocalizationGroups(hxLocalization& loc);
