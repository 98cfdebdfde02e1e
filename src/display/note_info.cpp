/*
 * Fills a NoteInfo by decoding the book's ANSI properties to Unicode, taking the note's name as
 * the UTF-16 it already is, and counting the page when there is one.
 */
#include "display/note_info.h"

#include "core/code_page.h"
#include "platform/reader_utilities.h"

namespace qb {
namespace {

QString fromAnsi(const std::string& bytes) {
    return QString::fromStdU16String(decodeAnsi(bytes));
}

}  // namespace

QString noteSizeText(int64_t bytes) {
    if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
    return QStringLiteral("%1 (%2 bytes )").arg(FormatByteSize(bytes)).arg(bytes);
}

NoteInfo readNoteInfo(const Book& book, const TNoteRecord& note, const rich::RichPage* page) {
    NoteInfo info;
    info.title = fromAnsi(book.properties.Title);
    info.author = fromAnsi(book.properties.Author);
    info.copyright = fromAnsi(book.properties.Copyright);
    info.noteName = QString::fromStdU16String(note.Name);
    // Other kinds get 0 here, so noteSizeText shows them as "0 bytes".
    const int64_t size =
        note.Kind == nkRichText ? static_cast<int64_t>(note.ContentStream.size()) : 0;
    info.sizeText = noteSizeText(size);
    if (page) info.counts = rich::countDocument(page->document, page->styles);
    return info;
}

}  // namespace qb
