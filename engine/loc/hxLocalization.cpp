/*
 * Answers text lookups from a table of rows ordered by their original text. A lookup folds the key
 * to its significant characters, finds the rows sharing that form in a hash index, narrows them by
 * group and returns the current language's column, or the original where that is empty. Inserting
 * or erasing a row only marks the index stale; the next lookup rebuilds it. A key without a row
 * comes back as it was passed in.
 */
#include "engine/loc/hxLocalization.h"

#include "framework/TextLanguage.h"

#include <cstring>

hxLocalization Loc;

namespace {

// Significant key characters and their case folding, over Windows-1252: the ASCII letters
// and digits, '_' and '-', and the letters of 0x80-0xFF (Š Œ Ž š œ ž Ÿ ƒ ª µ º and
// À-ÿ without × and ÷). Capitals fold to their small letters. 0 marks a character that
// keys ignore.
struct KeyFold {
    // Whatever the constructor leaves at 0 is skipped in keys, so "Don't stop!" and "dont stop"
    // both fold to "dontstop".
    unsigned char map[256] = {};
    KeyFold() {
        for (int c = '0'; c <= '9'; ++c)
            map[c] = (unsigned char)c;
        for (int c = 'a'; c <= 'z'; ++c) {
            map[c] = (unsigned char)c;
            map[c - 'a' + 'A'] = (unsigned char)c;
        }
        map[(unsigned char)'_'] = '_';
        map[(unsigned char)'-'] = '-';
        // Small letters that the capital loops do not reach: 0xC0-0xDE plus 0x20 ends at 0xFE, so
        // 0xDF and 0xFF need their own entries.
        for (int c : {0x83, 0x9A, 0x9C, 0x9E, 0xAA, 0xB5, 0xBA, 0xDF, 0xFF})
            map[c] = (unsigned char)c;
        map[0x8A] = 0x9A;
        map[0x8C] = 0x9C;
        map[0x8E] = 0x9E;
        map[0x9F] = 0xFF;
        for (int c = 0xC0; c <= 0xDE; ++c) {
            // Skipping 0xD7 also leaves 0xF7 at 0, as that entry would be set from it.
            if (c != 0xD7) {
                map[c] = (unsigned char)(c + 0x20);
                map[c + 0x20] = (unsigned char)(c + 0x20);
            }
        }
    }
};
const KeyFold kFold;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

std::string LocFoldedKey(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (unsigned char c : key)
        if (kFold.map[c])
            out += char(kFold.map[c]);
    return out;
}

// Walks both keys at once and gives the same answer as comparing their folded forms, without
// building them. Ignored characters are skipped before the end checks, so trailing punctuation
// makes no difference.
bool LocKeysEqual(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && !kFold.map[(unsigned char)a[i]])
            ++i;
        while (j < b.size() && !kFold.map[(unsigned char)b[j]])
            ++j;
        if (i == a.size())
            return j == b.size();
        if (j == b.size())
            return false;
        if (kFold.map[(unsigned char)a[i]] != kFold.map[(unsigned char)b[j]])
            return false;
        ++i;
        ++j;
    }
}

unsigned char hxLocalization::GetLanguage() const { return Zestra::GetTextLanguage(); }

void hxLocalization::SetLanguage(unsigned char index) { Zestra::SetTextLanguage(index); }

// The set is node-based, so the returned pointer stays valid through later insertions, until this
// row is erased.
hxLocRow* hxLocalization::InsertRow(hxLocRow row) {
    row.resize(kColumns);
    m_indexStale = true;
    // A multiset puts an equal key after those already there.
    return const_cast<hxLocRow*>(&*m_rows.insert(std::move(row)));
}

// Until the next rebuild the index still holds a pointer to the erased row, so it must be marked
// stale here. Returns the row after the erased one.
hxLocalization::RowSet::iterator hxLocalization::EraseRow(RowSet::const_iterator at) {
    m_indexStale = true;
    return m_rows.erase(at);
}

void hxLocalization::ClearRows() {
    m_rows.clear();
    m_index.clear();
    m_indexStale = true;
}

void hxLocalization::RebuildIndex() {
    m_index.clear();
    // Rows are elements of the set; only column 0 orders them, so the other columns may
    // change in place.
    for (const hxLocRow& row : m_rows)
        m_index[LocFoldedKey(row[0])].push_back(const_cast<hxLocRow*>(&row));
    m_indexStale = false;
}

