#pragma once

#include <string>
#include <vector>

#include "book/book.h"
#include "convert/site_plan.h"

// The files that make a folder of XHTML pages an EPUB 3: the container record, the
// package document with its manifest and spine, the navigation document and, for older
// readers, the NCX table of contents.
namespace qb::convert {

struct EpubItem {
    std::string path;  // relative to the package document
    std::string mediaType;
    std::string properties;  // "cover-image", "nav", "svg" or empty
};

struct EpubMetadata {
    std::string identifier;             // "urn:uuid:..."
    std::string title, author, rights;  // UTF-8
    std::string modified;               // "CCYY-MM-DDThh:mm:ssZ"
};

inline constexpr const char* kEpubMimetype = "application/epub+zip";
inline constexpr const char* kPackagePath = "content.opf";

std::string containerXml();
// The spine lists `spine` (paths of manifest items) in reading order.
std::string packageDocument(const EpubMetadata& metadata, const std::vector<EpubItem>& manifest,
                            const std::vector<std::string>& spine);
// Notes left out of the plan are skipped, their children taking their place.
std::string navigationDocument(const Book& book, const SitePlan& plan, const std::string& title);
std::string ncxDocument(const Book& book, const SitePlan& plan, const EpubMetadata& metadata);

// A stable identifier of the book: a name-based UUID from its title, author and notes,
// the same for every conversion of the same book.
std::string bookIdentifier(const Book& book);

}  // namespace qb::convert
