// The translators' workbook of "-import" merged into a small table, in both formats,
// and the character map written from the result.
#include "engine/loc/hxLocalization.h"
#include "framework/TextLanguage.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteDataFile("loc_fr_nl.xml", data, size);
    for (int format : {1, 2}) {
        hxLocalization table;
        table.m_iWorkbookFormat = format;
        for (const char* text : {"Ok", "Cancel", "Ok.", "The cart is broken.", ""}) {
            hxLocRow row(hxLocalization::kColumns);
            row[0] = text;
            row[6] = std::string(text) + " (\xED\x95\x9C)";
            row[hxLocalization::kGroupColumn] = size % 2 ? "screen_01_msg" : "";
            table.InsertRow(row);
        }
        table.ImportWorkbook(path);
        table.WriteCharMap(fuzz::DataFolder() + "chars.txt");
    }
    return 0;
}
