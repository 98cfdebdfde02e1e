/*
 * Tries the start of the file first, then the place named by the 32-bit offset at the head of the
 * trailer; an Error thrown on the way ends the probe with 0.
 */
#include "reader/book_version_probe.h"

#include "book/book_format.h"
#include "book/book_loader.h"
#include "core/byte_reader.h"
#include "core/error.h"

namespace qb {

int bookVersionOfFile(const QString& path) {
    try {
        FileSource source(path.toStdString());
        ByteReader in(source);
        if (auto version = DetectBookVersion(in)) return *version;
        // A file shorter than the trailer has no place to seek to.
        if (source.size() < format::kTrailerSize) return 0;
        in.seek(source.size() - format::kTrailerSize, "the trailer");
        const int32_t offset = in.i32("the book offset");
        in.seek(offset, "the appended book");
        return DetectBookVersion(in).value_or(0);
    } catch (const Error&) {
        return 0;
    }
}

}  // namespace qb
