/*
 * Feeds arbitrary bytes to the SGI reader and drops the result; seeds use both values of the
 * writer's flag.
 */
#include "fuzz_seeds.h"
#include "pictures/sgi_reader.h"
#include "pictures/sgi_writer.h"
#include "seed_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)qb::readSgi({data, size});
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    return {qb::writeSgi(seedImage(17, 5), false), qb::writeSgi(seedImage(9, 3), true)};
}
