#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/diagnostic.h"
#include "core/result.h"

namespace qb {

// The packed form of rich-text content: blocks of an int32 header H and abs(H) bytes,
// a zlib stream when H >= 0, stored bytes when H < 0; each block holds at most
// BlockSize bytes unpacked.
class TDataProcessAlgo {
public:
    virtual ~TDataProcessAlgo() = default;
    virtual std::vector<uint8_t> Pack(std::span<const uint8_t> source) = 0;
    // The unpacked bytes, or the error that stopped unpacking.
    virtual Result<std::vector<uint8_t>> Unpack(std::span<const uint8_t> source) = 0;
};

class TCompressAlgo : public TDataProcessAlgo {
public:
    virtual void SetLevel(int) {}
    virtual int GetLevel() const { return 1; }
};

class TCompAlgo_Zip final : public TCompressAlgo {
public:
    static constexpr int32_t BlockSize = 65536;

    std::vector<uint8_t> Pack(std::span<const uint8_t> source) override;
    // A block that does not inflate to a whole zlib stream of at most BlockSize bytes,
    // or whose header claims more than BlockSize bytes, fails with "Cannot Uncompress."
    // (Inconsistent); a header or block cut short fails as Truncated; output that would
    // grow past UnpackedSizeAllowed fails as LimitExceeded at the block's header.
    Result<std::vector<uint8_t>> Unpack(std::span<const uint8_t> source) override;
    // Selector 0 packs best, 1 as zlib's default, 2 medium, 3 fastest.
    void SetLevel(int level) override { LevelSelector = static_cast<uint8_t>(level); }
    int GetLevel() const override { return LevelSelector; }

    uint8_t LevelSelector = 1;
};

// The most packed content of `packedSize` bytes may unpack to: kMaxUnpackRatio times its
// size, at least kUnpackAllowance and at most kMaxUnpackedSize. Unpacking stops with
// LimitExceeded before a block would take the output past it.
size_t UnpackedSizeAllowed(size_t packedSize);

// False for content that starts with "-8" (a text RVF document, never packed).
bool LooksPacked(std::span<const uint8_t> stream);

// A note's content as the page reads it.
struct UnpackedContent {
    // The unpacked document; the stored bytes when the content is not packed or does
    // not unpack; nothing when it would unpack to more than it may.
    std::vector<uint8_t> bytes;
    // Why the stored bytes were handed on instead (offsets within the content); empty
    // when it unpacked or was never packed.
    Diagnostics diagnostics;
};

// Unpacks packed content, or hands it on as stored: content that does not unpack is
// shown as it is stored, as the format wants, with a diagnostic saying why. Content that
// would unpack past its limit is damage: nothing is handed on, and the diagnostic
// (LimitExceeded) says so.
UnpackedContent UnpackContent(std::span<const uint8_t> source);

}  // namespace qb
