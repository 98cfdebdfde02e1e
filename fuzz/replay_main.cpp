// Stands in for libFuzzer's main where the compiler has none: runs the target on its
// own seeds, then once on every file named or inside the folders named.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void runFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(data.data(), data.size());
}

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& seed : qbFuzzSeeds()) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        ++count;
    }
    for (int i = 1; i < argc; ++i) {
        fs::path arg(argv[i]);
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) runFile(entry.path()), ++count;
        } else if (fs::is_regular_file(arg)) {
            runFile(arg), ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
