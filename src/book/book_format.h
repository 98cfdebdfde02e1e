#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Fixed sizes and markers of the book container, pinned in one place.
namespace qb::format {

inline constexpr int kMagicSize = 23;
inline constexpr int kPasswordAreaSize = 129;
inline constexpr int kBookPropertiesSize = 1056;
inline constexpr int kNavigatorFontSize = 148;
inline constexpr int kBookmarkRecordSize = 144;
inline constexpr int kNoteRecord40FixedSize = 187;
inline constexpr int kNoteRecord320Size = 320;
inline constexpr int kNoteRecord124Size = 124;
inline constexpr int kTrailerSize = 8;

// The smallest stream that can be a book, and the smallest with a password area.
inline constexpr int64_t kMinBookSize = kMagicSize + 4;
inline constexpr int64_t kMinBookSizeWithPasswordArea = kMinBookSize + kPasswordAreaSize;

inline constexpr int32_t kTrailerTag = 0x3D6B222E;
inline constexpr int32_t kTrailerTagAlternative = 0x3D6B222D;

struct VersionMagic {
    int version;
    std::string_view magic;
};

// In the order detection tries them.
inline constexpr std::array<VersionMagic, 7> kVersionMagics{{
    {40, "Karu - Quillbox v4.0 - "},
    {36, "Karu - Quillbox v3.6 - "},
    {30, "Karu - Quillbox v3.0 - "},
    {25, "Karu - Quillbox v2.5 - "},
    {21, "Karu - Quillbox v2.1 - "},
    {20, "Karu - Quillbox v1.5 - "},
    {10, "Karu - Quillbox v1.0 - "},
}};

// Windows system colours as books store them.
inline constexpr int32_t kClWindow = static_cast<int32_t>(0x80000005);
inline constexpr int32_t kClWindowText = static_cast<int32_t>(0x80000008);

}  // namespace qb::format
