#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "book/book.h"
#include "convert/site_output.h"
#include "convert/site_plan.h"

// The files that make a folder of XHTML pages an EPUB 3: the container record, the
// package document with its manifest and spine, the navigation document and, for older
// readers, the NCX table of contents. All are written in pieces as they are made: none
// holds a list of the book's files or notes, whatever its size.
namespace qb::convert {

struct EpubMetadata {
    std::string identifier;             // "urn:uuid:..."
    std::string title, author, rights;  // UTF-8
    std::string modified;               // "CCYY-MM-DDThh:mm:ssZ"
};

inline constexpr const char* kEpubMimetype = "application/epub+zip";
inline constexpr const char* kPackagePath = "content.opf";
inline constexpr const char* kXhtml = "application/xhtml+xml";

std::string containerXml();

// The package document, written while the book's files are: each file joins the manifest
// as it is added, and each page the spine, in the order the pages are added.
class PackageDocument {
public:
    // Starts the document with the metadata. `cover`: one of the files will be added with
    // the "cover-image" property.
    PackageDocument(std::unique_ptr<FileStream> out, const EpubMetadata& metadata, bool cover);

    // `path` is relative to the package document; `properties` is "cover-image", "nav",
    // "svg" or empty.
    void addFile(std::string_view path, std::string_view mediaType,
                 std::string_view properties = {});
    // An XHTML page read in turn: the next in the spine.
    void addPage(std::string_view path);
    // Ends the manifest with the NCX and writes the spine; throws Error when the document
    // cannot be written.
    void finish();

private:
    std::unique_ptr<FileStream> out_;
    size_t files_ = 0, pages_ = 0;

    void item(std::string_view id, std::string_view path, std::string_view mediaType,
              std::string_view properties);
};

// Notes left out of the plan are skipped, their children taking their place.
void writeNavigationDocument(const Book& book, const SitePlan& plan, const std::string& title,
                             FileStream& out);
void writeNcxDocument(const Book& book, const SitePlan& plan, const EpubMetadata& metadata,
                      FileStream& out);

// A stable identifier of the book: a name-based UUID from its title, author and notes,
// the same for every conversion of the same book.
std::string bookIdentifier(const Book& book);

}  // namespace qb::convert
