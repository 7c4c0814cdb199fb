#pragma once
// The translators' tools of the program entry: "-symmap" writes "chars.txt", "-export=<source
// folder>" rescans the texts into "loc.xml", "-import" merges "loc_fr_nl.xml" into it.
#include <string>

class hxLocalization;

// Runs the tool the command line asks for, after the localisation has started. True when
// a tool ran; exitCode is then its result (non-zero after a message when it failed).
bool RunLocalizationTool(const std::string& commandLine, hxLocalization& loc, int& exitCode);
