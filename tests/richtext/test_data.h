#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qb::rich::test {

// The hand-built RVF examples that document the format, byte by byte.
inline std::vector<uint8_t> exampleFile(const std::string& name) {
    std::ifstream in(std::string(QB_RICHTEXT_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace qb::rich::test
