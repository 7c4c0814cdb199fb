// The program's entry point.
#include "framework/files/GroupFileSystem.h"
#include "framework/files/GroupTools.h"
#include "framework/graphics/PackScreens.h"
#include "platform/MessageBox.h"

#include <cstring>

int main(int argc, char** argv) {
    static platform::SdlMessageBoxes messageBoxes;
    platform::SetMessageBoxService(&messageBoxes);
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], "-makegroup")) {
            Zestra::InitGroupFileSystem("./");
            return Zestra::MakeGroupArchive();
        }
        if (std::strstr(argv[i], "-packscr")) {
            Zestra::InitGroupFileSystem("./");
            return Zestra::PackScreens();
        }
    }
    return 0;
}
