// Whole-book loading from arbitrary bytes, with and without a password answer, from
// memory and left in a file with each content read when it is loaded, and finding where a
// file's book starts (its own bytes, or behind a program's trailer).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "book/book_loader.h"
#include "book/book_writer.h"
#include "book/password.h"
#include "core/byte_reader.h"
#include "fuzz_seeds.h"

namespace {

// Every note's content as it loads; a content that does not load is marked so.
std::vector<std::vector<uint8_t>> contentsOf(const qb::Book& book) {
    std::vector<std::vector<uint8_t>> contents;
    book.notes.forEach([&](const qb::NoteNode& n) {
        auto bytes = qb::catchError([&] { return n.record.ContentStream.load(); });
        contents.push_back(bytes ? std::vector<uint8_t>(bytes.value().begin(), bytes.value().end())
                                 : std::vector<uint8_t>{'!'});
    });
    return contents;
}

}  // namespace

// The book read from memory and the same book left in its file (contents read when
// loaded) must be the same book, note for note.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qb::SharedBytes bytes(std::vector<uint8_t>(data, data + size));
    auto file = std::make_shared<qb::MemorySource>(bytes);
    if (auto start = qb::FindBookStart(*file); start.ok() && start.value() != 0) {
        if (start.value() < 0 || static_cast<size_t>(start.value()) > size) std::abort();
        (void)qb::LoadBook(qb::SharedBytes(std::vector<uint8_t>(data + start.value(), data + size)),
                           {});
    }
    qb::LoadOptions options;
    options.password = "pw";
    options.addIcon = [](std::span<const uint8_t> icon) -> std::optional<int32_t> {
        if (icon.size() % 2) return std::nullopt;
        return 187;
    };
    auto inMemory = qb::LoadBook(bytes, options);
    auto inFile = qb::LoadBookFrom(file, options);
    if (inMemory.ok()) inMemory.value().notes.forEach([](qb::NoteNode& n) { (void)n.next(); });
    if (inFile.ok()) (void)contentsOf(inFile.value());
    // Only the file reader looks behind a trailer for a book.
    qb::ByteReader head(bytes.span());
    if (!qb::DetectBookVersion(head).ok()) return 0;
    if (inMemory.ok() != inFile.ok()) __builtin_trap();
    if (inMemory.ok() && contentsOf(inMemory.value()) != contentsOf(inFile.value()))
        __builtin_trap();
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (int version : {10, 20, 21, 25, 30, 36, 40}) {
        qb::Book b;
        b.version = version;
        b.initialNoteId = 2;
        if (version >= 30) {
            b.hasProperties = true;
            b.properties.Title = "t";
            b.splashPicture = {1, 2};
            b.bookmarks.push_back({});
            b.flags.push_back({1, u"f", 0});
        }
        if (version == 36) b.storedPassword = qb::ScramblePassword("pw");
        qb::NoteNode* top = b.notes.append(nullptr);
        top->record.NoteId = 1;
        top->record.Kind = qb::nkNotebook;
        qb::NoteNode* child = b.notes.append(top);
        child->record.NoteId = 2;
        child->record.Name = u"page";
        child->record.ContentStream = {'{', '}'};
        child->record.changeRare().IconStream = {0, 0};
        b.notes.append(nullptr)->record.NoteId = 3;
        seeds.push_back(qb::writeBookFile(b));
    }
    return seeds;
}
