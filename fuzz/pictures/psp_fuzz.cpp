/*
 * Feeds arbitrary bytes to the PSP composite reader and drops the result; seeds are layered and
 * paletted documents.
 */
#include "fuzz_seeds.h"
#include "pictures/psp_reader.h"
#include "pictures/psp_writer.h"
#include "seed_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)qb::readPspComposite({data, size});
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (uint16_t compression : {0, 1, 2}) {
        qb::PspDocument doc{12, 6, compression, {}, {}};
        doc.layers.push_back({0, 0, seedImage(12, 6)});
        // At offset 3, -2 this 5 by 9 layer sticks out of the 12 by 6 canvas.
        doc.layers.push_back({3, -2, seedImage(5, 9), 100});
        seeds.push_back(qb::writePsp(doc));
    }
    qb::PspDocument paletted{4, 2, 1, {0xFF000000, 0xFF102030}, {}};
    qb::ArgbImage image = qb::makeArgbImage(4, 2);
    // Every pixel is the palette's second colour.
    std::fill(image.pixels.begin(), image.pixels.end(), 0xFF102030);
    paletted.layers.push_back({0, 0, image});
    seeds.push_back(qb::writePsp(paletted));
    return seeds;
}
