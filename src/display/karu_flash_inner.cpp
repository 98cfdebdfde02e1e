/*
 * Keeps a movie's bytes in memory and in a temporary file, and shows their count as the control's
 * label.
 */
#include "display/karu_flash_inner.h"

#include "drawing/text_compare.h"
#include "platform/temporary_file.h"
#include "richtext/control_properties.h"

namespace qb {

TKaruFlashInner::TKaruFlashInner(QWidget* parent)
    : LabelledControl(tr("Flash movie (no movie)"), parent) {}

void TKaruFlashInner::applyStoredProperties(const streaming::Object& record) {
    // Where the property occurs more than once, the last one loaded stays.
    for (const auto& p : record.properties)
        if (drawing::sameTextAscii(p.path, "FlashMovie") &&
            p.value.type == streaming::ValueType::Binary)
            LoadMovie(rich::storedDocumentBytes(p.value.toBinary()));
}

void TKaruFlashInner::LoadMovie(std::span<const uint8_t> movie) {
    movie_.assign(movie.begin(), movie.end());
    // The old file goes before the empty check, so moviePath cannot name an earlier movie once an
    // empty one is loaded.
    file_.reset();
    if (movie_.empty()) {
        setLabel(tr("Flash movie (no movie)"));
        return;
    }
    setLabel(tr("Flash movie, %1 bytes").arg(movie_.size()));
    // A file that cannot be written only means the movie would not play.
    file_ = writeTemporaryFile(movie_, ".swf");
}

QString TKaruFlashInner::moviePath() const {
    return file_ ? file_->fileName() : QString();
}

}  // namespace qb
