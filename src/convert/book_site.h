#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "book/book.h"
#include "convert/site_output.h"
#include "core/diagnostic.h"
#include "richtext/document.h"

// A whole book converted to a static site or to the contents of an EPUB: a page per note,
// the title page with the contents, the bookmarks, and for the site an offline search.
namespace qb::convert {

enum class SiteFormat { Html, Epub };

// A file a browser or e-reader shows as it is.
struct WebFile {
    std::string bytes;
    std::string extension;  // "png", "svg"
    std::string mediaType;  // "image/png"
};

// What plain C++ cannot draw, supplied by the layer that paints.
class NoteArtist {
public:
    virtual ~NoteArtist() = default;
    // A picture of any format the reader shows, stored under its picture class ("TBitmap",
    // "TMetafile", ...), as PNG; nothing when it does not decode.
    virtual std::optional<WebFile> webPicture(std::string_view className,
                                              std::span<const uint8_t> bytes) = 0;
    // The note as the reader draws it: SVG for drawings and notebook overviews, PNG for
    // image and doodle notes, nothing for other kinds or when there is nothing to draw.
    // What the reading tolerated goes to `problems`; a note of which nothing could be
    // read throws that Error, and the converter skips it.
    virtual std::optional<WebFile> drawNote(const Book& book, const NoteNode& node,
                                            Diagnostics& problems) = 0;
    // A drawing or doodle control of a page as the page shows it: SVG for drawings, PNG
    // for doodles; nothing for other controls or when nothing can be drawn.
    virtual std::optional<WebFile> drawControl(const rich::Control& control,
                                               Diagnostics& problems) = 0;
};

struct ConvertOptions {
    SiteFormat format = SiteFormat::Html;
    // 8-bit text; protected notes whose password it is are converted, others left out.
    std::optional<std::string> notePassword;
    std::vector<TBookmarkRecord> userBookmarks;
    std::string modified;  // EPUB: "CCYY-MM-DDThh:mm:ssZ"
    // The title of a book that has none (UTF-8): pages and packages need one.
    std::string untitled = "Untitled";
    // Told after each note, with the count done and the count of all notes.
    std::function<void(size_t done, size_t total)> progress;
    // At most this many bytes are written in all (see limits::kConvertGrowth); the error
    // that stops a conversion at the limit ends with `outputLimitNote`.
    uint64_t maxOutputBytes = UINT64_MAX;
    std::string outputLimitNote;
};

struct SkippedNote {
    int32_t noteId = 0;
    std::string title;  // UTF-8
    std::string reason;
};

struct ConvertReport {
    int notesWritten = 0;
    std::vector<SkippedNote> skipped;
    int pictures = 0;
    Diagnostics warnings;
};

// Writes the book to `output`. Protected notes without their password are left out; a note
// that cannot be read is skipped with its reason and the rest of the book goes on; a note's
// page never overwrites another's. `artist` may be null: pictures browsers do not show and
// drawn notes are then left out with a warning. For EPUB the caller finishes the archive.
// Throws Error only when the output cannot be written or would pass
// `options.maxOutputBytes` (LimitExceeded); the caller then gives up the output.
ConvertReport convertBook(const Book& book, const ConvertOptions& options, NoteArtist* artist,
                          SiteOutput& output);

}  // namespace qb::convert
