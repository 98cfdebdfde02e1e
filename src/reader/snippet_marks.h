#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>
#include <vector>

namespace qb {

// Where a result's snippet shows the query's words: each place a word (or a longer word
// it starts, as the last query word matches) begins at the start of a word of the
// snippet, without regard to case; as (start, length), in order, never overlapping.
std::vector<std::pair<qsizetype, qsizetype>> snippetMarks(QStringView snippet,
                                                          const QStringList& words);

}  // namespace qb
