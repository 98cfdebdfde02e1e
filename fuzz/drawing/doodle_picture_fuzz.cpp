// The Bitmap.Data payload of doodles: what reads writes back to the bytes it came from.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "drawing/doodle_picture.h"
#include "fuzz_seeds.h"

using namespace qb::drawing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto picture = readDoodlePicture({data, size});
    if (!picture) return 0;
    auto bytes = writeDoodlePicture(picture.value());
    if (bytes.size() > size || !std::equal(bytes.begin(), bytes.end(), data)) std::abort();
    return 0;
}

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    return {writeDoodlePicture({3, 2, {1, 2, 3, 4, 5, 0xFF00FF00}}), writeDoodlePicture({})};
}
