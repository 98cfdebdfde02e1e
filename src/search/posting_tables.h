#pragma once

#include <sqlite3.h>

namespace qb::search {

// The modules that serve `wordlex` (one row per occurrence: id, NoteId, WordId,
// ReleType, WrdPosition) and `wordnote` (one row per word and note: WordId, NoteId,
// Occurrences, FirstPosition, LastPosition) from the packed lists of `wordpostings` in
// the same schema, so that SQL reads them as the tables they replace. Rows come in
// word, note and position order; `wordlex`.`id` numbers them in that order from 1.
// Lookups by WordId, and by WordId and NoteId, read only that word's list. A list that
// does not unpack fails the statement with SQLite's corruption code and a message that
// says so.
#define OCCURRENCES_MODULE "qb_word_occurrences"
#define NOTE_SUMMARIES_MODULE "qb_word_notes"

// Registers both modules on a connection; throws sqlError() when SQLite refuses.
void registerPostingTables(sqlite3* db);

}  // namespace qb::search
