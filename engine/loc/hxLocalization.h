#pragma once
// The localisation table: every text the game shows is looked up here by its original
// English text and a group, and answered in the current language.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// One text: column 0 the original (the key), 1-13 the languages 0-12, 14-16 carried
// through the workbook, 17 the group, 18 the link, 19 the export's seen flag.
using hxLocRow = std::vector<std::string>;

struct hxLocGroupInfo {
    std::string name;
    std::string description;
};

// Keys compare equal when their letters, digits, '_' and '-' agree apart from case;
// letters and case are those of Windows-1252, whatever the process locale says.
bool LocKeysEqual(const std::string& a, const std::string& b);
// The form of a key that equal keys share: its significant characters, folded.
std::string LocFoldedKey(const std::string& key);

class hxLocalization {
public:
    enum { kColumns = 20, kGroupColumn = 17, kLinkColumn = 18, kSeenColumn = 19, kLanguages = 13 };

    struct Column0Less {
        bool operator()(const hxLocRow& a, const hxLocRow& b) const { return a[0] < b[0]; }
    };
    // Ordered by column 0; equal keys keep their insertion order.
    using RowSet = std::multiset<hxLocRow, Column0Less>;

    hxLocalization() = default;
    hxLocalization(const hxLocalization&) = delete;
    hxLocalization& operator=(const hxLocalization&) = delete;

    // Shown when set: the originals instead of the translations of found rows.
    unsigned char m_bShowOriginals = 0;
    // 1: one worksheet per group; 2: one worksheet with a titled section per group.
    int m_iWorkbookFormat = 1;
    std::vector<hxLocGroupInfo> m_groups;

    // The language index 0-12; shared with the framework's fonts and window.
    unsigned char GetLanguage() const;
    void SetLanguage(unsigned char index);

    std::string Get(const std::string& key);
    const char* GetC(const char* key);
    const char* GetMessage(const char* sourceFile, const char* text);
    const char* GetHiddenObjectName(const char* sourceFile, const char* text);
    const char* GetInventoryName(const char* text);
    const char* Lookup(const char* text, const std::string& group);
    // The first row in table order whose key equals key and, unless group is empty,
    // whose group is group byte for byte. Null when none.
    hxLocRow* FindRow(const std::string& key, const std::string& group);

    void RegisterGroup(const std::string& name, const std::string& description);

    // Adds the workbook's rows to the table; false when it cannot be read.
    bool LoadWorkbook(const std::string& path);
    bool LoadWorkbookV1(const std::string& path);
    bool LoadWorkbookV2(const std::string& path);
    // A workbook bigger than this is not a localisation table.
    static constexpr uint32_t kMaxWorkbookBytes = 256u << 20;
    // The workbook's bytes, read as LoadWorkbook reads them; false when it cannot be read.
    static bool ReadWorkbookFile(const std::string& path, std::string& text);
    // The text rows of a workbook of the format (1 or 2) as LoadWorkbook adds them, in
    // the file's order; false when the text is no workbook. Touches no table, so it may
    // run on any thread.
    static bool ParseWorkbook(std::string text, int format, std::vector<hxLocRow>& rows);
    // Adds parsed rows as LoadWorkbook does.
    void AddRows(std::vector<hxLocRow> rows);
    // Writes the whole table, replacing the file only after a complete write; false
    // when it could not be written.
    bool SaveWorkbook(const std::string& path);
    bool SaveWorkbookV1(const std::string& path);
    bool SaveWorkbookV2(const std::string& path);

    // The export: rescans the texts the game uses. BeginScan clears every row's seen
    // flag, the scans mark the rows they meet (adding new ones), RemoveUnseenRows drops
    // the rest. The two folder scans return false when their folder does not exist.
    void BeginScan();
    bool ScanSources(const std::string& folder);
    bool ScanLayouts(const std::string& folder);
    void RemoveUnseenRows();
    void ScanSourceFile(const std::string& path, const std::string& base);
    void ScanLayoutTexts(const std::string& path);
    void ScanTextFile(const std::string& path);
    // The picture of the named widget in the layouts below a data folder ("screen\x"),
    // as a path in the program folder; empty when none.
    std::string FindLayoutImage(const std::string& folder, const std::string& name);
    void AddScannedText(const std::string& text, const std::string& group, const std::string& link);

    // The import: the DUTCH column of a translated workbook goes into the matching rows;
    // nothing is added. False when the workbook cannot be read.
    bool ImportWorkbook(const std::string& path);
    bool ImportWorkbookV1(const std::string& path, int language);
    bool ImportWorkbookV2(const std::string& path, int language);
    // Every character a font needs for the Korean texts, as sorted UTF-16LE code units.
    // False when the file cannot be written.
    bool WriteCharMap(const std::string& path);

    const RowSet& Rows() const { return m_rows; }
    // The row is padded or cut to 20 columns; returns it in the table.
    hxLocRow* InsertRow(hxLocRow row);
    RowSet::iterator EraseRow(RowSet::const_iterator at);
    void ClearRows();

    // Group of a source file: its base name without extension, lower-cased.
    static std::string GroupOfSourceFile(const char* sourceFile);

private:
    const char* ChosenColumn(const hxLocRow& row) const;
    const char* TranslationOrOriginal(const hxLocRow& row) const;
    // Rows with the same folded key, in table order.
    const std::vector<hxLocRow*>* Candidates(const std::string& key) { return Candidates(key.data(), key.size()); }
    const std::vector<hxLocRow*>* Candidates(const char* key, size_t length);
    // Loading ends with a fresh index, so that lookups afterwards only read, from any
    // thread.
    void RebuildIndex();
    void ScanFolder(const std::string& folder, bool sources);
    bool LoadWorkbookFormat(const std::string& path, int format);
    void ImportRow(const hxLocRow& imported, const std::string& group, int language);

    RowSet m_rows;
    // Folded key -> rows; rebuilt on the first lookup after the table changed.
    std::unordered_map<std::string, std::vector<hxLocRow*>> m_index;
    bool m_indexStale = true;
};

// The game's one table.
extern hxLocalization Loc;
