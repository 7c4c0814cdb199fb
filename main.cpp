// The program's entry point.
#include "game/app/WinMain.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/QuitSignals.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
    platform::InstallQuitSignals();
    // The real services; the window service is opened by the application when it starts.
    static platform::SdlMessageBoxes messageBoxes;
    platform::Services services;
    services.messageBoxes = &messageBoxes;
    platform::InstallServices(services);
    platform::SetCommandLine(argc, argv);
    return WinMain(platform::GetCommandLineA());
}
