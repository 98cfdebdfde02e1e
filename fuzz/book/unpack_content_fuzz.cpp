// Unpacking note content: never more than what the blocks say, never a crash.
#include <algorithm>
#include <cstdint>
#include <string>

#include "book/packed_stream.h"
#include "fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qb::UnpackedContent content = qb::UnpackContent({data, size});
    // Content that does not unpack must come out exactly as stored, with the reason.
    if (!content.diagnostics.empty() &&
        !std::equal(content.bytes.begin(), content.bytes.end(), data, data + size))
        __builtin_trap();
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::string text = "-8 1 0\nsome rich text that packs well, well, well, well";
    for (int repeat : {1, 3000}) {
        std::string body;
        for (int i = 0; i < repeat; ++i) body += text;
        seeds.push_back(qb::TCompAlgo_Zip().Pack(std::vector<uint8_t>(body.begin(), body.end())));
    }
    return seeds;
}
