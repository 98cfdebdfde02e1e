// Links of rich text as the site writes them.
#include <gtest/gtest.h>

#include "convert/site_links.h"

namespace qb::convert {
namespace {

// Notes 1 and 2 share a name on purpose: the plan must give them different addresses,
// chapter-one.html and chapter-one-2.html, and a lookup by name has two candidates to choose from.
// A null parent puts a note at the top level.
Book linkBook() {
    Book book;
    auto add = [&](NoteNode* parent, int32_t id, int32_t kind, std::u16string name) {
        NoteNode* node = book.notes.append(parent);
        node->record.NoteId = id;
        node->record.Kind = kind;
        node->record.Name = std::move(name);
        return node;
    };
    NoteNode* top = add(nullptr, 1, nkNotebook, u"Chapter One");
    add(top, 2, nkRichText, u"Chapter One");
    add(top, 3, nkRichText, u"Secret");
    add(nullptr, 4, nkDrawing, u"Map");
    return book;
}

TEST(SiteLinks, TargetsBecomeSiteAddressesOrPlainText) {
    const Book book = linkBook();
    // The predicate keeps note 3 out of the site. It is rich text and its name is in the book, so
    // its two rows below fail to link because of this filter alone.
    const SitePlan plan(book, ".html", [](const NoteNode& n) { return n.record.NoteId != 3; });
    // An href of nullopt means the target is shown as plain text. In the second row the scheme
    // matches in any case, outer blanks are dropped, and the fragment "intro part" becomes
    // "cp-intro.20part", the space written as its hex code 20 after a dot.
    const struct {
        std::string target;
        std::optional<std::string> href;
    } cases[] = {
        {"quillbox://id.2", "chapter-one-2.html"},
        {"  QUILLBOX://ID.2#intro part ", "chapter-one-2.html#cp-intro.20part"},
        {"quillbox://id.2#", "chapter-one-2.html"},
        // By identifier only rich-text notes are found; by name any note, the first in tree order.
        {"quillbox://id.1", std::nullopt},
        {"quillbox://go.chapter ONE", "chapter-one.html"},
        {"quillbox://go.map#x", "map.html#cp-x"},
        {"quillbox://id.abc", std::nullopt},
        {"quillbox://id.-2", std::nullopt},
        {"quillbox://go.Nowhere", std::nullopt},
        // A note left out of the site is shown as plain text.
        {"quillbox://id.3", std::nullopt},
        {"quillbox://go.secret", std::nullopt},
        {"http://example.com/a b", "http://example.com/a%20b"},
        {"HTTPS://x.org/?q=1&r=2", "HTTPS://x.org/?q=1&r=2"},
        {"www.example.com", "http://www.example.com"},
        {"someone@example.com", "mailto:someone@example.com"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"C:\\docs\\file.pdf", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"readme.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(siteHref(plan, c.target), c.href);
    }
}

}  // namespace
}  // namespace qb::convert
