#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "pictures/argb_image.h"

namespace qb {

// One damaged input for a picture reader and the error it must raise; `inDetail`, when
// not empty, must appear in the error's detail.
struct ReadErrorCase {
    const char* name;
    std::vector<uint8_t> data;
    ErrorCode code;
    const char* inDetail = "";
};

using PictureRead = Result<ArgbImage> (*)(std::span<const uint8_t>);

inline void expectReadErrors(PictureRead read, const std::vector<ReadErrorCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result<ArgbImage> result = read(c.data);
        ASSERT_FALSE(result.ok()) << "no error";
        EXPECT_EQ(result.error().code(), c.code) << result.error().detail();
        EXPECT_NE(result.error().detail().find(c.inDetail), std::string::npos)
            << result.error().detail();
    }
}

// `data` with `bytes` written over it from `at` on.
inline std::vector<uint8_t> patched(std::vector<uint8_t> data, size_t at,
                                    std::vector<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<ptrdiff_t>(at));
    return data;
}

// `data` without its last `n` bytes.
inline std::vector<uint8_t> cut(std::vector<uint8_t> data, size_t n) {
    data.resize(data.size() - n);
    return data;
}

}  // namespace qb
