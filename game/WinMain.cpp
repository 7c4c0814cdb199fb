#include "game/WinMain.h"

#include "framework/files/GroupFileSystem.h"
#include "framework/files/GroupTools.h"
#include "framework/graphics/PackScreens.h"
#include "engine/loc/hxLocalization.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/fx/hxFxWidgetClasses.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxInit.h"
#include "game/GameApp.h"
#include "game/LocalizationGroups.h"
#include "game/LocalizationTools.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"

#include <algorithm>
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

int WinMain(const std::string& commandLine) {
    hxStartClock();
    hxInstallSoundClocks();
    bool editorMode = commandLine.find("-editor") != std::string::npos;

    const std::string folder = ProgramFolder(commandLine);
    if (!platform::GetFileInfo(folder).isFolder) { // only a "-changedir=" value can miss
        platform::MessageBox("FATAL ERROR", "Data folder not found: " + folder, platform::MB_ICONERROR);
        return 1;
    }
    Zestra::InitGroupFileSystem(folder);
    if (commandLine.find("-makegroup") != std::string::npos)
        return Zestra::MakeGroupArchive();
    if (commandLine.find("-packscr") != std::string::npos)
        return Zestra::PackScreens();

    StartLocalization(Loc, editorMode);
    int toolExit = 0;
    if (RunLocalizationTool(commandLine, Loc, toolExit))
        return toolExit;

    // The start number is written directly after "-screen", in the same word.
    int startNumber = 0;
    size_t screen = commandLine.find("-screen");
    if (screen != std::string::npos)
        startNumber = std::atoi(commandLine.c_str() + screen + 7);

    std::unique_ptr<GameApp> app = std::make_unique<GameApp>(editorMode);
    app->InitGame(editorMode, startNumber);
    hxSetAnimationRegistryMaker(&hxMakeAnimationRegistry);
    hxRegisterFxWidgetClasses();
    hxInit(app.get(), editorMode);
    app->Run();
    hxShutdown();
    app.reset();
    return 0;
}
