#pragma once
// Rows of the localisation table as tests write them.
#include "engine/loc/hxLocalization.h"

#include <string>

namespace testing_support {

// A row with its original text, group and, when column > 0, one more column's text.
inline hxLocRow LocRow(const std::string& key, const std::string& group, int column = 0, const std::string& text = "") {
    hxLocRow row(hxLocalization::kColumns);
    row[0] = key;
    row[hxLocalization::kGroupColumn] = group;
    if (column > 0)
        row[size_t(column)] = text;
    return row;
}

} // namespace testing_support
