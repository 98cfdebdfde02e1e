#pragma once

#include <string>

#include "book/book_fixtures.h"

// Books the qbtool tests make in code.
namespace qb::test {

// A book whose switches allow everything, as most books are.
inline Book permissiveBook() {
    Book book = emptyBook(40);
    book.hasProperties = true;
    book.properties.switchEverythingOn();
    return book;
}

inline TNoteRecord rtfNote(int32_t id, const std::u16string& name, const std::string& text) {
    TNoteRecord note = test::note(id, nkRichText, name);
    note.ContentFormat = kContentRtf;
    const std::string rtf = "{\\rtf1 " + text + "\\par}";
    note.ContentStream.assign(rtf.begin(), rtf.end());
    return note;
}

}  // namespace qb::test