// Null when no row matches. A list in the index is never empty, which is why callers take front()
// unchecked. The list belongs to the index and is gone after the next rebuild.
const std::vector<hxLocRow*>* hxLocalization::Candidates(const char* key, size_t length) {
    if (m_indexStale)
        RebuildIndex();
    // Folded into a buffer of the thread's own: a lookup allocates nothing.
    thread_local std::string folded;
    folded.clear();
    for (size_t i = 0; i < length; ++i)
        if (const unsigned char c = kFold.map[(unsigned char)key[i]])
            folded += char(c);
    auto it = m_index.find(folded);
    return it == m_index.end() ? nullptr : &it->second;
}

hxLocRow* hxLocalization::FindRow(const std::string& key, const std::string& group) {
    const std::vector<hxLocRow*>* rows = Candidates(key);
    if (!rows)
        return nullptr;
    for (hxLocRow* row : *rows)
        if (group.empty() || (*row)[kGroupColumn] == group)
            return row;
    return nullptr;
}

// Language 0 is column 1, hence the + 1. The result points into the row and lasts until that
// column changes or the row goes.
const char* hxLocalization::TranslationOrOriginal(const hxLocRow& row) const {
    unsigned char language = GetLanguage();
    if (language < kLanguages && !row[language + 1].empty())
        return row[language + 1].c_str();
    return row[0].c_str();
}

const char* hxLocalization::ChosenColumn(const hxLocRow& row) const {
    return m_bShowOriginals ? row[0].c_str() : TranslationOrOriginal(row);
}

std::string hxLocalization::Get(const std::string& key) {
    const hxLocRow* row = FindRow(key, std::string());
    return row ? std::string(ChosenColumn(*row)) : key;
}

// The result is either a pointer into the table or key itself, so it must not outlive either.
const char* hxLocalization::GetC(const char* key) {
    if (!key || !*key)
        return key;
    const std::vector<hxLocRow*>* rows = Candidates(key, std::strlen(key));
    return rows ? ChosenColumn(*rows->front()) : key;
}

const char* hxLocalization::Lookup(const char* text, const std::string& group) {
    if (!text || !*text)
        return text;
    const std::vector<hxLocRow*>* rows = Candidates(text, std::strlen(text));
    if (!rows)
        return text;
    for (const hxLocRow* row : *rows)
        if (group.empty() || (*row)[kGroupColumn] == group)
            return ChosenColumn(*row);
    // Any group will do, and the translation is shown even to the editor.
    return TranslationOrOriginal(*rows->front());
}

// Collects the name backwards from its end and reverses it at the return: "src\Attic.cpp" gives
// "attic". Without a dot nothing is collected and the group is empty.
std::string hxLocalization::GroupOfSourceFile(const char* sourceFile) {
    if (!sourceFile)
        return std::string();
    std::string collected;
    bool pastDot = false;
    for (size_t i = std::strlen(sourceFile); i-- > 0;) {
        char c = sourceFile[i];
        if (c == '\\')
            break;
        if (c == '.') {
            pastDot = true;
            continue;
        }
        if (pastDot)
            collected += AsciiLower(c);
    }
    return std::string(collected.rbegin(), collected.rend());
}

// The "_msg" suffix must match the group ScanSourceFile gives to LOC_GET_STRING texts.
const char* hxLocalization::GetMessage(const char* sourceFile, const char* text) {
    return Lookup(text, GroupOfSourceFile(sourceFile) + "_msg");
}

// A null sourceFile gives an empty group, which Lookup takes as any group.
const char* hxLocalization::GetHiddenObjectName(const char* sourceFile, const char* text) {
    return Lookup(text, GroupOfSourceFile(sourceFile));
}

// Unlike Lookup this does not fall back to other groups: a text found only elsewhere comes back
// untranslated.
const char* hxLocalization::GetInventoryName(const char* text) {
    if (!text)
        return text;
    const hxLocRow* row = FindRow(text, "inventory");
    return row ? ChosenColumn(*row) : text;
}

// The order of registration is the order of the sections SaveWorkbookV2 writes.
void hxLocalization::RegisterGroup(const std::string& name, const std::string& description) {
    m_groups.push_back({name, description});
}
