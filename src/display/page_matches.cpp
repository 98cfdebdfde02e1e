#include "display/page_matches.h"

#include <QTextDocument>

#include "search/query_hits.h"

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

QTextCursor findQueryHit(QTextDocument& page, const search::QueryHits& query, size_t ordinal) {
    if (ordinal == 0) return {};
    // The raw text keeps the page's positions. Its paragraph and line separators and the
    // marks of frames and objects stand between words, as line breaks do in the text the
    // scan search reads.
    std::u16string text = page.toRawText().toStdU16String();
    for (char16_t& c : text)
        if (c == u'\u2029' || c == u'\u2028' || c == u'\uFFFC' || c == u'\uFDD0' || c == u'\uFDD1')
            c = u'\n';
    const std::vector<search::QueryHit> hits = query.find(text, ordinal);
    if (hits.size() < ordinal) return {};
    QTextCursor cursor(&page);
    cursor.setPosition(static_cast<int>(hits.back().start));
    cursor.setPosition(static_cast<int>(hits.back().start + hits.back().length),
                       QTextCursor::KeepAnchor);
    return cursor;
}

}  // namespace qb
