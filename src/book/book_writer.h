#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "book/book.h"
#include "core/byte_writer.h"

namespace qb {

// Writes book streams of every version, for the sample book, tests, fuzz seeds and
// tools. Fields an older version does not store are left out; the book's password
// is written as stored (already scrambled).
class BookWriter {
public:
    // Writes the header of `book` (version, password, initial note, and from version
    // 30 on the properties, pictures, navigator font, background, bookmarks and flags).
    explicit BookWriter(const Book& book);

    // Appends one note record stored with this level; tests use odd levels on purpose.
    // A note whose content is left in a book file loads it: its errors are thrown.
    void addNote(const TNoteRecord& note, int32_t level);
    // Appends every note of the tree in tree order, with its depth as level.
    void addTree(const NoteTree& tree);

    // The book stream. A stand-alone file needs the 8 bytes the note area never
    // reaches after it: see bookFile().
    std::vector<uint8_t> stream() { return out_.take(); }
    std::vector<uint8_t> bookFile();

private:
    void addNote40(const TNoteRecord& note, int32_t level);
    void addNote320(const TNoteRecord& note, int32_t level);
    void addNote124(const TNoteRecord& note, int32_t level);

    int version_;
    ByteWriter out_;
};

// A whole stand-alone book file for `book`, notes from its tree.
std::vector<uint8_t> writeBookFile(const Book& book);

// An executable followed by a book stream and the 8-byte trailer that locates it.
std::vector<uint8_t> appendBookToExecutable(std::span<const uint8_t> executable,
                                            std::span<const uint8_t> bookStream);

}  // namespace qb
