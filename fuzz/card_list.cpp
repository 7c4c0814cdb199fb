// The display card lists "vhw.dat" and "vhwb.dat": the input as either list, asked about
// a few card descriptions.
#include "framework/graphics/display/D3DTester.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile("vhw.dat", data, size);
    bool opened = false;
    for (const char* card : {"NVIDIA GeForce 6600 (nvd3dum.dll)", "Mesa Intel(R) UHD Graphics 620", "", "a"})
        Zestra::D3DTester::CardListContains("vhw.dat", card, &opened);
    return 0;
}
