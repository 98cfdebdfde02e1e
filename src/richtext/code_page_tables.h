#pragma once

#include <array>
#include <map>
#include <memory>

// Decoding tables for single-byte code pages, made once per code page, so that 8-bit text
// is decoded byte by byte as it is read instead of by a converter call per run.
namespace qb::rich {

class CodePageTables {
public:
    using Table = std::array<char16_t, 256>;

    // The table of `codePage`, as decodeCodePage decodes each byte alone; null for code
    // pages whose characters take more than one byte.
    const Table* singleByte(int codePage);

private:
    std::map<int, std::unique_ptr<Table>> tables_;
};

}  // namespace qb::rich
