#pragma once
// The program's entry: runs a tool or the game and returns the exit code.
#include <string>

int WinMain(const std::string& commandLine);
