#include "richtext/note_content.h"

#include <vector>

#include "book/packed_stream.h"
#include "richtext/rtf_reader.h"

namespace qb::rich {

void LoadNoteContent(int format, std::span<const uint8_t> stream, RichPage& page) {
    if (stream.empty()) return;
    if (format == kFormatRtf) return insertRtf(page, stream);
    if (format != kFormatPackedRvf) return insertRvf(page, stream);
    std::vector<uint8_t> unpacked;
    // Content that does not unpack is read as stored, as the format says; that is damage
    // only when it looked packed.
    if (!UnpackContent(stream, unpacked) && LooksPacked(stream))
        page.diagnostics.push_back(
            {ErrorCode::Inconsistent, "the packed content does not unpack; read as stored", 0});
    insertRvf(page, unpacked);
}

RichPage loadPage(int format, std::span<const uint8_t> stream) {
    RichPage page;
    page.styles = StyleSheet::pageDefaults();
    LoadNoteContent(format, stream, page);
    return page;
}

}  // namespace qb::rich
