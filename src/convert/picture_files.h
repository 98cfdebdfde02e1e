#pragma once

#include <span>
#include <string>
#include <unordered_map>

#include "convert/book_site.h"
#include "convert/epub_package.h"

// The pictures of a site, each written once under "pictures/", named after its bytes.
namespace qb::convert {

// PNG, JPEG and GIF files pass as they are; other formats go through the artist.
class PictureFiles {
public:
    // An EPUB's pictures join its `package`; a site's have none.
    PictureFiles(SiteOutput& output, NoteArtist* artist, PackageDocument* package)
        : output_(output), artist_(artist), package_(package) {}

    // The path of the file of a picture of class `className`, or empty when it cannot be
    // shown.
    std::string add(std::string_view className, std::span<const uint8_t> bytes);
    // Writes an already converted file under `path` and records it.
    void write(const std::string& path, const WebFile& file, const std::string& properties = {});
    int count() const { return static_cast<int>(files_.size()); }

private:
    SiteOutput& output_;
    NoteArtist* artist_;
    PackageDocument* package_;
    std::unordered_map<std::string, std::string> files_;  // content key -> path
};

// The picture as a file browsers show: its own bytes when they are PNG, JPEG or GIF (by
// their first bytes), else the artist's conversion; nothing when neither works.
std::optional<WebFile> webPictureOf(std::string_view className, std::span<const uint8_t> bytes,
                                    NoteArtist* artist);

}  // namespace qb::convert
