#pragma once

#include <cstdint>

// Constants of Paint Shop Pro files that the reader and the writer share.
namespace qb::psp {

// "Paint Shop Pro Image File\n\x1a" padded with zeros to 32 bytes.
inline constexpr char kSignature[] = "Paint Shop Pro Image File\n\x1a";
inline constexpr int kSignatureSize = 32;
inline constexpr uint32_t kBlockMarker = 0x004B427E;  // "~BK\0"
inline constexpr int kBlockHeaderSize = 10;           // marker, id, length (version 4 on)
// Files of major version 3 (Paint Shop Pro 5) lack chunk lengths and are not read.
inline constexpr uint16_t kFirstMajorVersion = 4;

enum BlockId : uint16_t {
    kImageBlock = 0,
    kPaletteBlock = 2,
    kLayerBankBlock = 3,
    kLayerBlock = 4,
    kChannelBlock = 5,
};

enum Compression : uint16_t { kNone = 0, kRle = 1, kLz77 = 2, kJpeg = 3 };

enum BitmapType : uint16_t { kImageBitmap = 0, kTransparencyMask = 1 };

enum ChannelType : uint16_t { kCompositeChannel = 0, kRed = 1, kGreen = 2, kBlue = 3 };

enum LayerType : uint8_t { kRasterLayer = 1, kFloatingRasterLayer = 2 };

}  // namespace qb::psp
