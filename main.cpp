// The program's entry point.
#include "game/WinMain.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/QuitSignals.h"

int main(int argc, char** argv) {
    platform::InstallQuitSignals();
    static platform::SdlMessageBoxes messageBoxes;
    platform::SetMessageBoxService(&messageBoxes);
    platform::SetCommandLine(argc, argv);
    return WinMain(platform::GetCommandLineA());
}
