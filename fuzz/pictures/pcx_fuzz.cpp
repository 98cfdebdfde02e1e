/*
 * Feeds arbitrary bytes to the PCX reader and drops the result; seeds hold one true-colour and two
 * palette layouts.
 */
#include "fuzz_seeds.h"
#include "pictures/pcx_reader.h"
#include "pictures/pcx_writer.h"
#include "seed_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)qb::readPcx({data, size});
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    const std::vector<uint32_t> palette{0xFF000000, 0xFF204080, 0xFFFFFFFF};
    qb::ArgbImage indexed = qb::makeArgbImage(13, 4);
    // Gives colours 0,1,2,0,1,2,0 and over again, so equal neighbours meet at every seventh pixel.
    for (size_t i = 0; i < indexed.pixels.size(); ++i) indexed.pixels[i] = palette[i % 7 % 3];
    return {
        qb::writePcx(seedImage(17, 5), qb::PcxLayout::Rgb24),
        qb::writePcx(indexed, qb::PcxLayout::Indexed256, palette),
        qb::writePcx(indexed, qb::PcxLayout::Ega16, palette),
    };
}
