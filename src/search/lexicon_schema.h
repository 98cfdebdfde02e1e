#pragma once

#include <sqlite3.h>

#include <string>

namespace qb::search {

class AnsiCase;

// The collation of `wordlist`.`WordText`: equal without regard to case in the lexicon's
// code page. Every connection that reads lexicon tables registers it.
#define WORD_COLLATION "ANSINOCASE"
void registerWordCollation(sqlite3* db, const AnsiCase& ansiCase);

// Type, name, table and SQL of every object in a schema, one line each in name order:
// two schemas that define the same tables and indexes give the same text.
std::string schemaText(sqlite3* db, const std::string& schema);
// True when SQLite's quick check finds the schema's pages sound.
bool passesQuickCheck(sqlite3* db, const std::string& schema);

}  // namespace qb::search
