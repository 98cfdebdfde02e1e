// Whole-book loading from arbitrary bytes, with and without a password answer, and
// finding where a file's book starts (its own bytes, or behind a program's trailer).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "book/book_loader.h"
#include "book/book_writer.h"
#include "book/password.h"
#include "core/byte_reader.h"
#include "fuzz_seeds.h"

namespace {

class MemorySource final : public qb::RandomAccessSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int64_t size() const override { return static_cast<int64_t>(size_); }
    void readAt(int64_t pos, uint8_t* dst, size_t n) override { std::memcpy(dst, data_ + pos, n); }

private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource file(data, size);
    if (auto start = qb::FindBookStart(file); start.ok() && start.value() != 0) {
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
    auto result = qb::LoadBook(qb::SharedBytes(std::vector<uint8_t>(data, data + size)), options);
    if (result.ok()) result.value().notes.forEach([](qb::NoteNode& n) { (void)n.next(); });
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
