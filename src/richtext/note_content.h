#pragma once

#include <cstdint>
#include <span>

#include "book/note_record.h"
#include "core/format_codes.h"
#include "core/shared_bytes.h"
#include "richtext/rich_page.h"

// Loading a note's content stream by its content format code.
namespace qb::rich {

// Appends the content to `page`: format 25 is packed RVF (unpacked first; content that
// does not unpack is read as it is stored, with a diagnostic), 35 is RTF, anything else plain RVF.
// An empty stream changes nothing. Damage lands in the page's diagnostics.
void LoadNoteContent(int format, std::span<const uint8_t> stream, RichPage& page);

// As above for content of a book: packed content that another reader (the page, a search
// worker) is unpacking or holds unpacked at the same time is unpacked once and shared.
void LoadSharedContent(int format, const SharedBytes& stream, RichPage& page);
// LoadSharedContent with the record's own content format and stream.
void LoadNoteContent(const TNoteRecord& note, RichPage& page);

// A rich-text note as the page shows it: the page viewer's design-time sheet and the
// note's content with its styles merged in. Zoom is applied when the page is shown.
RichPage loadPage(int format, std::span<const uint8_t> stream);
// As above, with packed content unpacked once for every reader (LoadSharedContent).
RichPage loadSharedPage(int format, const SharedBytes& stream);

}  // namespace qb::rich
