#pragma once

#include <cstdint>
#include <span>
#include <string>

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

// Writes one table to a file, replacing the file only once it is complete. Throws
// Error(Io) naming the file when it cannot be written.
void saveLexiconTable(Lexicon& lexicon, LexiconTable table, const std::string& path);
void saveLexiconFiles(Lexicon& lexicon, const LexiconFiles& files);

// Replaces one table with the table a file holds. A missing, damaged or foreign file
// (one that is not exactly this table as saveLexiconTable writes it) gives false and
// leaves that table empty; nothing is thrown.
bool loadLexiconTable(Lexicon& lexicon, LexiconTable table, const std::string& path);
// The same for the bytes of such a file.
bool loadLexiconTableFromBytes(Lexicon& lexicon, LexiconTable table,
                               std::span<const uint8_t> bytes);
// Loads `wordlist`, then `wordlex`; stops at the first file that fails, keeping the
// tables as far as they got.
bool loadLexiconFiles(Lexicon& lexicon, const LexiconFiles& files);

}  // namespace qb::search
