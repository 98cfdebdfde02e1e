#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_format.h"
#include "book/book_loader.h"
#include "book/book_writer.h"
#include "core/byte_reader.h"
#include "private_folder.h"

namespace qb::test {

// A note with the fields every version stores.
inline TNoteRecord note(int32_t id, int32_t kind, const std::u16string& name) {
    TNoteRecord r;
    r.NoteId = id;
    r.Kind = kind;
    r.Name = name;
    r.Created = 40000.25;
    return r;
}

inline Book emptyBook(int version) {
    Book b;
    b.version = version;
    return b;
}

// Writes `book`'s header and the notes with the levels given.
inline std::vector<uint8_t> bookWithLevels(
    const Book& book, const std::vector<std::pair<TNoteRecord, int32_t>>& notes) {
    BookWriter w(book);
    for (const auto& [n, level] : notes) w.addNote(n, level);
    return w.bookFile();
}

// Where each note record of the book's tree starts in its book file, and where the last
// one ends.
inline std::vector<int64_t> recordBoundaries(const Book& book) {
    std::vector<int64_t> starts;
    std::vector<std::pair<TNoteRecord, int32_t>> notes;
    auto end = [&] {
        return static_cast<int64_t>(bookWithLevels(book, notes).size()) - format::kTrailerSize;
    };
    book.notes.forEach([&](const NoteNode& node) {
        starts.push_back(end());
        notes.push_back({node.record, node.depth()});
    });
    starts.push_back(end());
    return starts;
}

inline Result<Book> load(const std::vector<uint8_t>& bytes, const LoadOptions& options = {}) {
    return LoadBook(SharedBytes(bytes), options);
}

// Writes `bytes` as `name` in the process's private folder.
inline std::filesystem::path writeTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto path = processFolder() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace qb::test
