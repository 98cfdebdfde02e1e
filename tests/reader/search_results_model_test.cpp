/*
 * Checks how the two-level search results model sorts: notes at the top, their hits as child rows.
 * Each test fills a model through addRows, sorts it by a column, then reads it back through the
 * ordinary model index calls. Sorting must carry hits, records and persistent indexes along with
 * their note.
 */
#include <gtest/gtest.h>

#include <QPersistentModelIndex>

#include "reader/search_results_model.h"

using namespace qb;

namespace {

search::SearchRow noteRow(int32_t id, std::u16string name, int32_t ranking, int hits) {
    search::SearchRow row;
    row.note.noteId = id;
    row.note.noteName = std::move(name);
    row.note.ranking = ranking;
    // Snippets read "hit 1", "hit 2" and so on, in step with the ordinals the tests expect. The
    // number is a single character, so this suits up to nine hits.
    for (int i = 0; i < hits; ++i)
        row.hitSnippets.push_back(u"hit " + std::u16string(1, static_cast<char16_t>(u'1' + i)));
    return row;
}

QStringList column(const SearchResultsModel& model, int c) {
    QStringList texts;
    for (int i = 0; i < model.rowCount(); ++i) texts << model.index(i, c).data().toString();
    return texts;
}

}  // namespace

TEST(SearchResultsModel, SortingMovesNoteRowsWithTheirHitsAndKeepsTies) {
    SearchResultsModel model;
    model.addRows({noteRow(1, u"beta", 2, 1), noteRow(2, u"Alpha", 5, 0),
                   noteRow(3, u"gamma", 2, 3), noteRow(4, u"alpha", 1, 0)});
    struct Case {
        int column;
        Qt::SortOrder order;
        QStringList names;
    };
    const Case cases[] = {
        {SearchResultsModel::kRanking, Qt::DescendingOrder, {"Alpha", "beta", "gamma", "alpha"}},
        {SearchResultsModel::kRanking, Qt::AscendingOrder, {"alpha", "beta", "gamma", "Alpha"}},
        // Letters fold, and equal names keep the order they had.
        {SearchResultsModel::kName, Qt::AscendingOrder, {"Alpha", "alpha", "beta", "gamma"}},
        {SearchResultsModel::kName, Qt::DescendingOrder, {"gamma", "beta", "Alpha", "alpha"}},
    };
    // The sorts run one after another on the same model. The second leaves alpha before Alpha, yet
    // the third expects Alpha first, so ties go back to the order of adding rather than the
    // previous sort.
    for (const Case& c : cases) {
        model.sort(c.column, c.order);
        EXPECT_EQ(column(model, SearchResultsModel::kName), c.names) << c.column << c.order;
        // Numbers belong to the position, not the note, so they read 1 to 4 after every sort.
        EXPECT_EQ(column(model, SearchResultsModel::kNum), (QStringList{"1.", "2.", "3.", "4."}));
        const QModelIndex gamma = model.index(static_cast<int>(c.names.indexOf("gamma")), 0);
        ASSERT_EQ(model.rowCount(gamma), 3);
        EXPECT_EQ(model.index(2, SearchResultsModel::kName, gamma).data().toString(), "hit 3");
        EXPECT_EQ(model.parent(model.index(2, 0, gamma)), gamma);
        EXPECT_EQ(model.recordOf(model.index(2, 0, gamma)).noteId, 3);
        EXPECT_EQ(model.recordOf(model.index(2, 0, gamma)).noteName, u"gamma");
        EXPECT_EQ(model.recordOf(model.index(2, 0, gamma)).ordinal, 3);
    }
}

TEST(SearchResultsModel, NotesHoldingEveryWordWholeRankAboveStartsOfWords) {
    SearchResultsModel model;
    // Has the highest ranking but only starts of words, so descending order still puts it last: 5,
    // 2, then 9.
    search::SearchRow starts = noteRow(1, u"tablets", 9, 0);
    starts.note.wholeWords = false;
    model.addRows({starts, noteRow(2, u"table", 2, 0), noteRow(3, u"tables", 5, 0)});
    model.sort(SearchResultsModel::kRanking, Qt::DescendingOrder);
    EXPECT_EQ(column(model, SearchResultsModel::kName),
              (QStringList{"tables", "table", "tablets"}));
    model.sort(SearchResultsModel::kRanking, Qt::AscendingOrder);
    EXPECT_EQ(column(model, SearchResultsModel::kName),
              (QStringList{"tablets", "table", "tables"}));
}

TEST(SearchResultsModel, TheFocusedRowFollowsASort) {
    SearchResultsModel model;
    model.addRows({noteRow(1, u"b", 1, 2), noteRow(2, u"a", 9, 2)});
    const QPersistentModelIndex note(model.index(0, 0));
    // The second hit of "b", which has to stay under that note when the sort moves it from row 0
    // to row 1.
    const QPersistentModelIndex hit(model.index(1, 0, model.index(0, 0)));
    model.sort(SearchResultsModel::kRanking, Qt::DescendingOrder);
    EXPECT_EQ(note.row(), 1);
    EXPECT_EQ(model.recordOf(note).noteId, 1);
    EXPECT_EQ(model.recordOf(hit).ordinal, 2);
    EXPECT_EQ(hit.parent(), QModelIndex(note));
    model.clear();
    EXPECT_FALSE(note.isValid());
    EXPECT_EQ(model.rowCount(), 0);
}
