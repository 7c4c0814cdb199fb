// "loc.xml": the localisation table as an XML spreadsheet workbook, one line per text and
// one column per language, in one worksheet with a titled section per group (format 2) or
// one worksheet per group (format 1).
#include "engine/loc/hxLocalization.h"

#include "engine/loc/LocTextEncoding.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/files/XmlFile.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>

namespace {

// Also the mark by which IsTextRow knows a header row. With another spelling, the header rows of
// existing workbooks would load as texts.
const char* const kHeaderKey = "Original (DONT EDIT!!!)";
// Titles of columns 0 to 13 in stored order, so language n stands at n + 1. The written columns
// after them have no title.
const char* const kHeader[14] = {kHeaderKey, "ENGLISH", "RUSSIAN", "GERMAN", "FRENCH", "DUTCH", "KOREAN",
                                 "JAPANESE", "SPANISH", "PORTUGUESE", "ITALIEN", "SWEDISCH", "NORWEGIAN",
                                 "FINNISH"};
const char* const kSpreadsheetNamespace = "urn:schemas-microsoft-com:office:spreadsheet";
const char* const kStars = "*******************************************";
const int kWrittenColumns = 19; // the seen flag stays in memory

// Bytes above 0x7F stay as they are, so the letters of code pages and UTF-8 sequences are not
// damaged.
std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool EqualNoCase(const std::string& a, const std::string& b) { return a.size() == b.size() && AsciiLower(a) == AsciiLower(b); }

bool LoadDocument(const std::string& path, TiXmlDocument& doc) {
    return Zestra::LoadXmlDocument(path, doc, hxLocalization::kMaxWorkbookBytes);
}

// ss:Index, 1-based, as a whole number; false when absent. Digits past any sensible
// column count saturate instead of overflowing.
bool CellIndex(const TiXmlElement* cell, long long& index) {
    const char* text = cell->Attribute("ss:Index");
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Clamping after each digit keeps value at or below INT_MAX, so the next value * 10 + 9 still
    // fits. Text without digits gives 0.
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = std::min(value * 10 + (*text - '0'), (long long)INT_MAX);
    index = negative ? -value : value;
    return true;
}

// A missing Data element and one without text both give an empty string.
std::string DataText(const TiXmlElement* data) {
    const char* text = data ? data->GetText() : nullptr;
    return text ? text : std::string();
}

// The text of the 18th cell (the group), as written; false when the row has none.
bool GroupCell(const TiXmlElement* row, std::string& group) {
    // The 0-based column of the current cell. A cell without ss:Index follows the one before it;
    // ss:Index="18" gives 17, the group column.
    long long p = 0;
    for (const TiXmlElement* cell = row->FirstChildElement("Cell"); cell; cell = cell->NextSiblingElement("Cell")) {
        long long index;
        if (CellIndex(cell, index))
            p = index - 1;
        if (p == hxLocalization::kGroupColumn) {
            if (const TiXmlElement* data = cell->FirstChildElement("Data")) {
                group = DataText(data);
                return true;
            }
        }
        ++p;
    }
    return false;
}

// How RowColumns treats ss:Index. Loading format 1 ignores it and counts cells, format 2 heeds it
// on cells that hold Data, and the format 1 import heeds it on every cell.
enum class CellIndexUse { Ignored, WithData, Always };

// The row's cells as stored columns; ss:Index moves the column forward as use says.
hxLocRow RowColumns(const TiXmlElement* row, CellIndexUse use) {
    // All 20 columns exist from the start, so a short row leaves empty strings and callers may
    // index any column.
    hxLocRow columns(hxLocalization::kColumns);
    long long p = 0;
    for (const TiXmlElement* cell = row->FirstChildElement("Cell"); cell; cell = cell->NextSiblingElement("Cell")) {
        const TiXmlElement* data = cell->FirstChildElement("Data");
        long long index;
        // With WithData an index on a cell without Data is passed over, and that cell counts as
        // one column like any other.
        bool indexed = use == CellIndexUse::Always || (use == CellIndexUse::WithData && data);
        // The index can only move forward: at p = 2, ss:Index="5" moves to column 4, while "2" or
        // a negative number is ignored. So p never drops below 0 and the cast to size_t below
        // holds.
        if (indexed && CellIndex(cell, index) && index - 1 > p)
            p = index - 1;
        // Columns past the 20th are cut.
        if (data && p < hxLocalization::kColumns)
            columns[size_t(p)] = LocCellFromUtf8(DataText(data), int(p));
        ++p;
    }
    return columns;
}

// Calls visit(worksheet, table) for the table of each worksheet of the document, in
// order; a worksheet without a table ends the reading. False when it is no workbook.
template <class Visit>
bool ForEachTableOf(const TiXmlDocument& doc, Visit visit) {
    const TiXmlElement* workbook = doc.FirstChildElement("Workbook");
    if (!workbook)
        return false;
    for (const TiXmlElement* sheet = workbook->FirstChildElement("Worksheet"); sheet;
         sheet = sheet->NextSiblingElement("Worksheet")) {
        const TiXmlElement* table = sheet->FirstChildElement("Table");
        if (!table)
            break;
        visit(*sheet, *table);
    }
    return true;
}

// ForEachTableOf the file; false when it cannot be read or is no workbook.
template <class Visit>
bool ForEachTable(const std::string& path, Visit visit) {
    // The document lives only until the return, so visit must not keep pointers to its elements.
    TiXmlDocument doc;
    return LoadDocument(path, doc) && ForEachTableOf(doc, visit);
}

// The original text is the key, so a row without one could not be looked up by it.
bool IsTextRow(const hxLocRow& row) { return !row[0].empty() && row[0] != kHeaderKey; }

// Calls take(columns, group) for each text row of a format-2 workbook.
template <class Take>
bool ForEachGroupedRowOf(const TiXmlDocument& doc, Take take) {
    return ForEachTableOf(doc, [&](const TiXmlElement&, const TiXmlElement& table) {
        for (const TiXmlElement* row = table.FirstChildElement("Row"); row; row = row->NextSiblingElement("Row")) {
            std::string group;
            // The header, the section titles and rows without a group are no texts.
            if (!GroupCell(row, group) || group.empty())
                continue;
            // A new row for each call, so take may change it or move it away, as ParseWorkbook
            // does. The group goes along as the workbook's UTF-8, not converted.
            hxLocRow columns = RowColumns(row, CellIndexUse::WithData);
            if (IsTextRow(columns))
                take(columns, group);
        }
    });
}

template <class Take>
bool ForEachGroupedRow(const std::string& path, Take take) {
    TiXmlDocument doc;
    return LoadDocument(path, doc) && ForEachGroupedRowOf(doc, take);
}

// ---- writing ----

TiXmlElement* AddElement(TiXmlNode* parent, const char* name) {
    // TinyXML's LinkEndChild takes ownership of the new element, so the returned pointer is valid
    // as long as the document and must not be deleted.
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

// An empty text still gets its Cell and Data elements, which keeps the following cells in their
// columns. A null style sets no attribute.
TiXmlElement* AddStringCell(TiXmlElement* row, const std::string& utf8, const char* style) {
    TiXmlElement* cell = AddElement(row, "Cell");
    if (style)
        cell->SetAttribute("ss:StyleID", style);
    TiXmlElement* data = AddElement(cell, "Data");
    data->SetAttribute("ss:Type", "String");
    data->LinkEndChild(new TiXmlText(utf8));
    return cell;
}

TiXmlElement* StartWorkbook(TiXmlDocument& doc) {
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    // TinyXML prints an unknown node as its value between angle brackets; the question marks in
    // the value turn it into a processing instruction.
    TiXmlUnknown* pi = new TiXmlUnknown;
    pi->SetValue("?mso-application progid=\"Excel.Sheet\"?");
    doc.LinkEndChild(pi);
    TiXmlElement* workbook = AddElement(&doc, "Workbook");
    workbook->SetAttribute("xmlns", kSpreadsheetNamespace);
    // Defines the two styles used by id elsewhere: s62 wraps text and is set on columns by
    // StartTable, s63 is bold for the header and section titles. The ids must agree in all these
    // places.
    TiXmlElement* styles = AddElement(workbook, "Styles");
    TiXmlElement* wrapped = AddElement(styles, "Style");
    wrapped->SetAttribute("ss:ID", "s62");
    TiXmlElement* alignment = AddElement(wrapped, "Alignment");
    alignment->SetAttribute("ss:Vertical", "Bottom");
    alignment->SetAttribute("ss:WrapText", "1");
    TiXmlElement* bold = AddElement(styles, "Style");
    bold->SetAttribute("ss:ID", "s63");
    AddElement(bold, "Font")->SetAttribute("ss:Bold", "1");
    return workbook;
}

TiXmlElement* StartTable(TiXmlElement* workbook, const std::string& sheetName) {
    TiXmlElement* sheet = AddElement(workbook, "Worksheet");
    sheet->SetAttribute("ss:Name", sheetName);
    TiXmlElement* table = AddElement(sheet, "Table");
    // Wide, wrapping columns for the original text and the first three languages; the others keep
    // the default width.
    for (int i = 0; i < 4; ++i) {
        TiXmlElement* column = AddElement(table, "Column");
        column->SetAttribute("ss:Width", "300");
        column->SetAttribute("ss:StyleID", "s62");
    }
    // Each table gets its own header row, which loading drops again through IsTextRow.
    TiXmlElement* header = AddElement(table, "Row");
    for (const char* name : kHeader)
        AddStringCell(header, name, "s63");
    return table;
}

// Writes a cell for each of the 19 columns, even empty ones. The position of a cell is therefore
// its column, which the format 1 loading relies on since it ignores ss:Index.
void AddDataRow(TiXmlElement* table, const hxLocRow& row, bool commonGroupName) {
    TiXmlElement* element = AddElement(table, "Row");
    for (int c = 0; c < kWrittenColumns; ++c) {
        std::string text = row[size_t(c)];
        // The format 2 readers skip rows whose group cell is empty, so a row without a group needs
        // a name there. In format 1 the worksheet name carries it and the cell stays empty.
        if (c == hxLocalization::kGroupColumn && text.empty() && commonGroupName)
            text = "Common";
        TiXmlElement* cell = AddStringCell(element, LocCellToUtf8(text, c), nullptr);
        // The attribute makes the original text a clickable link. Reading does not use it: the
        // link comes back from its own column.
        if (c == 0 && !row[hxLocalization::kLinkColumn].empty())
            cell->SetAttribute("ss:HRef", LocCellToUtf8(row[hxLocalization::kLinkColumn], hxLocalization::kLinkColumn));
    }
}

// Each group once, in byte order; the empty group, if present, comes first.
std::vector<std::string> SortedGroups(const hxLocalization::RowSet& rows) {
    std::set<std::string> groups;
    for (const hxLocRow& row : rows)
        groups.insert(row[hxLocalization::kGroupColumn]);
    return std::vector<std::string>(groups.begin(), groups.end());
}

bool WriteDocument(const TiXmlDocument& doc, const std::string& path) { return Zestra::SaveXmlDocument(doc, path); }

} // namespace

// Any format other than 1 is handled as format 2, here as in saving, importing and ParseWorkbook.
bool hxLocalization::LoadWorkbook(const std::string& path) {
    return m_iWorkbookFormat == 1 ? LoadWorkbookV1(path) : LoadWorkbookV2(path);
}

bool hxLocalization::SaveWorkbook(const std::string& path) {
    return m_iWorkbookFormat == 1 ? SaveWorkbookV1(path) : SaveWorkbookV2(path);
}

bool hxLocalization::ReadWorkbookFile(const std::string& path, std::string& text) {
    return Zestra::ReadDataFile(path, text, kMaxWorkbookBytes);
}

bool hxLocalization::ParseWorkbook(std::string text, int format, std::vector<hxLocRow>& rows) {
    // Cleared before anything can fail, so rows is empty whenever this returns false.
    rows.clear();
    TiXmlDocument doc;
    if (!Zestra::ParseXmlText(std::move(text), doc, Zestra::XmlEncoding::Declared))
        return false;
    if (format != 1) {
        return ForEachGroupedRowOf(doc, [&rows](hxLocRow& columns, const std::string& group) {
            columns[kGroupColumn] =
                group.find("common") != std::string::npos ? LocCellFromUtf8(group, kGroupColumn) : group;
            rows.push_back(std::move(columns));
        });
    }
    return ForEachTableOf(doc, [&rows](const TiXmlElement& sheet, const TiXmlElement& table) {
        const char* name = sheet.Attribute("ss:Name");
        // In format 1 the worksheet name is the group. It is lower-cased, as are the groups that
        // GroupOfSourceFile makes, because groups are compared byte for byte.
        std::string group = AsciiLower(name ? name : "");
        bool common = group.find("common") != std::string::npos;
        for (const TiXmlElement* row = table.FirstChildElement("Row"); row; row = row->NextSiblingElement("Row")) {
            hxLocRow columns = RowColumns(row, CellIndexUse::Ignored);
            if (!IsTextRow(columns))
                continue;
            // Rows of a common worksheet keep what their own group cell says, which AddDataRow
            // leaves empty for a row without a group.
            if (!common)
                columns[kGroupColumn] = group;
            rows.push_back(std::move(columns));
        }
    });
}

// Adds to the rows already there and replaces none. A text loaded twice stands twice, the later
// copy behind the earlier one, and lookups take the first that fits. Each insertion marks the
// index stale, so one rebuild after the loop serves them all.
void hxLocalization::AddRows(std::vector<hxLocRow> rows) {
    for (hxLocRow& row : rows)
        InsertRow(std::move(row));
    RebuildIndex();
}

bool hxLocalization::LoadWorkbookFormat(const std::string& path, int format) {
    std::string text;
    std::vector<hxLocRow> rows;
    bool loaded = ReadWorkbookFile(path, text) && ParseWorkbook(std::move(text), format, rows);
    // After a failure rows is empty, so this adds nothing and only refreshes the index.
    AddRows(std::move(rows));
    return loaded;
}

bool hxLocalization::LoadWorkbookV2(const std::string& path) { return LoadWorkbookFormat(path, 2); }

bool hxLocalization::LoadWorkbookV1(const std::string& path) { return LoadWorkbookFormat(path, 1); }

bool hxLocalization::SaveWorkbookV2(const std::string& path) {
    // Registered groups first, in registration order and taking the table's spelling;
    // then the rest, sorted, titled with their own names.
    std::vector<std::string> left = SortedGroups(m_rows);
    std::vector<hxLocGroupInfo> sections;
    // Taken by reference because the name found in the table is written back into m_groups.
    for (hxLocGroupInfo& registered : m_groups) {
        auto found = std::find_if(left.begin(), left.end(),
                                  [&](const std::string& name) { return EqualNoCase(name, registered.name); });
        // A registered group without rows gets no section.
        if (found == left.end())
            continue;
        // Rows are matched to sections byte for byte below. If "Attic" is registered and the rows
        // say "attic", the section would stay empty without this.
        registered.name = *found;
        sections.push_back(registered);
        // Taken out so that the loop below does not write the group again. A second registration
        // of the same name then finds nothing, while a group differing only in case stays and gets
        // its own section.
        left.erase(found);
    }
    for (const std::string& name : left)
        sections.push_back({name, name.empty() ? "Common" : name});

    TiXmlDocument doc;
    // The format 2 readers ignore the worksheet name.
    TiXmlElement* table = StartTable(StartWorkbook(doc), "LocKit");
    for (const hxLocGroupInfo& section : sections) {
        // Five rows of one cell each: blank, stars, title, stars, blank. None has an 18th cell, so
        // GroupCell finds no group and loading skips them.
        for (const std::string& title : {std::string(), std::string(kStars), LocCellToUtf8(section.description, 0),
                                         std::string(kStars), std::string()}) {
            AddStringCell(AddElement(table, "Row"), title, "s63");
        }
        // Goes through the whole table for each section, so the rows within a section stay ordered
        // by their original text.
        for (const hxLocRow& row : m_rows)
            if (row[kGroupColumn] == section.name)
                AddDataRow(table, row, true);
    }
    return WriteDocument(doc, path);
}

bool hxLocalization::SaveWorkbookV1(const std::string& path) {
    TiXmlDocument doc;
    TiXmlElement* workbook = StartWorkbook(doc);
    for (const std::string& group : SortedGroups(m_rows)) {
        // The name "Common" contains "common" once lower-cased, by which loading and import
        // recognise the worksheet of rows without a group.
        TiXmlElement* table = StartTable(workbook, group.empty() ? "Common" : LocCellToUtf8(group, kGroupColumn));
        for (const hxLocRow& row : m_rows)
            if (row[kGroupColumn] == group)
                AddDataRow(table, row, false);
    }
    return WriteDocument(doc, path);
}

// ---- import of a translated workbook ----

bool hxLocalization::ImportWorkbook(const std::string& path) {
    // A language index, not a column: ImportRow adds 1 and reaches column 5, titled DUTCH in
    // kHeader.
    const int dutch = 4;
    return m_iWorkbookFormat == 1 ? ImportWorkbookV1(path, dutch) : ImportWorkbookV2(path, dutch);
}

bool hxLocalization::ImportWorkbookV2(const std::string& path, int language) {
    return ForEachGroupedRow(path, [&](hxLocRow& columns, const std::string& group) {
        // Turns the name AddDataRow wrote for an empty group back into an empty one, which
        // ImportRow takes as any group.
        ImportRow(columns, group == "Common" ? std::string() : group, language);
    });
}

bool hxLocalization::ImportWorkbookV1(const std::string& path, int language) {
    return ForEachTable(path, [&](const TiXmlElement& sheet, const TiXmlElement& table) {
        const char* name = sheet.Attribute("ss:Name");
        std::string group = AsciiLower(name ? name : "");
        // An empty group lets ImportRow match rows of any group.
        if (group.find("common") != std::string::npos)
            group.clear();
        for (const TiXmlElement* row = table.FirstChildElement("Row"); row; row = row->NextSiblingElement("Row")) {
            hxLocRow columns = RowColumns(row, CellIndexUse::Always);
            if (IsTextRow(columns))
                ImportRow(columns, group, language);
        }
    });
}

// Looks for a row by folded key, so a text whose punctuation or case was changed in the workbook
// still finds its translation's place. A row that matches nothing is dropped without a message.
void hxLocalization::ImportRow(const hxLocRow& imported, const std::string& group, int language) {
    // Keeps language + 1 within the language columns 1 to 13, so an import cannot overwrite the
    // key, the group or the link.
    if (language < 0 || language >= kLanguages)
        return;
    const std::string& key = imported[0];
    const std::vector<hxLocRow*>* rows = Candidates(key);
    if (!rows)
        return;
    // The row with exactly this original text, else the first one equal as a key.
    hxLocRow* found = nullptr;
    for (hxLocRow* row : *rows) {
        if (!group.empty() && (*row)[kGroupColumn] != group)
            continue;
        if ((*row)[0] == key) {
            found = row;
            break;
        }
        if (!found)
            found = row;
    }
    if (!found)
        return;
    // Only a language column changes, so neither the order of the set nor the index is affected.
    // An empty cell is copied too, after which lookups show the original text.
    const size_t column = size_t(language + 1);
    // Finds the set position of the chosen row: lower_bound gives the first row with the same
    // original text, and the loop steps on by address until it meets found. It ends because found
    // is itself an element of m_rows. The position is needed to go on to the rows behind it.
    auto it = m_rows.lower_bound(*found);
    while (&*it != found)
        ++it;
    (*found)[column] = imported[column];
    // Further rows of the same original text, whatever their group.
    for (++it; it != m_rows.end() && (*it)[0] == key; ++it)
        const_cast<hxLocRow&>(*it)[column] = imported[column];
}

bool hxLocalization::WriteCharMap(const std::string& path) {
    // The set removes duplicates and gives the sorted order the file needs.
    std::set<char16_t> chars;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        chars.insert(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        chars.insert(c);
    for (char16_t c = u'0'; c <= u'9'; ++c)
        chars.insert(c);
    // A column, not a language index: KOREAN is language 5 and so stands in column 6.
    const size_t korean = 6;
    // A text that is not valid UTF-8 converts to an empty string and adds no characters.
    for (const hxLocRow& row : m_rows)
        for (char16_t c : Utf8ToWide(row[korean]))
            chars.insert(c);
    for (char16_t c : {u'/', u'\\', u'(', u')'})
        chars.insert(c);
    std::string bytes;
    // Low byte first: U+AC00 becomes the bytes 00 AC. No byte order mark is written. A character
    // beyond U+FFFF appears as its two surrogate halves, each sorted on its own.
    for (char16_t c : chars) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    return platform::WriteFileAtomically(path, bytes);
}
