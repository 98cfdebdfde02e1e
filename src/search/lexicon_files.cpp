#include "search/lexicon_files.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "search/ansi_case.h"
#include "search/lexicon_schema.h"

namespace qb::search {

namespace {

SqliteConnection openConnection(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    SqliteConnection connection(db);
    if (rc != SQLITE_OK) connection.reset();
    return connection;
}

bool copyDatabase(sqlite3* to, const char* toSchema, sqlite3* from, const char* fromSchema) {
    sqlite3_backup* backup = sqlite3_backup_init(to, toSchema, from, fromSchema);
    if (!backup) return false;
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE;
}

// The file is checked in its own connection before a page of it reaches the lexicon:
// a schema SQLite cannot parse would otherwise break every later statement.
bool holdsExactly(sqlite3* source, const Lexicon& lexicon, LexiconTable table) {
    try {
        registerWordCollation(source, AnsiCase::forCodePage(lexicon.codePage()));
        return lexicon.acceptsSchema(table, schemaText(source, "main")) &&
               passesQuickCheck(source, "main");
    } catch (const SqlError&) {
        return false;
    }
}

bool loadFromConnection(Lexicon& lexicon, LexiconTable table, sqlite3* source) {
    lexicon.releaseStatements();
    if (source && holdsExactly(source, lexicon, table) &&
        copyDatabase(lexicon.database(), Lexicon::schemaOf(table), source, "main"))
        return true;
    lexicon.resetTable(table);
    return false;
}

}  // namespace

LexiconFiles LexiconFiles::beside(const std::string& path) {
    std::filesystem::path base(path);
    return {base.replace_extension(".qb_wrd").string(), base.replace_extension(".qb_lex").string()};
}

bool LexiconFiles::bothExist() const {
    std::error_code ignored;
    return std::filesystem::exists(words, ignored) && std::filesystem::exists(occurrences, ignored);
}

void saveLexiconTable(Lexicon& lexicon, LexiconTable table, const std::string& path) {
    const std::string partial = path + ".part";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    bool written = false;
    {
        auto file = openConnection(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        lexicon.releaseStatements();
        written =
            file && copyDatabase(file.get(), "main", lexicon.database(), Lexicon::schemaOf(table));
    }
    std::error_code renameError;
    if (written) std::filesystem::rename(partial, path, renameError);
    if (!written || renameError) {
        std::filesystem::remove(partial, ignored);
        throw Error(ErrorCode::Io, -1, "cannot write the lexicon file " + path);
    }
}

void saveLexiconFiles(Lexicon& lexicon, const LexiconFiles& files) {
    saveLexiconTable(lexicon, LexiconTable::Words, files.words);
    saveLexiconTable(lexicon, LexiconTable::Occurrences, files.occurrences);
}

bool loadLexiconTable(Lexicon& lexicon, LexiconTable table, const std::string& path) {
    auto file = openConnection(path, SQLITE_OPEN_READONLY);
    return loadFromConnection(lexicon, table, file.get());
}

bool loadLexiconTableFromBytes(Lexicon& lexicon, LexiconTable table,
                               std::span<const uint8_t> bytes) {
    auto source = openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size() ? bytes.size() : 1));
    if (!source || !copy) {
        sqlite3_free(copy);
        return loadFromConnection(lexicon, table, nullptr);
    }
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    // FREEONCLOSE hands the copy to SQLite even when deserializing fails.
    bool opened = sqlite3_deserialize(
                      source.get(), "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                      static_cast<sqlite3_int64>(bytes.size()),
                      SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK;
    return loadFromConnection(lexicon, table, opened ? source.get() : nullptr);
}

bool loadLexiconFiles(Lexicon& lexicon, const LexiconFiles& files) {
    return loadLexiconTable(lexicon, LexiconTable::Words, files.words) &&
           loadLexiconTable(lexicon, LexiconTable::Occurrences, files.occurrences);
}

}  // namespace qb::search
