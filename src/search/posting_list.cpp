/*
 * Packs the occurrences of a word into a compact byte list and reads them back one at a time. The
 * writer packs straight away while postings arrive in order; the first one out of order makes it
 * unpack everything into a vector, which take() sorts and packs again. Writer and reader each
 * carry the previous note and position, because a stored step means nothing without them, so a
 * list can only be read from its start.
 */
#include "search/posting_list.h"

#include <algorithm>
#include <limits>

#include "core/error.h"

namespace qb::search {

namespace {

// The note id before the first, so that every real one is at least one step away.
constexpr int64_t kBeforeFirstNote = int64_t{std::numeric_limits<int32_t>::min()} - 1;

// Seven bits go into each byte, lowest first, with the top bit set on all but the last: 300
// becomes 0xAC 0x02.
void putVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// Keeps positions near zero short whatever their sign: 1 becomes 2, -1 becomes 1 and -3 becomes 5.
// Shifting the widened value leaves room for the whole int32 range.
uint64_t zigzag(int32_t value) {
    const int64_t wide = value;
    return static_cast<uint64_t>((wide << 1) ^ (wide >> 63));
}

int64_t unzigzag(uint64_t value) {
    return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

bool fitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

void PostingListWriter::add(Posting posting) {
    // A posting equal to the last one still counts as in order and is kept as a duplicate, packed
    // as two zero steps.
    if (unordered_.empty() && (count_ == 0 || !(posting < last_))) {
        pack(posting);
        last_ = posting;
        ++count_;
        return;
    }
    if (unordered_.empty()) {
        unordered_ = readPostings(bytes_);
        bytes_.clear();
    }
    unordered_.push_back(posting);
    ++count_;
}

void PostingListWriter::addPacked(std::span<const uint8_t> packed) {
    PostingListReader reader(packed);
    Posting posting;
    while (reader.next(posting)) add(posting);
}

// For (1, 5), (1, 9), (3, 2) the values written are 2147483650 and 10, then 0 and 4, then 2 and 4.
void PostingListWriter::pack(Posting posting) {
    const int64_t previousNote = count_ == 0 ? kBeforeFirstNote : last_.noteId;
    const auto noteStep = static_cast<uint64_t>(posting.noteId - previousNote);
    putVarint(bytes_, noteStep);
    if (noteStep == 0)
        putVarint(bytes_, static_cast<uint64_t>(int64_t{posting.position} - last_.position));
    else
        putVarint(bytes_, zigzag(posting.position));
}

std::vector<uint8_t> PostingListWriter::take() {
    if (!unordered_.empty()) {
        std::vector<Posting> postings = std::move(unordered_);
        std::sort(postings.begin(), postings.end());
        *this = PostingListWriter();
        // The writer was reset just before, so the sorted postings all take the in-order path of
        // add().
        for (const Posting& posting : postings) add(posting);
    }
    std::vector<uint8_t> bytes = std::move(bytes_);
    *this = PostingListWriter();
    return bytes;
}

PostingListReader::PostingListReader(std::span<const uint8_t> packed)
    : reader_(packed), noteId_(kBeforeFirstNote) {}

PostingListReader::PostingListReader(RandomAccessSource& packed)
    : reader_(packed), noteId_(kBeforeFirstNote) {}

bool PostingListReader::next(Posting& posting) {
    if (reader_.atEnd()) return false;
    const uint64_t noteStep = varint();
    // The step is held to 2^32, the distance from the start value to the largest int32, before it
    // is cast, so the sum cannot overflow. A first step of 0 fails too, since the start value
    // itself lies outside the range.
    if (noteStep > uint64_t{std::numeric_limits<uint32_t>::max()} + 1 ||
        !fitsInt32(noteId_ + static_cast<int64_t>(noteStep)))
        damaged("a note id beyond the int32 range");
    noteId_ += static_cast<int64_t>(noteStep);
    const uint64_t positionValue = varint();
    if (noteStep == 0) {
        if (positionValue > std::numeric_limits<uint32_t>::max() ||
            !fitsInt32(position_ + static_cast<int64_t>(positionValue)))
            damaged("a position beyond the int32 range");
        position_ += static_cast<int64_t>(positionValue);
    } else {
        if (positionValue > std::numeric_limits<uint32_t>::max())
            damaged("a position beyond the int32 range");
        position_ = unzigzag(positionValue);
    }
    posting = {static_cast<int32_t>(noteId_), static_cast<int32_t>(position_)};
    return true;
}

uint64_t PostingListReader::varint() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (reader_.atEnd()) damaged("an occurrence cut short");
        const uint8_t byte = reader_.u8("posting");
        value |= uint64_t{byte & 0x7Fu} << shift;
        if (!(byte & 0x80)) return value;
    }
    damaged("a varint longer than 64 bits");
}

void PostingListReader::damaged(const char* what) const {
    throw Error(ErrorCode::Inconsistent, reader_.position(),
                std::string("The packed occurrences of a word hold ") + what + ".");
}

std::vector<Posting> readPostings(std::span<const uint8_t> packed) {
    std::vector<Posting> postings;
    PostingListReader reader(packed);
    Posting posting;
    while (reader.next(posting)) postings.push_back(posting);
    return postings;
}

}  // namespace qb::search
