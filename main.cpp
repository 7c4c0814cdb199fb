// The program's entry point.
#include "platform/MessageBox.h"

int main(int, char**) {
    static platform::SdlMessageBoxes messageBoxes;
    platform::SetMessageBoxService(&messageBoxes);
    return 0;
}
