#pragma once

#include "convert/book_site.h"

// The painting half of `qbtool convert`: pictures the site cannot show as they are become
// PNG, drawings and notebook overviews are painted into SVG by the painters the reader
// uses, and image and doodle notes become PNG; so do the drawings and doodles of pages.
namespace qbtool {

class QtNoteArtist : public qb::convert::NoteArtist {
public:
    std::optional<qb::convert::WebFile> webPicture(std::string_view className,
                                                   std::span<const uint8_t> bytes) override;
    std::optional<qb::convert::WebFile> drawNote(const qb::Book& book, const qb::NoteNode& node,
                                                 qb::Diagnostics& problems) override;
    std::optional<qb::convert::WebFile> drawControl(const qb::rich::Control& control,
                                                    qb::Diagnostics& problems) override;
};

}  // namespace qbtool
