/*
 * Feeds arbitrary bytes to the PSD composite reader and drops the result; seeds vary colour mode,
 * depth and channel count.
 */
#include "fuzz_seeds.h"
#include "pictures/psd_reader.h"
#include "pictures/psd_writer.h"
#include "seed_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)qb::readPsdComposite({data, size});
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    std::vector<uint8_t> palette(768, 40);
    // Plane sizes follow the header: 9 pixels at 1 bit take two bytes, so two rows need four.
    return {
        qb::writePsdFromArgb(seedImage(17, 5), false),
        qb::writePsdFromArgb(seedImage(40, 3), true),
        qb::writePsd({3, 2, 2, 8, true, palette}, {{0, 1, 2, 3, 4, 5}}),
        qb::writePsd({9, 2, 0, 1, true, {}}, {{0x80, 0xFF, 0, 1}}),
        qb::writePsd({2, 1, 1, 16, false, {}}, {{1, 2, 3, 4}, {5, 6, 7, 8}}),
        qb::writePsd({2, 1, 4, 8, true, {}}, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}),
    };
}
