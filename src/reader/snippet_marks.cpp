/*
 * Finds the query words in a snippet by collecting the matches of each word, then sorting and
 * merging them.
 */
#include "reader/snippet_marks.h"

#include <algorithm>

namespace qb {
namespace {

bool startsAWord(QStringView text, qsizetype at) {
    return at == 0 || !text[at - 1].isLetterOrNumber();
}

}  // namespace

std::vector<std::pair<qsizetype, qsizetype>> snippetMarks(QStringView snippet,
                                                          const QStringList& words) {
    std::vector<std::pair<qsizetype, qsizetype>> found;
    for (const QString& word : words) {
        // An empty word would match at every position.
        if (word.isEmpty()) continue;
        for (qsizetype at = snippet.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
             at = snippet.indexOf(word, at + 1, Qt::CaseInsensitive))
            if (startsAWord(snippet, at)) found.emplace_back(at, word.size());
    }
    // Merging compares each match with the last mark only, so matches must come by start.
    std::sort(found.begin(), found.end());
    std::vector<std::pair<qsizetype, qsizetype>> marks;
    for (const auto& [start, length] : found) {
        // For "notebook" with the words "note" and "notebook", (0, 4) and (0, 8) become (0, 8).
        // Marks that merely touch stay separate.
        if (!marks.empty() && start < marks.back().first + marks.back().second) {
            const qsizetype end =
                std::max(marks.back().first + marks.back().second, start + length);
            marks.back().second = end - marks.back().first;
        } else {
            marks.emplace_back(start, length);
        }
    }
    return marks;
}

}  // namespace qb
