/*
 * Parses a workbook on a second thread and hands its rows to a caller that holds the same bytes;
 * the constructor starts the work and Take joins it before touching the results.
 */
#include "game/app/WorkbookReadAhead.h"

#include "game/app/LocalizationGroups.h"
#include "platform/Files.h"

WorkbookReadAhead::WorkbookReadAhead(const std::string& folder, int format) {
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    const std::string path = (folder.empty() ? std::string("./") : separated ? folder : folder + "/") + "loc.xml";
    thread_.Start([this, path, format] {
        // A workbook an earlier start loaded needs no parsing: the start keeps its rows.
        if (platform::ReadWholeFile(path, bytes_, hxLocalization::kMaxWorkbookBytes) && !IsLastGameWorkbook(bytes_))
            parsed_ = hxLocalization::ParseWorkbook(bytes_, format, rows_);
    });
}

bool WorkbookReadAhead::Take(const std::string& bytes, std::vector<hxLocRow>& rows) {
    thread_.Join();
    if (!parsed_ || bytes != bytes_)
        return false;
    // The rows are moved out below, so a second Take has to fail instead of returning an emptied
    // list.
    parsed_ = false;
    rows = std::move(rows_);
    return true;
}
