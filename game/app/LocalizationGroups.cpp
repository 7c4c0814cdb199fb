/*
 * Fills the localization table at the start of the game: first the groups, then the rows of the
 * workbook, then the language. The rows come from the cheapest source that has them: those kept
 * from the last start, those the read-ahead has prepared, or a fresh parse. The kept copy is
 * shared by the whole process and guarded by a lock, because the read-ahead's thread asks about it
 * while a start may be replacing it.
 */
#include "game/app/LocalizationGroups.h"

#include "engine/loc/hxLocalization.h"
#include "game/app/WorkbookReadAhead.h"
#include "framework/files/GroupFileSystem.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// Group, then the line the translators read above its texts.
const char* const kGroups[][2] = {
    {"Screen_01_msg", "First screen with a cart and big tree"},
    {"screen_01p1_msg", "MG with a chest in cart (messages)"},
    {"screen_01_p1_layout", "MG with a chest in cart (text on screen)"},
    {"Screen_20_msg", "Hill above the cart"},
    {"Screen_20p1_msg", "MG with a range finder on the hill (messages)"},
    {"screen_02_layout", "Archeologists camp (text on screen)"},
    {"Screen_02_msg", "Archeologists camp"},
    {"screen_02h1", "HO in a excavation in archeologists camp (obj list)"},
    {"Screen_02h1_msg", "HO in a excavation in archeologists camp (messages)"},
    {"Screen_03_msg", "Near_forest_with_a_statue_sign"},
    {"Screen_04_msg", "Swamp"},
    {"Screen_04p1_msg", "MG on the swamp (messages)"},
    {"Screen_05_msg", "Forest with a bee hollow"},
    {"Screen_05h1", "HO in the forest with a bee hollow (obj list)"},
    {"Screen_05h1_msg", "HO in the forest with a bee hollow (messages)"},
    {"Screen_05p1_msg", "MG with the bee hollow (messages)"},
    {"Screen_05p2_msg", "Second MG in the forest (messages)"},
    {"Screen_06_msg", "Ruins"},
    {"Screen_06p1_msg", "MG in the ruins (messages)"},
    {"Screen_13_msg", "Caves"},
    {"Screen_14_msg", "Deep in the caves"},
    {"Screen_15_msg", "Way to the clearing"},
    {"Screen_15p1_msg", "MG on the way to the clearing (messages)"},
    {"Screen_16_msg", "Clearing"},
    {"screen_16h1", "HO at the altar stone (obj list)"},
    {"Screen_16h1_msg", "HO at the altar stone (messages)"},
    {"Screen_16p1_msg", "MG on the clearing (messages)"},
    {"Screen_21_msg", "Big tree"},
    {"screen_07_layout", "Colonel's tent (text on screen)"},
    {"Screen_07_msg", "Colonel's tent"},
    {"Screen_07h1", "HO in the colonel's tent (obj list)"},
    {"Screen_07h1_msg", "HO in the colonel's tent (messages)"},
    {"Screen_07p1_msg", "MG in the colonel's tent (messages)"},
    {"Screen_08_msg", "River"},
    {"screen_08_p1_layout", "MG at the river (text on screen)"},
    {"Screen_08p1_msg", "MG at the river (messages)"},
    {"Screen_09_msg", "Bridge"},
    {"Screen_10_msg", "Island"},
    {"Screen_10h1_msg", "HO on the island (messages)"},
    {"screen_10h1", "HO on the island (obj list)"},
    {"Screen_10p1_msg", "MG on the island (messages)"},
    {"Screen_11_msg", "Road"},
    {"Screen_12_msg", "Station"},
    {"Screen_12h1_msg", "HO at the station (messages)"},
    {"screen_12h1", "HO at the station (obj list)"},
    {"Screen_12p1_msg", "MG at the station (messages)"},
    {"screen_12_p1_layout", "MG at the station (text on screen)"},
    {"screen_22_layout", "Inside the station (text on screen)"},
    {"Screen_22_msg", "Inside the station"},
    {"screen_22_p1_layout", "MG inside the station (text on screen)"},
    {"Screen_22p1_msg", "MG inside the station (messages)"},
    {"Screen_17_msg", "Abandoned village"},
    {"Screen_18_msg", "House of old man on swamp"},
    {"screen_18h1", "HO in the house of old man (obj list)"},
    {"Screen_18h1_msg", "HO in the house of old man (messages)"},
    {"Screen_18p1_msg", "MG in the house of old man (messages)"},
    {"Screen_19_msg", "Cellar of the old man's house"},
    {"demoend", "Screen shown after the end of survey"},
    {"Extras_Screen", "Screen shown after the end of full game and from main menu"},
    {"trailer_trailer_01_1", "Trailer: First screen with a cart and big tree"},
    {"trailer_trailer_02_1", "Trailer: Archeologists camp"},
    {"trailer_trailer_08_1", "Trailer: River"},
    {"trailer_trailer_13_1", "Trailer: Caves"},
    {"trailer_trailer_15_1", "Trailer: Way to the clearing"},
    {"trailer_trailer_12_1", "Trailer: Station"},
    {"trailer_trailer_18_1", "Trailer: House of old man on swamp"},
    {"trailer_trailer_20_p1", "Trailer: Inside a house of old man on swamp"},
    {"trailer_trailer_16_1", "Trailer: Final 1"},
    {"trailer_trailer_16_2", "Trailer: Final 2"},
    {"trailer_trailer_16_3", "Trailer: Final 3"},
};

} // namespace

