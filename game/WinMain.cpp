#include "game/WinMain.h"

#include "game/GameApp.h"

#include <cstdlib>
#include <memory>

int WinMain(const std::string& commandLine) {
    bool editorMode = commandLine.find("-editor") != std::string::npos;
    // The start number is written directly after "-screen", in the same word.
    int startNumber = 0;
    size_t screen = commandLine.find("-screen");
    if (screen != std::string::npos)
        startNumber = std::atoi(commandLine.c_str() + screen + 7);

    std::unique_ptr<GameApp> app = std::make_unique<GameApp>(editorMode);
    app->InitGame(editorMode, startNumber);
    app->Run();
    app.reset();
    return 0;
}
