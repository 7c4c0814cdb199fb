#pragma once
// "loc.xml" read and parsed on a thread of its own while the start builds the data
// folder's file table: the loose file of that name in the folder, which is what the
// table finds unless an archive holds a newer one. The start takes the rows only when
// the table's "loc.xml" holds the same bytes; otherwise it parses the table's file.
#include "engine/loc/hxLocalization.h"
#include "platform/Thread.h"

#include <string>
#include <vector>

class WorkbookReadAhead {
public:
    // Starts the thread on the folder's "loc.xml", parsed as a workbook of that format.
    WorkbookReadAhead(const std::string& folder, int format);
    // Joins the thread.
    ~WorkbookReadAhead() = default;
    WorkbookReadAhead(const WorkbookReadAhead&) = delete;
    WorkbookReadAhead& operator=(const WorkbookReadAhead&) = delete;

    // Waits for the thread; true with its rows when it parsed exactly these bytes. Once.
    bool Take(const std::string& bytes, std::vector<hxLocRow>& rows);

private:
    // Written by the thread alone; read only after it was joined.
    std::string bytes_;
    std::vector<hxLocRow> rows_;
    bool parsed_ = false;
    platform::Thread thread_; // last: joined before the fields above go
};
