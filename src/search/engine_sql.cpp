#include "search/engine_sql.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "search/sql_statement.h"

namespace qb::search {

namespace {

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads a statement from its start, just far enough to recognise the few forms the
// dialect differs in. Every call either consumes what it names and answers true, or
// consumes nothing useful and answers false; callers stop at the first false.
class StatementScanner {
public:
    explicit StatementScanner(std::string_view text) : text_(text) {}

    // At least one blank.
    bool blanks() {
        const size_t start = at_;
        while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
        return at_ > start;
    }
    // The keyword, in any case, as a whole word.
    bool keyword(std::string_view word) {
        const std::string_view next = peekWord();
        if (!equalIgnoringAsciiCase(next, word)) return false;
        at_ += next.size();
        return true;
    }
    // A name made of word characters.
    bool name(std::string& out) {
        out = peekWord();
        at_ += out.size();
        return !out.empty();
    }
    bool atEnd() const { return at_ == text_.size(); }
    size_t position() const { return at_; }

private:
    std::string_view peekWord() const {
        size_t end = at_;
        while (end < text_.size() && isWordChar(text_[end])) ++end;
        return text_.substr(at_, end - at_);
    }

    std::string_view text_;
    size_t at_ = 0;
};

// Columns of a table that an insert without a column list fills: all but the row id
// alias, which stands for the engine's AutoInc column.
std::string insertedColumns(sqlite3* db, const std::string& table) {
    SqlStatement columns(db, "SELECT name, pk, type FROM pragma_table_info(?1) ORDER BY cid");
    columns.bindText(1, table);
    std::string list;
    while (columns.step()) {
        bool autoInc = columns.columnInt(1) == 1 && columns.columnText(2) == "INTEGER";
        if (autoInc) continue;
        list += (list.empty() ? "" : ", ") + columns.columnText(0);
    }
    return list;
}

// "drop table NAME": the table's name, else empty.
std::string droppedTable(std::string_view statement) {
    StatementScanner scan(statement);
    std::string table;
    if (scan.keyword("drop") && scan.blanks() && scan.keyword("table") && scan.blanks() &&
        scan.name(table) && scan.atEnd())
        return table;
    return {};
}

bool isCreateTable(std::string_view statement) {
    StatementScanner scan(statement);
    return scan.keyword("create") && scan.blanks() && scan.keyword("table") && scan.blanks();
}

// Every AutoInc that stands as a whole word, in any case, becomes SQLite's row id alias.
std::string withRowIdForAutoInc(std::string_view statement) {
    constexpr std::string_view kAutoInc = "AutoInc";
    std::string text;
    size_t i = 0;
    while (i < statement.size()) {
        const bool wordStart = i == 0 || !isWordChar(statement[i - 1]);
        const std::string_view rest = statement.substr(i, kAutoInc.size());
        const size_t after = i + kAutoInc.size();
        if (wordStart && equalIgnoringAsciiCase(rest, kAutoInc) &&
            (after == statement.size() || !isWordChar(statement[after]))) {
            text += "INTEGER PRIMARY KEY";
            i = after;
        } else {
            text += statement[i++];
        }
    }
    return text;
}

// "insert into NAME select|values ...": the table's name and where the select or
// values part starts.
struct InsertWithoutColumns {
    std::string table;
    size_t rowsAt = 0;
};

std::optional<InsertWithoutColumns> insertWithoutColumns(std::string_view statement) {
    StatementScanner scan(statement);
    InsertWithoutColumns insert;
    if (!(scan.keyword("insert") && scan.blanks() && scan.keyword("into") && scan.blanks() &&
          scan.name(insert.table) && scan.blanks()))
        return std::nullopt;
    insert.rowsAt = scan.position();
    if (scan.keyword("select") || scan.keyword("values")) return insert;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> splitEngineBatch(std::string_view batch) {
    std::vector<std::string> statements;
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i <= batch.size(); ++i) {
        char c = i < batch.size() ? batch[i] : ';';
        if (quote) {
            if (c == quote) quote = 0;
            if (i < batch.size()) continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            auto statement = trimmed(batch.substr(start, i - start));
            if (!statement.empty()) statements.emplace_back(statement);
            start = i + 1;
        }
    }
    return statements;
}

std::string translateEngineStatement(sqlite3* db, std::string_view statement) {
    const std::string_view text = trimmed(statement);
    if (std::string table = droppedTable(text); !table.empty())
        return "DROP TABLE IF EXISTS " + table;
    if (isCreateTable(text)) return withRowIdForAutoInc(text);
    if (auto insert = insertWithoutColumns(text)) {
        std::string columns = insertedColumns(db, insert->table);
        if (!columns.empty())
            return "INSERT INTO " + insert->table + " (" + columns + ") " +
                   std::string(text.substr(insert->rowsAt));
    }
    return std::string(text);
}

Result<size_t> runEngineBatch(sqlite3* db, std::string_view batch) {
    size_t ran = 0;
    for (const auto& statement : splitEngineBatch(batch)) {
        auto done = catchError([&] {
            SqlStatement translated(db, translateEngineStatement(db, statement));
            while (translated.step()) {
            }
            return true;
        });
        // The engine names the whole batch it was given, not the statement in it.
        if (!done) return sqlError(batch, splitSqlError(done.error()).message);
        ++ran;
    }
    return ran;
}

}  // namespace qb::search
