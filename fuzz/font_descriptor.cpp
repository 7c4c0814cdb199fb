// Font descriptors: the command language and the font commands, with "strip.png"
// (64 x 32) in the descriptor's folder for the layers to take.
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/fonts/FontData.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    fuzz::App();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile("font.txt", data, size);
    {
        Zestra::FontData description;
        description.LoadDescription(&fuzz::App(), "font.txt");
        if (description.loaded)
            for (const auto& d : {"A", "B", "RECTS"})
                if (Zestra::DataElement* value = description.LookupDefine(d))
                    Zestra::DescParser::FormatElement(value);
    }
    fuzz::App().PurgeSharedImages();
    return 0;
}
