#include "game/app/WinMain.h"

#include "framework/Utilities.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/files/GroupTools.h"
#include "framework/graphics/PackScreens.h"
#include "engine/loc/hxLocalization.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/fx/hxFxWidgetClasses.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxInit.h"
#include "game/app/GameApp.h"
#include "game/app/LocalizationGroups.h"
#include "game/app/LocalizationTools.h"
#include "game/app/WorkbookReadAhead.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// The folder the data is read from: the executable's folder, or the value of
// "-changedir=" so that a build can run on a data folder elsewhere (the framework
// changes to the same folder when it starts). The value is read as the framework reads
// it: a quote, also one before the switch, turns blanks into part of the value.
std::string ProgramFolder(const std::string& commandLine) {
    const std::string key = "-changedir=";
    size_t at = commandLine.find(key);
    if (at == std::string::npos)
        return platform::ExecutableFolder();
    bool quoted = std::count(commandLine.begin(), commandLine.begin() + long(at), '"') % 2 != 0;
    std::string value;
    for (size_t i = at + key.size(); i < commandLine.size(); ++i) {
        char c = commandLine[i];
        if (c == '"') {
            quoted = !quoted;
            if (!quoted)
                break;
        } else if (c == ' ' && !quoted) {
            break;
        } else if (c != '=') {
            value += c;
        }
    }
    return value.empty() ? platform::ExecutableFolder() : value;
}

} // namespace

int ReadStartNumber(const std::string& commandLine) {
    size_t at = commandLine.find("-screen");
    if (at == std::string::npos)
        return 0;
    // The C library's atoi, but a number too long for an int is clamped, not undefined.
    long number = std::strtol(commandLine.c_str() + at + 7, nullptr, 10);
    return int(std::clamp<long>(number, INT_MIN, INT_MAX));
}

GameStart PrepareGame(const std::string& commandLine) {
    GameStart start;
    hxStartClock();
    hxInstallSoundClocks();
    start.editorMode = commandLine.find("-editor") != std::string::npos;

    const std::string folder = ProgramFolder(commandLine);
    if (!platform::GetFileInfo(folder).isFolder) { // only a "-changedir=" value can miss
        platform::MessageBox("FATAL ERROR", "Data folder not found: " + folder, platform::MB_ICONERROR);
        start.ended = true;
        start.exitCode = 1;
        return start;
    }
    const bool makeGroup = commandLine.find("-makegroup") != std::string::npos;
    const bool packScreens = commandLine.find("-packscr") != std::string::npos;
    // The workbook is parsed while the file table is made.
    std::unique_ptr<WorkbookReadAhead> workbook;
    if (!makeGroup && !packScreens)
        workbook = std::make_unique<WorkbookReadAhead>(folder, kGameWorkbookFormat);
    Zestra::InitGroupFileSystem(folder);
    Zestra::DebugStartStep("data table");
    if (makeGroup) {
        start.ended = true;
        start.exitCode = Zestra::MakeGroupArchive();
        return start;
    }
    if (packScreens) {
        start.ended = true;
        start.exitCode = Zestra::PackScreens();
        return start;
    }

    StartLocalization(Loc, start.editorMode, workbook.get());
    Zestra::DebugStartStep("localisation");
    if (RunLocalizationTool(commandLine, Loc, start.exitCode)) {
        start.ended = true;
        return start;
    }
    start.startNumber = ReadStartNumber(commandLine);
    return start;
}

void StartGame(GameApp& app, const GameStart& start) {
    app.InitGame(start.editorMode, start.startNumber);
    Zestra::DebugStartStep("window and display");
    hxSetAnimationRegistryMaker(&hxMakeAnimationRegistry);
    hxRegisterFxWidgetClasses();
    hxInit(&app, start.editorMode);
    Zestra::DebugStartStep("engine");
}

void EndGame(std::unique_ptr<GameApp>& app) {
    hxShutdown();
    app.reset();
}

int WinMain(const std::string& commandLine) {
    Zestra::NoteProgramStart();
    GameStart start = PrepareGame(commandLine);
    if (start.ended)
        return start.exitCode;
    std::unique_ptr<GameApp> app = std::make_unique<GameApp>(start.editorMode);
    StartGame(*app, start);
    // Only now is the application-data folder known, and this the one running copy.
    platform::OpenDebugLog(Zestra::GetAppDataFolder() + "debug.log");
    app->Run();
    EndGame(app);
    return 0;
}
