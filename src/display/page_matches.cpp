#include "display/page_matches.h"

#include <QTextDocument>

namespace qb {

std::vector<QTextCursor> findPageMatches(QTextDocument& page, const PageSearch& search,
                                         size_t limit) {
    std::vector<QTextCursor> matches;
    if (search.text.isEmpty()) return matches;
    QTextDocument::FindFlags flags;
    if (search.caseSensitive) flags |= QTextDocument::FindCaseSensitively;
    if (search.wholeWords) flags |= QTextDocument::FindWholeWords;
    QTextCursor at(&page);
    while (matches.size() < limit) {
        at = page.find(search.text, at, flags);
        if (at.isNull()) break;
        matches.push_back(at);
    }
    return matches;
}

}  // namespace qb
