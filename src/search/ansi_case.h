#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // How `text`, upper-cased, starts with `upperStart` (already upper-cased).
    enum class Start { No, AsPart, AsWhole };
    Start upperStartOf(std::string_view text, std::string_view upperStart) const;
    // Whether a text that starts with `byte` may start with `upperByte` once upper-cased:
    // for a code page of one byte per character, whether that is the byte's capital.
    bool mayUpperTo(uint8_t byte, uint8_t upperByte) const {
        return !singleByte_ || upperByte_[byte] == upperByte;
    }
    // Orders two texts as their upper-cased forms compare, byte by byte (<0, 0, >0).
    int compareIgnoringCase(std::string_view a, std::string_view b) const;
    // Upper-cases Unicode text as encoding it, upper-casing the bytes and decoding them
    // again would, without going through the bytes where the answer is known: the scan
    // search upper-cases every note's whole text.
    std::u16string upperText(std::u16string_view text) const;
    // The same into a buffer the caller reuses from text to text.
    void upperTextInto(std::u16string_view text, std::u16string& out) const;

    // What upperText makes of each character on its own, by the character: its capital,
    // or kThroughBytes where upperText takes it through the bytes with its neighbours.
    static constexpr char16_t kThroughBytes = 0xFFFF;
    std::vector<char16_t> capitalsByCharacter() const;

    int codePage() const { return codePage_; }

private:
    std::u16string upperViaBytes(std::u16string_view text) const;

    static constexpr char16_t kNotHeld = kThroughBytes;
    int codePage_;
    bool singleByte_;
    std::array<uint8_t, 256> upperByte_{};
    // Each character the code page holds, by the character, to the decoded capital of its
    // byte; kNotHeld for the others. Empty where characters do not stand alone.
    std::vector<char16_t> upperHeld_;
};

// One UTF-16 unit upper-cased by Unicode rules, whatever the code page holds; a
// surrogate, and a letter whose capital lies outside the 16-bit range, stay as they are.
char16_t upperCharacter(char16_t c);

// Upper-cases Unicode text by way of the code page: encoded to 8-bit, upper-cased there
// and decoded again, so characters the code page lacks come back as '?'.
std::u16string upperViaCodePage(std::u16string_view text, int codePage);

}  // namespace qb::search
