#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qb {

// The packed form of rich-text content: blocks of an int32 header H and abs(H) bytes,
// a zlib stream when H >= 0, stored bytes when H < 0; each block holds at most
// BlockSize bytes unpacked.
class TDataProcessAlgo {
public:
    virtual ~TDataProcessAlgo() = default;
    // Both replace the contents of dest. Unpack throws Error on data it cannot read.
    virtual void Pack(std::span<const uint8_t> source, std::vector<uint8_t>& dest) = 0;
    virtual void Unpack(std::span<const uint8_t> source, std::vector<uint8_t>& dest) = 0;
};

class TCompressAlgo : public TDataProcessAlgo {
public:
    virtual void SetLevel(int) {}
    virtual int GetLevel() const { return 1; }
};

class TCompAlgo_Zip final : public TCompressAlgo {
public:
    static constexpr int32_t BlockSize = 65536;

    // A block that does not inflate to a whole zlib stream of at most BlockSize bytes,
    // or whose header claims more than BlockSize bytes, throws Error("Cannot Uncompress.").
    void Pack(std::span<const uint8_t> source, std::vector<uint8_t>& dest) override;
    void Unpack(std::span<const uint8_t> source, std::vector<uint8_t>& dest) override;
    // Selector 0 packs best, 1 as zlib's default, 2 medium, 3 fastest.
    void SetLevel(int level) override { LevelSelector = static_cast<uint8_t>(level); }
    int GetLevel() const override { return LevelSelector; }

    uint8_t LevelSelector = 1;
};

// False for content that starts with "-8" (a text RVF document, never packed).
bool LooksPacked(std::span<const uint8_t> stream);

// Puts the unpacked document into dest and answers true; content that is not packed
// or does not unpack is handed on as stored (dest = source) with false.
bool UnpackContent(std::span<const uint8_t> source, std::vector<uint8_t>& dest);

}  // namespace qb