// Registers in the order of the table, so moving a line in kGroups also moves that group in a
// written workbook.
void RegisterLocalizationGroups(hxLocalization& loc) {
    for (const auto& group : kGroups)
        loc.RegisterGroup(group[0], group[1]);
}

namespace {

// The rows of the last workbook read, with its bytes: a later start of the same process
// on an unchanged workbook copies them instead of parsing the file again.
struct ReadWorkbook {
    // Guards the bytes and the rows as a pair: the rows are valid only for exactly these bytes, so
    // both are read or replaced under one hold of the lock.
    std::mutex lock;
    // Empty means that nothing is kept, as before the first load or after a failed read.
    std::string bytes;
    std::vector<hxLocRow> rows;
};

// The object is made on the first call, which the language keeps to one thread, and lives until
// the process ends. That is how the rows outlast a single start of the game.
ReadWorkbook& LastWorkbook() {
    static ReadWorkbook last;
    return last;
}

} // namespace

// Compares the whole contents, not a path or a file time, so a workbook changed in any byte counts
// as new. Empty bytes never match. The answer holds for the moment of the call, since a later load
// may replace the kept copy.
bool IsLastGameWorkbook(const std::string& bytes) {
    ReadWorkbook& last = LastWorkbook();
    std::lock_guard<std::mutex> guard(last.lock);
    return !bytes.empty() && bytes == last.bytes;
}

namespace {

// Reads the file even when its rows are already kept, because the bytes decide whether they still
// apply. The workbook format is not part of that comparison; this works because StartLocalization
// sets the same format before each load. If the file can't be read, no rows are added and the kept
// copy is emptied.
void LoadGameWorkbook(hxLocalization& loc, const std::string& path, WorkbookReadAhead* readAhead) {
    std::string bytes;
    const bool read = hxLocalization::ReadWorkbookFile(path, bytes);
    ReadWorkbook& last = LastWorkbook();
    std::vector<hxLocRow> rows;
    bool kept = false;
    {
        // Compared and copied under one lock, so the rows are those of these bytes.
        std::lock_guard<std::mutex> guard(last.lock);
        if (read && !bytes.empty() && bytes == last.bytes) {
            // A copy, not a move: the kept rows must still be there for the next start.
            rows = last.rows;
            kept = true;
        }
    }
    // With a read file, the read-ahead is asked first, and the parse runs only when there is none
    // or its Take returns false. After a failed read neither is tried, and the rows stay empty.
    if (!kept) {
        // Taken outside the lock: the read-ahead's thread asks for it.
        if (!(read && readAhead && readAhead->Take(bytes, rows)) && read)
            hxLocalization::ParseWorkbook(bytes, loc.m_iWorkbookFormat, rows);
        std::lock_guard<std::mutex> guard(last.lock);
        // Copied because the same rows still go to the table below. The bytes have no further use
        // here, so they are moved. Both change under this one lock, so another thread can't see
        // new bytes beside old rows.
        last.rows = rows;
        last.bytes = read ? std::move(bytes) : std::string();
    }
    loc.AddRows(std::move(rows));
}

} // namespace

// Sets up the table from nothing, and the order matters: old groups and rows go first so that a
// second start doesn't add to them, and the format is set before the load, which passes it to the
// parser. The read-ahead may be null, in which case the workbook is parsed here unless its rows
// are kept.
void StartLocalization(hxLocalization& loc, bool editorMode, WorkbookReadAhead* readAhead) {
    // A start begins from an empty table, also when the process started the game before.
    loc.m_groups.clear();
    loc.ClearRows();
    // The workbook writer lists the groups in the order they are registered.
    loc.m_iWorkbookFormat = kGameWorkbookFormat;
    RegisterLocalizationGroups(loc);
    // Without a workbook every text shows its original.
    LoadGameWorkbook(loc, Zestra::GetGroupBaseFolder() + "loc.xml", readAhead);
    // The editor shows the originals; a game started after it shows the translations again.
    loc.m_bShowOriginals = editorMode ? 1 : 0;
    loc.SetLanguage(0);
}
