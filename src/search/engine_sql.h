#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace qb::search {

// The table engine's SQL dialect on SQLite. The engine differs where the lexicon's
// statements rely on it: an `AutoInc` column type, inserts that leave the AutoInc column
// out and let the engine fill it, and "drop table" of a table that does not exist, which
// the engine accepts.

// Splits a batch at the semicolons that end its statements (not those inside quotes);
// blank statements are left out.
std::vector<std::string> splitEngineBatch(std::string_view batch);

// The SQLite form of one engine statement. Reads the schema to learn a table's columns.
std::string translateEngineStatement(sqlite3* db, std::string_view statement);

// Runs every statement of the batch in turn and answers how many ran. A statement that
// fails ends the batch with an SQL error (see sqlError()) carrying the whole batch as
// given and SQLite's message, as the engine reports a failing batch. Statements before
// it keep their effect.
Result<size_t> runEngineBatch(sqlite3* db, std::string_view batch);

}  // namespace qb::search
