#include "game/app/WinMain.h"

#include "framework/Utilities.h"
#include "framework/app/CommandLine.h"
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
#include "game/menu/StartNumbers.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The folder the data is read from: the executable's folder, or the value of
// "-changedir=" (the last one, as the framework reads them) so that a build can run on a
// data folder elsewhere; the framework changes to the same folder when it starts.
std::string ProgramFolder(const std::vector<Zestra::CommandLineParameter>& parameters) {
    std::string folder;
    for (const Zestra::CommandLineParameter& parameter : parameters)
        if (parameter.name == "-changedir")
            folder = parameter.value;
    return folder.empty() ? platform::ExecutableFolder() : folder;
}

// The word of the start number: the first that holds "-screen" and is not the framework's
// "-screensaver"; null without one.
const Zestra::CommandLineParameter* StartSwitch(const std::vector<Zestra::CommandLineParameter>& parameters) {
    for (const Zestra::CommandLineParameter& parameter : parameters)
        if (parameter.name.find("-screen") != std::string::npos && parameter.name != "-screensaver")
            return &parameter;
    return nullptr;
}

// The number written right after "-screen" in the word: the C library's atoi, but a
// number too long for an int is clamped, not undefined.
int NumberAfterScreen(const std::string& name) {
    long number = std::strtol(name.c_str() + name.find("-screen") + 7, nullptr, 10);
    return int(std::clamp<long>(number, INT_MIN, INT_MAX));
}

// "-screen" alone asks for the list of start numbers; a number of no scene would start
// the game and let Play load the saved game as if none were given, so it is refused with
// the list. Both end the program before anything is loaded; false then.
bool StartSwitchUsable(const std::vector<Zestra::CommandLineParameter>& parameters, GameStart& start) {
    const Zestra::CommandLineParameter* word = StartSwitch(parameters);
    const bool alone = word && word->name == "-screen" && word->value.empty();
    if (!word || (!alone && word->value.empty() && StateOfStartNumber(NumberAfterScreen(word->name))))
        return true;
    const std::string refusal = alone ? std::string()
                                      : "Invalid command line parameter: " + word->name +
                                            (word->value.empty() ? "" : "=" + word->value) + " (no start number)\n";
    platform::OutputWarning(refusal +
                            "The start numbers of -screen<N>, with which Play in the main menu enters that screen "
                            "in place of the saved game:\n" +
                            StartNumberList());
    start.ended = true;
    start.exitCode = alone ? 0 : 1;
    return false;
}

} // namespace

int ReadStartNumber(const std::string& commandLine) {
    const std::vector<Zestra::CommandLineParameter> parameters = Zestra::CommandLineParameters(commandLine);
    const Zestra::CommandLineParameter* word = StartSwitch(parameters);
    return word ? NumberAfterScreen(word->name) : 0;
}

GameStart PrepareGame(const std::string& commandLine) {
    GameStart start;
    const std::vector<Zestra::CommandLineParameter> parameters = Zestra::CommandLineParameters(commandLine);
    if (!StartSwitchUsable(parameters, start))
        return start;
    hxStartClock();
    hxInstallSoundClocks();
    start.editorMode = commandLine.find("-editor") != std::string::npos;

    const std::string folder = ProgramFolder(parameters);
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
