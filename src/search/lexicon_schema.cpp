/*
 * Gives a SQLite connection what lexicon tables need around their data: a word comparison backed
 * by AnsiCase, a text form of a schema for comparing definitions, and a page check. The collation
 * has to be registered before a statement that compares or sorts by it is prepared.
 */
#include "search/lexicon_schema.h"

#include "search/ansi_case.h"
#include "search/sql_statement.h"

namespace qb::search {

namespace {

int compareWords(void* ansiCase, int lengthA, const void* a, int lengthB, const void* b) {
    return static_cast<const AnsiCase*>(ansiCase)->compareIgnoringCase(
        {static_cast<const char*>(a), static_cast<size_t>(lengthA)},
        {static_cast<const char*>(b), static_cast<size_t>(lengthB)});
}

}  // namespace

void registerWordCollation(sqlite3* db, const AnsiCase& ansiCase) {
    // SQLite keeps the address of `ansiCase`, not a copy, so the object must outlive the
    // connection's use of the collation.
    if (sqlite3_create_collation(db, WORD_COLLATION, SQLITE_UTF8, const_cast<AnsiCase*>(&ansiCase),
                                 compareWords) != SQLITE_OK)
        throw sqlError("create collation " WORD_COLLATION, sqlite3_errmsg(db));
}

// The schema name comes from our own code, never from a file or a person.
std::string schemaText(sqlite3* db, const std::string& schema) {
    SqlStatement objects(
        db, "SELECT type, name, tbl_name, sql FROM " + schema + ".sqlite_schema ORDER BY name");
    std::string text;
    while (objects.step())
        for (int column = 0; column < 4; ++column)
            text += objects.columnText(column) + (column == 3 ? "\n" : "\t");
    return text;
}

bool passesQuickCheck(sqlite3* db, const std::string& schema) {
    SqlStatement check(db, "PRAGMA " + schema + ".quick_check(1)");
    // A sound schema gives the single row "ok"; other text or a second row counts as damage.
    return check.step() && check.columnText(0) == "ok" && !check.step();
}

}  // namespace qb::search
