#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/result.h"
#include "search/lexicon.h"

namespace qb::search {

// The two lexicon files: ".qb_wrd" holds `wordlist`, ".qb_lex" holds `wordlex` with its
// summary `wordnote`; each is a SQLite database file written and read with SQLite's
// backup API.
struct LexiconFiles {
    std::string words;
    std::string occurrences;

    // The files named after `path` with its extension replaced (Manual.exe gives
    // Manual.qb_wrd and Manual.qb_lex).
    static LexiconFiles beside(const std::string& path);
    bool bothExist() const;
};

// Writes one table to a file, replacing the file only once it is whole and on disk (see
// SafeSave), and answers the rows written. A file that cannot be written gives Error(Io)
// naming it and the reason; the file is then left as it was.
Result<int64_t> saveLexiconTable(Lexicon& lexicon, LexiconTable table, const std::string& path);
Result<LexiconSize> saveLexiconFiles(Lexicon& lexicon, const LexiconFiles& files);

// Replaces one table with the table a file holds and answers its rows. A file that does
// not open gives Io; one that holds something else than this table as this reader
// writes it (or wrote it before) gives Unsupported; one SQLite finds damaged gives
// Inconsistent (an SQL error, see sqlError(), when SQLite cannot read it at all). On
// every error the table is left empty.
Result<int64_t> loadLexiconTable(Lexicon& lexicon, LexiconTable table, const std::string& path);
// The same for the bytes of such a file.
Result<int64_t> loadLexiconTableFromBytes(Lexicon& lexicon, LexiconTable table,
                                          std::span<const uint8_t> bytes);
// Loads `wordlist`, then `wordlex`; stops at the first file that fails, keeping the
// tables as far as they got.
Result<LexiconSize> loadLexiconFiles(Lexicon& lexicon, const LexiconFiles& files);

}  // namespace qb::search
