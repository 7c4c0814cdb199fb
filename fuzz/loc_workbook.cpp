// "loc.xml": the workbook read in both formats, looked up in a language, written and
// read back.
#include "engine/loc/hxLocalization.h"
#include "framework/TextLanguage.h"
#include "fuzz/FuzzSupport.h"

#include <string>

namespace {

// Loads the workbook in one format and, if that succeeds, looks its rows up in one language, then
// saves the table and loads the result into a second one. The format is set before loading, and
// the second table gets the same one because the file was written in it.
void ReadWorkbook(const std::string& path, int format, int language) {
    hxLocalization table;
    table.RegisterGroup("Common", "Common texts");
    table.RegisterGroup("Screen_01_msg", "The cart");
    table.m_iWorkbookFormat = format;
    if (!table.LoadWorkbook(path))
        return;
    table.SetLanguage((unsigned char)language);
    // At most 50 rows are looked up, which bounds the time a large workbook takes.
    int looked = 0;
    for (const auto& row : table.Rows()) {
        table.Get(row[0]);
        table.Lookup(row[0].c_str(), row[hxLocalization::kGroupColumn]);
        if (++looked == 50)
            break;
    }
    table.Get("Ok");
    // Saved under another name, so the pass for the second format still reads the original input.
    const std::string saved = fuzz::DataFolder() + "saved_loc.xml";
    if (table.SaveWorkbook(saved)) {
        hxLocalization again;
        again.m_iWorkbookFormat = format;
        again.LoadWorkbook(saved);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteDataFile("loc.xml", data, size);
    for (int format : {1, 2})
        ReadWorkbook(path, format, int(size % 13));
    Zestra::SetTextLanguage(0);
    return 0;
}
