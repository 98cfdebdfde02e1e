#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/sql_statement.h"

namespace qb::search {

class PostingListWriter;

// The two lexicon tables. The occurrence table comes with `wordnote`, its summary per
// word and note (occurrences, first and last position).
enum class LexiconTable { Words, Occurrences };

// How the occurrence table is stored. Packed: `wordpostings` holds each word's
// occurrences as one packed list (see posting_list.h), and `wordlex` and `wordnote` are
// virtual tables over it. Rows: one `wordlex` row per occurrence and one `wordnote` row
// per word and note, as earlier versions wrote their files.
enum class OccurrenceLayout { Packed, Rows };

// A word of `wordlist` that a query word matches: whole, or as its start.
struct WordMatch {
    int64_t id = 0;
    bool whole = false;

    bool operator==(const WordMatch&) const = default;
};

// Rows of the two tables.
struct LexiconSize {
    int64_t words = 0;
    int64_t occurrences = 0;

    bool operator==(const LexiconSize&) const = default;
};

// The word index of a book: `wordlist` (one row per distinct word) and `wordlex` (one row
// per occurrence), in a private in-memory SQLite database. Each table lives in a schema
// of its own ("wrd" and "lex") so that it can be saved to and loaded from a file of its
// own; SQL names them without a schema. Words are 8-bit text in the code page the
// lexicon was created with, which also decides what "without regard to case" means.
// New lexicons store their occurrences packed; a loaded file in the row layout is read
// as it is, and turned into the packed layout when occurrences are added to it.
class Lexicon {
public:
    // Creates both tables empty, for the system ANSI code page at this moment.
    Lexicon();
    ~Lexicon();
    Lexicon(const Lexicon&) = delete;
    Lexicon& operator=(const Lexicon&) = delete;

    // Holds a run of additions in one transaction; finish() commits them, and a load
    // that ends without finish() rolls them back. Meanwhile words are found through a
    // hash of their upper-cased forms and occurrences are packed in memory, word by
    // word; finish() stores the new words and each word's list once, in id order.
    // Until finish() returns, the lexicon's tables must not be read.
    class BulkLoad {
    public:
        explicit BulkLoad(Lexicon& lexicon);
        ~BulkLoad();
        BulkLoad(const BulkLoad&) = delete;
        BulkLoad& operator=(const BulkLoad&) = delete;

        void finish();

    private:
        Lexicon& lexicon_;
        SqlTransaction transaction_;
    };

    sqlite3* database() const { return db_.get(); }
    int codePage() const { return codePage_; }

    // The `wordlist`.`id` of the word, compared without regard to case; adds the word,
    // spelled as given, when it is missing.
    int64_t FindOrAddWord(std::string_view word);
    // Stores one occurrence of a word unless it is shorter than 3 or longer than 30
    // bytes or a stop word. Like every call here that runs SQL, throws sqlError() when
    // SQLite fails (a loaded file that passed the checks may still be damaged deeper).
    void AddWordOccurrence(int32_t noteId, int32_t position, std::string_view word);
    // The id of the word compared without regard to case, if it is known.
    std::optional<int64_t> findWordId(std::string_view word);
    // The words that start with `prefix` without regard to case (the prefix itself among
    // them, as a whole word), found through the word index as one range of it.
    std::vector<WordMatch> findWordsStartingWith(std::string_view prefix);

    int64_t wordCount() const;
    int64_t occurrenceCount() const;
    int64_t rowCount(LexiconTable table) const;
    LexiconSize size() const { return {wordCount(), occurrenceCount()}; }

    // Schema name and table name of a table inside database().
    static const char* schemaOf(LexiconTable table);
    static const char* tableNameOf(LexiconTable table);
    // Replaces a table by an empty one (all its rows and indexes go).
    void resetTable(LexiconTable table);
    // The schema text (see schemaText()) of a table as this class creates it.
    const std::string& expectedSchema(LexiconTable table) const;
    // Whether a file with this schema text holds the table: as this class creates it,
    // or as earlier versions wrote it.
    bool acceptsSchema(LexiconTable table, const std::string& schema) const;
    // Drops the prepared statements, which must not be active while a schema is replaced.
    void releaseStatements();

    // Whether the occurrence table holds the words of the notes' names, as every table
    // made here does; one an earlier version wrote to a file holds their contents' only.
    bool holdsNoteNames() const;

    OccurrenceLayout occurrenceLayout() const;
    // Rewrites the occurrence table in the given layout, keeping its rows. The row layout
    // is for fixtures and tools that must write files as earlier versions did.
    void storeOccurrencesAs(OccurrenceLayout layout);

private:
    void createTable(LexiconTable table);
    // Adds the word and answers the id SQLite gave it.
    int64_t addWord(std::string_view word);
    // Adds the word's stored occurrences to `postings`.
    void addStoredPostings(int64_t wordId, PostingListWriter& postings);
    // Replaces the word's stored list with everything `postings` holds.
    void storePostings(int64_t wordId, PostingListWriter& postings);
    void packRows();
    void unpackToRows();

    // Present while a BulkLoad runs.
    class BulkState;

    int codePage_;
    SqliteConnection db_;
    std::string expectedSchema_[2];
    // The occurrence table in the row layout, without and with its two indexes.
    std::string rowSchemas_[2];
    std::unique_ptr<SqlStatement> findWord_;
    std::unique_ptr<SqlStatement> addWord_;
    std::unique_ptr<SqlStatement> readPostings_;
    std::unique_ptr<SqlStatement> writePostings_;
    std::unique_ptr<BulkState> bulk_;
};

// Whether a word as delivered goes into the lexicon: 3 to 30 bytes and not a stop word.
bool isIndexedWord(std::string_view word);

}  // namespace qb::search
