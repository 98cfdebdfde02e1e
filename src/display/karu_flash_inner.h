#pragma once

#include <QTemporaryFile>
#include <memory>
#include <span>
#include <vector>

#include "display/labelled_control.h"
#include "streaming/object.h"

namespace qb {

// A Flash movie in the page. No player for the format exists here, so the movie's
// bytes are kept and written to a temporary file (as a player would be handed them)
// and the control shows a labelled box with the movie's size.
class TKaruFlashInner : public LabelledControl {
    Q_OBJECT
public:
    explicit TKaruFlashInner(QWidget* parent = nullptr);

    // Takes the movie from "FlashMovie" (an i32 length, then the bytes); a length that
    // is not positive or runs past the payload leaves the control without a movie.
    void applyStoredProperties(const streaming::Object& record);
    void LoadMovie(std::span<const uint8_t> movie);

    const std::vector<uint8_t>& movie() const { return movie_; }
    // The movie's temporary file: an unpredictable name in the temporary folder,
    // readable and writable by the user only, removed with the control. Empty when
    // there is no movie or the file could not be written.
    QString moviePath() const;

private:
    std::vector<uint8_t> movie_;
    std::unique_ptr<QTemporaryFile> file_;
};

}  // namespace qb
