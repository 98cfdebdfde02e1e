/*
 * Checks how SQL written for another database engine is run on SQLite. A batch is split into
 * statements, each is translated where the dialects differ, and the results are executed in order.
 * The tests take these steps one by one and then run whole batches, using the database inside a
 * Lexicon as a ready SQLite connection. Translation needs that connection because an insert
 * without a column list is completed from the table's actual columns, so the table has to exist by
 * then.
 */
#include "search/engine_sql.h"

#include <gtest/gtest.h>

#include "search/lexicon.h"
#include "search/sql_statement.h"

namespace qb::search {
namespace {

// Pieces are trimmed and empty ones dropped, so a trailing semicolon adds no statement. Both
// single and double quotes protect a semicolon.
TEST(EngineSql, SplitsBatchesAtSemicolonsOutsideQuotes) {
    EXPECT_EQ(splitEngineBatch("a; \r\nb 'x;y';\r\n ; c \"p;q\""),
              (std::vector<std::string>{"a", "b 'x;y'", "c \"p;q\""}));
    EXPECT_TRUE(splitEngineBatch(" ;\r\n; ").empty());
}

TEST(EngineSql, TranslatesTheEngineDialect) {
    Lexicon lexicon;
    sqlite3* db = lexicon.database();
    // The insert rows below are completed from this table: id, its integer primary key, is left
    // out, which gives (a, c).
    execSql(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER, c INTEGER)");
    struct Row {
        std::string engine;
        std::string sqlite;
    };
    // Rows come in near pairs: one that is rewritten and one that looks alike and must pass
    // unchanged. A keyword or type counts only as a whole word, so "tables", "tablex", "selected",
    // "xAutoInc" and "AutoIncrement" are left alone. A drop is rewritten when exactly one name
    // follows, and an insert when it has no column list.
    const Row rows[] = {
        {"drop table tmpFinalRes", "DROP TABLE IF EXISTS tmpFinalRes"},
        {"create table x (id AutoInc, a Integer)",
         "create table x (id INTEGER PRIMARY KEY, a Integer)"},
        {"insert into t  SELECT 1, 2", "INSERT INTO t (a, c) SELECT 1, 2"},
        {"insert into t values (1, 2)", "INSERT INTO t (a, c) values (1, 2)"},
        {"insert into t (a) values (1)", "insert into t (a) values (1)"},
        {"select a from t", "select a from t"},
        {"DROP\tTABLE  tmp2", "DROP TABLE IF EXISTS tmp2"},
        {"drop table a b", "drop table a b"},
        {"drop tables a", "drop tables a"},
        {"CREATE TABLE y (n AutoIncrement, m autoinc, k xAutoInc)",
         "CREATE TABLE y (n AutoIncrement, m INTEGER PRIMARY KEY, k xAutoInc)"},
        {"create tablex (id AutoInc)", "create tablex (id AutoInc)"},
        {"insert into t(a) select 1", "insert into t(a) select 1"},
        {"insert into t selected", "insert into t selected"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.engine);
        EXPECT_EQ(translateEngineStatement(db, row.engine), row.sqlite);
    }
}

TEST(EngineSql, RunsABatchThatDropsMissingTablesAndFillsAutoIncColumns) {
    Lexicon lexicon;
    const std::string batch =
        "drop table tmp1; \r\ncreate table tmp1 (id AutoInc, v Integer); \r\n"
        "insert into tmp1 select 7; \r\ninsert into tmp1 select 9";
    // The result counts the statements run: a drop, a create and two inserts. The drop passes
    // although tmp1 does not exist yet.
    EXPECT_EQ(runEngineBatch(lexicon.database(), batch).value(), 4u);
    // The second run drops what the first made.
    EXPECT_EQ(runEngineBatch(lexicon.database(), batch).value(), 4u);
    // The inserts supply v alone, and SQLite numbers the id column itself. Ids 1 and 2 also show
    // that the second run began with a fresh table, since rows kept from the first would have
    // pushed them to 3 and 4.
    SqlStatement rows(lexicon.database(), "SELECT id, v FROM tmp1 ORDER BY id");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnInt(0), 1);
    EXPECT_EQ(rows.columnInt(1), 7);
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnInt(0), 2);
    EXPECT_FALSE(rows.step());
}

TEST(EngineSql, AFailingBatchReportsTheWholeBatchAndTheMessage) {
    Lexicon lexicon;
    // The first statement succeeds although a1 is missing, so the failure comes from the second.
    const std::string batch = "drop table a1; \r\nselect nonsense from nowhere; ";
    auto ran = runEngineBatch(lexicon.database(), batch);
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().code(), ErrorCode::Inconsistent);
    const SqlFailure failure = splitSqlError(ran.error());
    // The error carries the batch exactly as passed in, with its line break and trailing
    // semicolon, not just the statement that failed. splitSqlError separates it from SQLite's own
    // message.
    EXPECT_EQ(failure.sql, batch);
    EXPECT_EQ(failure.message, "no such table: nowhere");
}

}  // namespace
}  // namespace qb::search
