// qbtool tree [--json] BOOK: the notes in tree order.
#include <iostream>

#include "book_access.h"
#include "core/code_page.h"
#include "json_writer.h"
#include "password_options.h"

namespace qbtool {
namespace {

// Like the printer of the info verb, this needs an object that is already open.
void printJson(const qb::Book& book, JsonWriter& json) {
    json.key("version").value(book.version);
    json.key("focused");
    // The key has been written, so a value must follow in either case: null stands for no focused
    // note.
    if (auto* focused = book.notes.focused())
        json.value(focused->record.NoteId);
    else
        json.null();
    json.key("richTextCount").value(book.RichTextNoteCount);
    json.key("otherCount").value(book.OtherNoteCount);
    json.key("notes").beginArray();
    // The notes form a flat array in tree order; depth is what lets a reader rebuild the nesting.
    book.notes.forEach([&](const qb::NoteNode& node) {
        const qb::TNoteRecord& r = node.record;
        json.beginObject();
        json.key("depth").value(node.depth());
        json.key("id").value(r.NoteId);
        json.key("name").value(qb::utf16ToUtf8(r.Name));
        json.key("kind").value(r.Kind);
        json.key("imageIndex").value(r.ImageIndex);
        json.key("pageNumber").value(r.PageNumber);
        json.key("expanded").value(node.expanded);
        json.key("contentFormat").value(r.ContentFormat);
        json.key("imageFormat").value(r.ImageFormat);
        // This is the size of the stored stream, so packed content counts with its packed size.
        json.key("contentSize").value(static_cast<int64_t>(r.ContentStream.size()));
        json.key("hasPassword").value(r.hasPassword());
        json.endObject();
    });
    json.endArray();
}

// The kind is the index into the table: 2 gives "rich text", while -1 or 6 gives "unknown". The
// bound 6 must grow with the table.
const char* kindName(int32_t kind) {
    static const char* const names[] = {"notebook", "other", "rich text",
                                        "doodle",   "image", "drawing"};
    return kind >= 0 && kind < 6 ? names[kind] : "unknown";
}

void printText(const qb::Book& book) {
    std::cout << "version " << book.version << ", " << book.RichTextNoteCount
              << " rich-text notes, " << book.OtherNoteCount << " other notes\n";
    book.notes.forEach([&](const qb::NoteNode& node) {
        const qb::TNoteRecord& r = node.record;
        // Two spaces per level, so depth 2 is indented by four. The marker shows an expanded or
        // collapsed parent; a childless note gets two spaces instead, which keeps names on one
        // level aligned.
        std::cout << std::string(static_cast<size_t>(node.depth()) * 2, ' ')
                  << (node.hasChildren() ? (node.expanded ? "- " : "+ ") : "  ")
                  << qb::utf16ToUtf8(r.Name) << "  [id " << r.NoteId << ", " << kindName(r.Kind);
        // Only rich-text notes show a page number here, whereas the JSON gives it for each note.
        if (r.Kind == qb::nkRichText) std::cout << ", page " << r.PageNumber;
        if (r.hasPassword()) std::cout << ", password";
        // Compares addresses, not identifiers, so a repeated identifier cannot mark two notes as
        // focused.
        if (&node == book.notes.focused()) std::cout << ", focused";
        std::cout << "]\n";
    });
}

int run(const Args& args) {
    return printBook(args, printText, printJson);
}

QBTOOL_VERB("tree", "tree [--json] [--strict] [PASSWORDS] BOOK", bookOptions(), run);

}  // namespace
}  // namespace qbtool
