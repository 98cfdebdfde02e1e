#pragma once

#include <QString>
#include <QTextCursor>
#include <cstddef>
#include <vector>

class QTextDocument;

namespace qb {

namespace search {
class QueryHits;
}

// What the find bar looks for on a page: the text as typed, literally.
struct PageSearch {
    QString text;
    bool caseSensitive = false;
    bool wholeWords = true;
};

// The occurrences of `search.text` in `page`, in page order, each a cursor selecting it;
// at most `limit`. An empty text has none.
std::vector<QTextCursor> findPageMatches(QTextDocument& page, const PageSearch& search,
                                         size_t limit);

// The `ordinal`-th (from 1) place where the searches find a query word in `page` (see
// QueryHits), selected; a null cursor when the page has fewer.
QTextCursor findQueryHit(QTextDocument& page, const search::QueryHits& query, size_t ordinal);

}  // namespace qb
