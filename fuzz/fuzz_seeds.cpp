// Under libFuzzer, writes the target's seeds into the folder named by
// QB_FUZZ_SEEDS_DIR before fuzzing starts, so the corpus begins with real files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_seeds.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = std::getenv("QB_FUZZ_SEEDS_DIR");
    if (!dir) return 0;
    std::filesystem::create_directories(dir);
    int n = 0;
    for (const auto& seed : qbFuzzSeeds()) {
        std::ofstream out(std::filesystem::path(dir) / ("seed-" + std::to_string(n++)),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()),
                  static_cast<std::streamsize>(seed.size()));
    }
    return 0;
}
