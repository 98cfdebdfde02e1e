#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"

namespace qb::search {

// A failed SQL statement is an Error (Inconsistent) whose detail is the SQL as it was
// given, a line break, and SQLite's message, which holds no line break.
Error sqlError(std::string_view sql, std::string_view message);

// The two parts of an SQL error's detail, for a view that shows them apart.
struct SqlFailure {
    std::string sql;
    std::string message;
};
SqlFailure splitSqlError(const Error& error);

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;

// Runs statements without parameters or rows (schema, transactions); throws sqlError().
void execSql(sqlite3* db, const std::string& sql);

// One prepared statement. Values reach SQL only through the bind calls, never as text
// spliced into the statement. Every failure throws sqlError() naming this statement.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, std::string sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    SqlStatement& bind(int index, int64_t value);
    // The bytes are bound as they are (8-bit words stay in their code page).
    SqlStatement& bindText(int index, std::string_view text);
    SqlStatement& bindBlob(int index, std::span<const uint8_t> bytes);

    // Advances to the next row; false when the statement is done.
    bool step();
    // Makes the statement ready to run again; bindings stay until bound anew.
    void reset();

    int64_t columnInt(int column) const;
    bool columnIsNull(int column) const;
    std::string columnText(int column) const;
    // The column's bytes, valid until the next step() or reset().
    std::span<const uint8_t> columnBlob(int column) const;

    const std::string& sql() const { return sql_; }

private:
    [[noreturn]] void fail() const;

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    std::string sql_;
};

// Opens a transaction and rolls it back unless commit() ran.
class SqlTransaction {
public:
    explicit SqlTransaction(sqlite3* db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit();

private:
    sqlite3* db_;
    bool open_ = true;
};

}  // namespace qb::search
