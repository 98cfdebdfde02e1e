#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/result.h"

namespace qb {

// Where the reader left a book: the note on screen, how far its page was scrolled, the
// zoom and the notebooks open in the navigator.
struct ReadingPosition {
    int32_t noteId = 0;
    int scroll = 0;                 // pixels
    int zoom = 100;                 // percent
    std::vector<int32_t> expanded;  // note ids
};

// The file of reading positions, "ReadingPositions.ini" in `folder` (the reader's data
// folder); empty without a folder. One section per book file, named by its absolute
// path.
QString readingPositionsFilePath(const QString& folder);

// Nothing when the book was never left (or its section holds no note).
std::optional<ReadingPosition> readReadingPosition(const QString& iniPath, const QString& bookFile);
// The answer is TkaruRegistry::UpdateFile()'s.
Result<int64_t> writeReadingPosition(const QString& iniPath, const QString& bookFile,
                                     const ReadingPosition& position);

}  // namespace qb
