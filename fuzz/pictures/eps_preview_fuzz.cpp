#include "core/byte_writer.h"
#include "fuzz_seeds.h"
#include "pictures/eps_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto preview = qb::findEpsTiffPreview({data, size});
    if (!preview) return 0;
    // Touch every byte so that a preview reaching past the input shows up.
    volatile uint8_t sum = 0;
    for (uint8_t b : preview.value()) sum = sum + b;
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    qb::ByteWriter w;
    for (uint32_t v : {0xC6D3D0C5u, 30u, 4u, 0u, 0u, 34u, 8u}) w.u32(v);
    w.u16(0xFFFF);
    w.string("%!PSII*\0\0\0\0\0");
    return {w.take()};
}
