/*
 * Moves the two lexicon tables between the in-memory database and one SQLite file each. Saving
 * serializes a table's schema into a byte image and writes that through SafeSave. Loading opens
 * the source in a separate connection, checks its schema and pages there, and then copies the
 * pages over the lexicon's own schema. Both directions first release the lexicon's prepared
 * statements. Errors thrown along the way are caught by catchError and come back in the Result.
 */
#include "search/lexicon_files.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "core/safe_save.h"
#include "search/ansi_case.h"
#include "search/lexicon_schema.h"
#include "search/posting_tables.h"

namespace qb::search {

namespace {

SqliteConnection openDatabase(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails, so the connection takes it before
    // rc is tested and the throw still closes it.
    SqliteConnection connection(db);
    if (rc != SQLITE_OK)
        throw Error(ErrorCode::Io, -1, "The lexicon file " + path + " cannot be opened.");
    return connection;
}

// False when SQLite cannot copy the pages.
bool copyDatabase(sqlite3* to, const char* toSchema, sqlite3* from, const char* fromSchema) {
    sqlite3_backup* backup = sqlite3_backup_init(to, toSchema, from, fromSchema);
    if (!backup) return false;
    // A step count of -1 copies all pages in one call, so any result but SQLITE_DONE, a busy or
    // locked database included, counts as failure.
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE;
}

// The file is checked in its own connection before a page of it reaches the lexicon:
// a schema SQLite cannot parse would otherwise break every later statement.
void checkHoldsTable(sqlite3* source, const Lexicon& lexicon, LexiconTable table,
                     const std::string& name) {
    // SQLite knows collations and virtual table modules per connection, so this one needs them
    // before the checks touch a schema that names them.
    registerWordCollation(source, AnsiCase::forCodePage(lexicon.codePage()));
    registerPostingTables(source);
    if (!lexicon.acceptsSchema(table, schemaText(source, "main")))
        throw Error(ErrorCode::Unsupported, -1,
                    name + " does not hold the table " + Lexicon::tableNameOf(table) +
                        " as this reader writes it.");
    if (!passesQuickCheck(source, "main"))
        throw Error(ErrorCode::Inconsistent, -1, name + " is damaged.");
}

// A table that does not load leaves an empty one behind.
Result<int64_t> loadFromDatabase(Lexicon& lexicon, LexiconTable table, const std::string& name,
                                 const std::function<SqliteConnection()>& open) {
    lexicon.releaseStatements();
    return catchError([&] {
        // The inner catch closes the source and holds the error so that the table can be reset;
        // the outer one also covers an error from the reset.
        auto copied = catchError([&] {
            SqliteConnection source = open();
            checkHoldsTable(source.get(), lexicon, table, name);
            if (!copyDatabase(lexicon.database(), Lexicon::schemaOf(table), source.get(), "main"))
                throw Error(ErrorCode::Inconsistent, -1, name + " cannot be copied.");
            // Counted inside the inner catch, so a table that was copied but cannot be read is
            // reset too.
            return lexicon.rowCount(table);
        });
        if (!copied) {
            // This also runs when the source never opened: loading from a missing file empties a
            // table that was filled before.
            lexicon.resetTable(table);
            throw copied.error();
        }
        return copied.value();
    });
}

// Runs `each` on `wordlist` and its file, then on `wordlex` and its file, stopping at the
// first error.
Result<LexiconSize> forBothFiles(
    const LexiconFiles& files,
    const std::function<Result<int64_t>(LexiconTable, const std::string&)>& each) {
    auto words = each(LexiconTable::Words, files.words);
    if (!words) return words.error();
    // The first table is not undone when this one fails: after a load, the words stay loaded
    // beside an empty occurrence table.
    auto occurrences = each(LexiconTable::Occurrences, files.occurrences);
    if (!occurrences) return occurrences.error();
    return LexiconSize{words.value(), occurrences.value()};
}

}  // namespace

LexiconFiles LexiconFiles::beside(const std::string& path) {
    std::filesystem::path base(path);
    // replace_extension changes base itself, and the braces evaluate left to right: "book.exe"
    // gives "book.qb_wrd", then "book.qb_lex".
    return {base.replace_extension(".qb_wrd").string(), base.replace_extension(".qb_lex").string()};
}

bool LexiconFiles::bothExist() const {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ignored;
    return std::filesystem::exists(words, ignored) && std::filesystem::exists(occurrences, ignored);
}

Result<int64_t> saveLexiconTable(Lexicon& lexicon, LexiconTable table, const std::string& path) {
    return catchError([&] {
        lexicon.releaseStatements();
        // The table's pages as one database file, so that it reaches the disk through the
        // same checked writes as every other file the reader saves.
        sqlite3_int64 size = 0;
        const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> image(
            sqlite3_serialize(lexicon.database(), Lexicon::schemaOf(table), &size, 0),
            &sqlite3_free);
        if (!image)
            throw Error(ErrorCode::LimitExceeded, -1,
                        "The lexicon file " + path + " does not fit in memory.");
        SafeSave file(path);
        file.write(std::string_view(reinterpret_cast<const char*>(image.get()),
                                    static_cast<size_t>(size)));
        const auto saved = file.commit();
        if (!saved)
            throw Error(
                ErrorCode::Io, -1,
                "The lexicon file " + path + " cannot be written: " + saved.error().detail() + ".");
        return lexicon.rowCount(table);
    });
}

Result<LexiconSize> saveLexiconFiles(Lexicon& lexicon, const LexiconFiles& files) {
    return forBothFiles(files, [&](LexiconTable table, const std::string& path) {
        return saveLexiconTable(lexicon, table, path);
    });
}

Result<int64_t> loadLexiconTable(Lexicon& lexicon, LexiconTable table, const std::string& path) {
    return loadFromDatabase(lexicon, table, "The lexicon file " + path,
                            [&] { return openDatabase(path, SQLITE_OPEN_READONLY); });
}

Result<int64_t> loadLexiconTableFromBytes(Lexicon& lexicon, LexiconTable table,
                                          std::span<const uint8_t> bytes) {
    const std::string name = "The lexicon data";
    return loadFromDatabase(lexicon, table, name, [&] {
        auto source = openDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // SQLite frees this buffer itself, so it must come from its allocator. A request for 0
        // bytes would return null, so empty input asks for 1 and null still means out of memory.
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size() ? bytes.size() : 1));
        if (!copy) throw Error(ErrorCode::LimitExceeded, -1, name + " does not fit in memory.");
        if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
        // FREEONCLOSE hands the copy to SQLite even when deserializing fails.
        if (sqlite3_deserialize(
                source.get(), "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                static_cast<sqlite3_int64>(bytes.size()),
                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
            throw Error(ErrorCode::Inconsistent, -1, name + " cannot be read as a database.");
        return source;
    });
}

Result<LexiconSize> loadLexiconFiles(Lexicon& lexicon, const LexiconFiles& files) {
    return forBothFiles(files, [&](LexiconTable table, const std::string& path) {
        return loadLexiconTable(lexicon, table, path);
    });
}

}  // namespace qb::search
