#include "richtext/note_content.h"

#include <vector>

#include "book/packed_stream.h"
#include "richtext/rtf_reader.h"

namespace qb::rich {

void LoadNoteContent(int format, std::span<const uint8_t> stream, RichPage& page) {
    if (stream.empty()) return;
    if (format == kContentRtf) return insertRtf(page, stream);
    if (format != kContentPackedRvf) return insertRvf(page, stream);
    UnpackedContent unpacked = UnpackContent(stream);
    page.diagnostics.insert(page.diagnostics.end(), unpacked.diagnostics.begin(),
                            unpacked.diagnostics.end());
    insertRvf(page, unpacked.bytes);
}

RichPage loadPage(int format, std::span<const uint8_t> stream) {
    RichPage page;
    page.styles = StyleSheet::pageDefaults();
    LoadNoteContent(format, stream, page);
    return page;
}

}  // namespace qb::rich
