#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qb::search {

// Upper-casing of 8-bit text in one Windows code page, as the system's locale rules do
// it: a letter whose capital the code page lacks stays as it is (µ, ß in 1252).
class AnsiCase {
public:
    // One shared instance per code page; built on first use.
    static const AnsiCase& forCodePage(int codePage);

    explicit AnsiCase(int codePage);

    std::string upper(std::string_view text) const;
    // The same into a buffer the caller reuses.
    void upperInto(std::string_view text, std::string& out) const;
    // Orders two texts as their upper-cased forms compare, byte by byte (<0, 0, >0).
    int compareIgnoringCase(std::string_view a, std::string_view b) const;

    int codePage() const { return codePage_; }

private:
    int codePage_;
    bool singleByte_;
    std::array<uint8_t, 256> upperByte_{};
};

// Upper-cases Unicode text by way of the code page: encoded to 8-bit, upper-cased there
// and decoded again, so characters the code page lacks come back as '?'.
std::u16string upperViaCodePage(std::u16string_view text, int codePage);

}  // namespace qb::search
