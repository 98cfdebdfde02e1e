/*
 * Wraps SQLite so that a failed prepare, bind or step throws an error carrying the SQL and
 * SQLite's message. A statement is prepared on construction, bound, stepped through its rows,
 * whose columns are read between steps, and reset before it runs again. A transaction lasts as
 * long as its object and ends in a rollback unless the commit succeeded.
 */
#include "search/sql_statement.h"

#include <utility>

namespace qb::search {

Error sqlError(std::string_view sql, std::string_view message) {
    return Error(ErrorCode::Inconsistent, -1, std::string(sql) + "\n" + std::string(message));
}

SqlFailure splitSqlError(const Error& error) {
    const std::string& detail = error.detail();
    // The last break is the divider, as the SQL itself may span lines: "A\nB\nerror" gives "A\nB"
    // and "error".
    const size_t lineBreak = detail.rfind('\n');
    if (lineBreak == std::string::npos) return {std::string(), detail};
    return {detail.substr(0, lineBreak), detail.substr(lineBreak + 1)};
}

void execSql(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return;
    // Copied before the message is freed, as the exception outlives it.
    std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw sqlError(sql, text);
}

SqlStatement::SqlStatement(sqlite3* db, std::string sql) : db_(db), sql_(std::move(sql)) {
    // When this throws, the destructor does not run; SQLite leaves the handle null after a failed
    // prepare, so nothing remains to be finalized.
    if (sqlite3_prepare_v2(db_, sql_.c_str(), static_cast<int>(sql_.size()), &statement_,
                           nullptr) != SQLITE_OK)
        fail();
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement_);
}

SqlStatement& SqlStatement::bind(int index, int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail();
    return *this;
}

SqlStatement& SqlStatement::bindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go once this
    // returns.
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
    return *this;
}

SqlStatement& SqlStatement::bindBlob(int index, std::span<const uint8_t> bytes) {
    // An empty blob, not NULL, even when the span has no storage.
    static const uint8_t kNothing = 0;
    if (sqlite3_bind_blob64(statement_, index, bytes.empty() ? &kNothing : bytes.data(),
                            bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
    return *this;
}

bool SqlStatement::step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
}

void SqlStatement::reset() {
    // The result code is ignored: it repeats the failure of the last step, which step() has
    // already thrown.
    sqlite3_reset(statement_);
}

int64_t SqlStatement::columnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

bool SqlStatement::columnIsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string SqlStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

std::span<const uint8_t> SqlStatement::columnBlob(int column) const {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
    if (!bytes) return {};
    return {bytes, static_cast<size_t>(sqlite3_column_bytes(statement_, column))};
}

void SqlStatement::fail() const {
    throw sqlError(sql_, sqlite3_errmsg(db_));
}

SqlTransaction::SqlTransaction(sqlite3* db) : db_(db) {
    execSql(db_, "BEGIN");
}

SqlTransaction::~SqlTransaction() {
    // Not execSql(), which could throw out of a destructor.
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqlTransaction::commit() {
    execSql(db_, "COMMIT");
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    open_ = false;
}

}  // namespace qb::search
