#include "search/engine_sql.h"

#include <cctype>
#include <regex>

#include "search/sql_statement.h"

namespace qb::search {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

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

const std::regex kDropTable(R"(^drop\s+table\s+(\w+)$)", std::regex::icase);
const std::regex kCreateTable(R"(^create\s+table\s)", std::regex::icase);
const std::regex kAutoIncType(R"(\bAutoInc\b)", std::regex::icase);
const std::regex kInsertWithoutColumns(R"(^insert\s+into\s+(\w+)\s+(select|values)\b)",
                                       std::regex::icase);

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
    std::string text(trimmed(statement));
    std::smatch match;
    if (std::regex_match(text, match, kDropTable)) return "DROP TABLE IF EXISTS " + match[1].str();
    if (std::regex_search(text, kCreateTable))
        return std::regex_replace(text, kAutoIncType, "INTEGER PRIMARY KEY");
    if (std::regex_search(text, match, kInsertWithoutColumns)) {
        std::string columns = insertedColumns(db, match[1].str());
        if (!columns.empty())
            return "INSERT INTO " + match[1].str() + " (" + columns + ") " +
                   text.substr(static_cast<size_t>(match.position(2)));
    }
    return text;
}

void runEngineBatch(sqlite3* db, std::string_view batch) {
    try {
        for (const auto& statement : splitEngineBatch(batch)) {
            SqlStatement translated(db, translateEngineStatement(db, statement));
            while (translated.step()) {
            }
        }
    } catch (const SqlError& e) {
        throw SqlError(std::string(batch), e.message());
    }
}

}  // namespace qb::search
