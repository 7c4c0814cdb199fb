#pragma once
// The program's entry: runs a tool or the game and returns the exit code.
#include <memory>
#include <string>

class GameApp;

int WinMain(const std::string& commandLine);

// The entry's steps, shared with the tests' game driver.
struct GameStart {
    bool editorMode = false;
    // The number written after "-screen" (0 without it), for the main menu's Play.
    int startNumber = 0;
    // A tool ran, the data folder is missing, or "-screen" asked for the start numbers or
    // gave none of them: the program ends with exitCode.
    bool ended = false;
    int exitCode = 0;
};
// The start switch's check, the engine clock, the data folder and its group file system,
// the data tools, the localisation table, and the start number.
GameStart PrepareGame(const std::string& commandLine);
// The game's start-up, then the engine's.
void StartGame(GameApp& app, const GameStart& start);
// After the main loop: the engine goes, then the application.
void EndGame(std::unique_ptr<GameApp>& app);
// The number directly after "-screen" in the first word holding it (not "-screensaver");
// 0 without such a word or without digits.
int ReadStartNumber(const std::string& commandLine);
