/*
 * Loads stored note content into a page, choosing the RTF reader, the RVF reader or unpacking
 * followed by the RVF reader from the format number. The Load functions insert into a page the
 * caller supplies, while loadPage and loadSharedPage first make one with default styles. The
 * shared variants differ only in sending packed content through sharedUnpacking().
 */
#include "richtext/note_content.h"

#include <vector>

#include "book/packed_stream.h"
#include "book/shared_unpacking.h"
#include "richtext/rtf_reader.h"

namespace qb::rich {

namespace {

void insertUnpacked(const UnpackedContent& unpacked, RichPage& page) {
    // Appended, so diagnostics already on the page are kept and the unpacking ones precede any
    // from insertRvf.
    page.diagnostics.insert(page.diagnostics.end(), unpacked.diagnostics.begin(),
                            unpacked.diagnostics.end());
    insertRvf(page, unpacked.bytes);
}

// Reads content that needs no unpacking; false leaves packed content to the caller.
bool insertUnpackedFormat(int format, std::span<const uint8_t> stream, RichPage& page) {
    // Tested before the format, so empty packed content never reaches the unpacker and the page
    // stays unchanged.
    if (stream.empty()) return true;
    if (format == kContentPackedRvf) return false;
    // Any format number other than the packed and RTF ones is read as RVF.
    if (format == kContentRtf)
        insertRtf(page, stream);
    else
        insertRvf(page, stream);
    return true;
}

RichPage pageWithDefaults() {
    RichPage page;
    page.styles = StyleSheet::pageDefaults();
    return page;
}

}  // namespace

void LoadNoteContent(int format, std::span<const uint8_t> stream, RichPage& page) {
    if (!insertUnpackedFormat(format, stream, page)) insertUnpacked(UnpackContent(stream), page);
}

void LoadSharedContent(int format, const SharedBytes& stream, RichPage& page) {
    if (!insertUnpackedFormat(format, stream, page))
        insertUnpacked(*sharedUnpacking().unpack(stream), page);
}

void LoadNoteContent(const TNoteRecord& note, RichPage& page) {
    LoadSharedContent(note.ContentFormat, note.ContentStream.load(), page);
}

RichPage loadPage(int format, std::span<const uint8_t> stream) {
    RichPage page = pageWithDefaults();
    LoadNoteContent(format, stream, page);
    return page;
}

RichPage loadSharedPage(int format, const SharedBytes& stream) {
    RichPage page = pageWithDefaults();
    LoadSharedContent(format, stream, page);
    return page;
}

}  // namespace qb::rich
