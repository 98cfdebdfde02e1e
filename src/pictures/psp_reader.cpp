/*
 * Decodes a Paint Shop Pro file and paints its visible raster layers onto one canvas. The data is
 * a tree of blocks: readPspComposite walks the top level and the layer banks, readLayer collects
 * the channels inside a layer, and LayerPainter blends that layer before the next is read. The
 * image attributes must come before a layer bank because they fix the canvas size, compression and
 * bit depth, and a palette must come before the layers that use it. Errors gain their file offset
 * on the way out through nested atOffset calls.
 */
#include "pictures/psp_reader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "core/byte_reader.h"
#include "core/error.h"
#include "core/limits.h"
#include "pictures/psp_format.h"

// Block structure and chunk lengths are strict: a block that does not fit its parent
// is an error. Channel data that decodes short is padded with zeros, so a damaged
// stream still shows the pixels before the damage.
namespace qb {
namespace {

using Bytes = std::span<const uint8_t>;

// `body` is a view, so the input must outlive the block. `offset` counts from the base given to
// readBlocks; for blocks inside a layer that is the start of the layer's body, and readLayer's own
// atOffset adds the rest.
struct Block {
    uint16_t id = 0;
    int64_t offset = 0;  // of the block's body in the file
    Bytes body;
};

// Settings shared by all layers. readImageInfo lets through only compressions 0 to 2 and depths 1,
// 4, 8 and 24, and the decoding below relies on that.
struct ImageInfo {
    int width = 0;
    int height = 0;
    uint16_t compression = 0;
    int bitDepth = 0;
    bool greyscale = false;
};

// The right and bottom edges are exclusive: the width is right - left.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// `samples` has the layer's width × height entries with no row padding. Values of shallow images
// stay unscaled, so 4-bit samples run from 0 to 15.
struct Channel {
    uint16_t bitmapType = 0;
    uint16_t channelType = 0;
    std::vector<uint8_t> samples;  // one byte a pixel
};

// `left` and `top` are canvas coordinates and may be negative or lie beyond the canvas; paint does
// the clipping.
struct Layer {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    uint8_t opacity = 255;
    std::vector<Channel> channels;
};

// Runs `parse` on a piece of the file that starts at `base`, so that the errors it
// raises name offsets in the whole file.
template <typename F>
auto atOffset(int64_t base, F&& parse) {
    // Each nesting level adds its own base: an error at 4 in a piece that starts at 100 leaves as
    // 104. A negative offset means the thrower knew no position, so the base itself is reported.
    try {
        return parse();
    } catch (const Error& e) {
        throw Error(e.code(), e.offset() < 0 ? base : base + e.offset(), e.detail());
    }
}

// Splits `data` into sibling blocks without looking inside them. Fewer than ten bytes at the end
// cannot hold a block header and are ignored.
std::vector<Block> readBlocks(Bytes data, int64_t base) {
    return atOffset(base, [&] {
        ByteReader r(data);
        std::vector<Block> blocks;
        while (r.remaining() >= psp::kBlockHeaderSize) {
            int64_t at = r.position();
            if (r.u32("a block marker") != psp::kBlockMarker)
                throw Error(ErrorCode::Inconsistent, at, "a block marker is missing");
            uint16_t id = r.u16("a block id");
            uint32_t length = r.u32("a block length");
            // subspan needs a range that lies within `data`, so the length is checked before the
            // view is made.
            r.require(length, "a block");
            blocks.push_back({id, base + r.position(), data.subspan(r.position(), length)});
            r.skip(length, "a block");
        }
        return blocks;
    });
}

// A chunk starts with its own length, counted with the four bytes of that length.
Bytes takeChunk(Bytes data, ByteReader& r, const char* what) {
    // `r` must be reading `data` itself, since its positions are used to index it. Afterwards `r`
    // stands behind the chunk, so fields the caller leaves unread do no harm. A length of exactly
    // 4 gives an empty chunk.
    int64_t start = r.position();
    uint32_t length = r.u32(what);
    if (length < 4)
        throw Error(ErrorCode::Inconsistent, start,
                    std::string(what) + " has an impossible length");
    r.skip(length - 4, what);
    return data.subspan(start + 4, length - 4);
}

void checkSignature(ByteReader& r) {
    std::array<char, psp::kSignatureSize> signature{};
    r.read(signature.data(), signature.size(), "the Paint Shop Pro signature");
    // sizeof includes the terminating zero, so 28 bytes are compared: 27 of text and the first
    // zero of the padding. The last four bytes are not looked at.
    if (std::memcmp(signature.data(), psp::kSignature, sizeof psp::kSignature) != 0)
        throw Error(ErrorCode::NotAPicture, 0,
                    "the data is not a Paint Shop Pro image: its signature is missing");
    uint16_t major = r.u16("the major version");
    r.u16("the minor version");
    if (major < psp::kFirstMajorVersion)
        throw Error(
            ErrorCode::Unsupported, 32,
            "Paint Shop Pro files of version " + std::to_string(major) + " are not supported");
}

ImageInfo readImageInfo(const Block& block) {
    return atOffset(block.offset, [&] {
        ByteReader r(block.body);
        // `c` sees only the chunk, so the fields cannot run on into what follows. They are found
        // by position alone and must be read in stored order, even those whose values are dropped.
        ByteReader c(takeChunk(block.body, r, "the image attributes"));
        ImageInfo info;
        int32_t width = c.i32("the width");
        int32_t height = c.i32("the height");
        checkPictureSize(width, height, 4, "the Paint Shop Pro image");
        info.width = width;
        info.height = height;
        c.f64("the resolution");
        c.u8("the resolution unit");
        info.compression = c.u16("the compression");
        info.bitDepth = c.u16("the bit depth");
        c.u16("the plane count");
        c.u32("the colour count");
        info.greyscale = c.boolean("the greyscale flag");
        if (info.compression == psp::kJpeg)
            throw Error(ErrorCode::Unsupported, 22,
                        "JPEG-compressed Paint Shop Pro images are not supported");
        if (info.compression > psp::kLz77)
            throw Error(ErrorCode::Unsupported, 22,
                        "unknown compression " + std::to_string(info.compression));
        if (info.bitDepth != 1 && info.bitDepth != 4 && info.bitDepth != 8 && info.bitDepth != 24)
            throw Error(
                ErrorCode::Unsupported, 24,
                std::to_string(info.bitDepth) + "-bit Paint Shop Pro images are not supported");
        return info;
    });
}

std::vector<uint32_t> readPalette(const Block& block) {
    return atOffset(block.offset, [&] {
        ByteReader r(block.body);
        ByteReader c(takeChunk(block.body, r, "the palette"));
        uint32_t count = c.u32("the palette size");
        // An index sample is one byte, so more than 256 entries could never be addressed.
        if (count > 256)
            throw Error(ErrorCode::Inconsistent, 4,
                        "a palette of " + std::to_string(count) + " colours");
        std::vector<uint32_t> palette(count);
        for (auto& entry : palette) {
            // The entries lie behind the chunk and are read from `r`, not `c`. Each takes four
            // bytes, blue first and the last one unused. Separate reads fix that order, which the
            // evaluation of function arguments would not.
            uint8_t b = r.u8("a palette entry"), g = r.u8("a palette entry");
            uint8_t red = r.u8("a palette entry");
            r.u8("a palette entry");
            entry = argb(255, red, g, b);
        }
        return palette;
    });
}

// `out` comes in zeroed and at its final size, so whatever the runs do not reach stays zero.
void unpackRle(Bytes packed, std::vector<uint8_t>& out) {
    ByteReader r(packed);
    size_t at = 0;
    while (!r.atEnd() && at < out.size()) {
        uint8_t n = r.u8("a run");
        // A code above 128 repeats the next byte n - 128 times: 131, 7 gives three 7s. A code up
        // to 128 copies that many bytes as they are. Counts are cut to the room left, and literals
        // also to the input left.
        if (n > 128) {
            uint8_t v = r.u8("a repeated byte");
            size_t count = std::min<size_t>(n - 128, out.size() - at);
            std::fill_n(out.begin() + at, count, v);
            at += count;
        } else {
            size_t count =
                std::min<size_t>({n, out.size() - at, static_cast<size_t>(r.remaining())});
            r.read(out.data() + at, count, "a literal run");
            at += count;
        }
    }
}

// Inflates straight into `out`, whose size caps the output, so a stream that would expand further
// is cut there.
void unpackLz77(Bytes packed, std::vector<uint8_t>& out, int64_t offset) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw Error(ErrorCode::LimitExceeded, offset, "out of memory");
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&z, Z_FINISH);
    // Released before the status is judged, so that the throw below does not leak zlib's state.
    inflateEnd(&z);
    // With Z_FINISH, zlib gives Z_BUF_ERROR when the input ends early or `out` fills up before the
    // stream ends. Both cases keep what has been decoded.
    if (status != Z_STREAM_END && status != Z_BUF_ERROR && status != Z_OK)
        throw Error(ErrorCode::Inconsistent, offset, "a channel does not inflate");
}

// Rows of `bits` a pixel; raw rows are padded to four bytes.
std::vector<uint8_t> readSamples(Bytes packed, const ImageInfo& info, int width, int height,
                                 int bits, int64_t offset) {
    const size_t rowBytes = (static_cast<size_t>(width) * bits + 7) / 8;
    std::vector<uint8_t> rows(rowBytes * height);
    if (info.compression == psp::kRle) {
        unpackRle(packed, rows);
    } else if (info.compression == psp::kLz77) {
        unpackLz77(packed, rows, offset);
    } else {
        // A 5-byte row takes (5 + 3) & ~3 = 8 bytes. Run-length and zlib data are taken to decode
        // into rows without this padding.
        const size_t stride = (rowBytes + 3) & ~size_t{3};
        // Rows missing from the data stay zero, and the last one present may be partial.
        for (int y = 0; y < height && static_cast<size_t>(y) * stride < packed.size(); ++y)
            std::memcpy(&rows[y * rowBytes], packed.data() + y * stride,
                        std::min(rowBytes, packed.size() - y * stride));
    }
    std::vector<uint8_t> samples(static_cast<size_t>(width) * height);
    // Pixels per byte, with the leftmost in the high bits. At 4 bits it is 2, so pixel 5 lies in
    // byte 2 with a shift of 8 - 4 × 2 = 0, the low half.
    const int perByte = 8 / std::min(bits, 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t byte = rows[y * rowBytes + x / perByte];
            samples[static_cast<size_t>(y) * width + x] =
                bits >= 8 ? byte
                          : static_cast<uint8_t>((byte >> (8 - bits * (x % perByte + 1))) &
                                                 ((1 << bits) - 1));
        }
    return samples;
}

// The result points into the layer's channel vector, so it holds only until that vector changes.
// Null means there is no such channel.
const Channel* findChannel(const Layer& layer, uint16_t bitmapType, uint16_t channelType) {
    for (const auto& channel : layer.channels)
        if (channel.bitmapType == bitmapType && channel.channelType == channelType) return &channel;
    return nullptr;
}

bool isPaintedChannel(uint16_t bitmapType, uint16_t channelType) {
    return (bitmapType == psp::kImageBitmap && channelType <= psp::kBlue) ||
           (bitmapType == psp::kTransparencyMask && channelType == psp::kCompositeChannel);
}

// Returns nothing for channels the composite does not use (selections, masks other
// than transparency, repeated channels), without decoding them.
std::optional<Channel> readChannel(const Block& block, const ImageInfo& info, const Layer& layer) {
    return atOffset(block.offset, [&]() -> std::optional<Channel> {
        ByteReader r(block.body);
        ByteReader c(takeChunk(block.body, r, "the channel attributes"));
        uint32_t packedLength = c.u32("the compressed length");
        // Read only to get to the types behind it; the decoded size comes from the layer's
        // dimensions.
        c.u32("the uncompressed length");
        Channel channel;
        channel.bitmapType = c.u16("the bitmap type");
        channel.channelType = c.u16("the channel type");
        if (!isPaintedChannel(channel.bitmapType, channel.channelType) ||
            findChannel(layer, channel.bitmapType, channel.channelType))
            return std::nullopt;
        r.require(packedLength, "the channel data");
        Bytes packed = block.body.subspan(r.position(), packedLength);
        // Transparency masks have 8 bits a pixel whatever the image depth, and a 24-bit image
        // comes as three separate 8-bit channels.
        int bits = channel.bitmapType == psp::kImageBitmap && info.bitDepth < 8 ? info.bitDepth : 8;
        channel.samples = readSamples(packed, info, layer.width, layer.height, bits, r.position());
        return channel;
    });
}

Rect readRect(ByteReader& r) {
    Rect rect;
    rect.left = r.i32("a rectangle");
    rect.top = r.i32("a rectangle");
    rect.right = r.i32("a rectangle");
    rect.bottom = r.i32("a rectangle");
    return rect;
}

// Returns nothing for layers that hold no visible pixels of their own.
std::optional<Layer> readLayer(const Block& block, const ImageInfo& info) {
    return atOffset(block.offset, [&]() -> std::optional<Layer> {
        ByteReader r(block.body);
        ByteReader c(takeChunk(block.body, r, "the layer attributes"));
        c.skip(c.u16("the layer name length"), "the layer name");
        uint8_t type = c.u8("the layer type");
        Rect image = readRect(c);
        Rect saved = readRect(c);
        Layer layer;
        layer.opacity = c.u8("the opacity");
        c.u8("the blend mode");
        bool visible = c.boolean("the visibility");
        // Layers turned down here leave before their size is checked or their channels are
        // decoded.
        if (!visible || (type != psp::kRasterLayer && type != psp::kFloatingRasterLayer))
            return std::nullopt;
        // Corners are signed 32-bit values, so a difference can reach 2^32 - 1 and needs 64 bits.
        int64_t width = int64_t{saved.right} - saved.left;
        int64_t height = int64_t{saved.bottom} - saved.top;
        if (width == 0 || height == 0) return std::nullopt;
        checkPictureSize(width, height, 4, "a layer");
        layer.width = static_cast<int>(width);
        layer.height = static_cast<int>(height);
        // The saved rectangle is relative to the image rectangle: lefts of 100 and 20 put the
        // pixels at 120. Clamping to ±2^30 leaves headroom for the int arithmetic in paint.
        layer.left = static_cast<int>(
            std::clamp<int64_t>(int64_t{image.left} + saved.left, -(1 << 30), 1 << 30));
        layer.top = static_cast<int>(
            std::clamp<int64_t>(int64_t{image.top} + saved.top, -(1 << 30), 1 << 30));
        // The contents are not needed, but the call moves `r` on to the channel blocks.
        takeChunk(block.body, r, "the layer bitmap attributes");
        Bytes rest = block.body.subspan(r.position());
        // Sub-block offsets are relative to this layer's body, like its own errors.
        for (const Block& sub : readBlocks(rest, r.position())) {
            if (sub.id != psp::kChannelBlock) continue;
            if (auto channel = readChannel(sub, info, layer))
                layer.channels.push_back(std::move(*channel));
        }
        return layer;
    });
}

// Lays a colour over a canvas pixel, with components not premultiplied by alpha. Black at alpha
// 128 over opaque white gives an alpha of 128 + 255 × 127 / 255 = 255 and components of 255 × 255
// × 127 / (255 × 255) = 127.
uint32_t blendOver(uint32_t dst, uint32_t rgb, uint32_t alpha) {
    // Beyond saving work, this keeps `outA` from being 0, which would make `mix` divide by zero on
    // an empty canvas pixel.
    if (alpha == 0) return dst;
    uint32_t da = dst >> 24;
    uint32_t outA = alpha + da * (255 - alpha) / 255;
    auto mix = [&](int shift) {
        uint32_t s = (rgb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return (s * alpha * 255 + d * da * (255 - alpha)) / (outA * 255);
    };
    return argb(outA, mix(16), mix(8), mix(0));
}

// Keeps references only, so the info, palette and canvas must outlive it. The order of paint calls
// matters, because each layer is blended over what the canvas already holds.
class LayerPainter {
public:
    LayerPainter(const ImageInfo& info, const std::vector<uint32_t>& palette, ArgbImage& canvas)
        : info_(info), palette_(palette), canvas_(canvas) {}

    void paint(const Layer& layer) {
        const Channel* red = findChannel(layer, psp::kImageBitmap, psp::kRed);
        const Channel* green = findChannel(layer, psp::kImageBitmap, psp::kGreen);
        const Channel* blue = findChannel(layer, psp::kImageBitmap, psp::kBlue);
        const Channel* index = findChannel(layer, psp::kImageBitmap, psp::kCompositeChannel);
        const Channel* mask = findChannel(layer, psp::kTransparencyMask, psp::kCompositeChannel);
        bool rgb = info_.bitDepth == 24;
        // The painter knows no file position; -1 makes the atOffset around the call report the
        // layer's offset.
        if (rgb ? !(red && green && blue) : !index)
            throw Error(ErrorCode::Inconsistent, -1, "a layer lacks its colour channels");
        // The bounds are in layer coordinates. A 50-pixel layer at left -10 on a 30-pixel canvas
        // runs from x = 10 to min(50, 30 + 10) = 40. A layer wholly outside gives empty loops.
        const int x0 = std::max(0, -layer.left), y0 = std::max(0, -layer.top);
        const int x1 = std::min(layer.width, canvas_.width - layer.left);
        const int y1 = std::min(layer.height, canvas_.height - layer.top);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                size_t i = static_cast<size_t>(y) * layer.width + x;
                uint32_t color = rgb ? argb(0, red->samples[i], green->samples[i], blue->samples[i])
                                     : indexed(index->samples[i]);
                // Mask and opacity multiply: 128 and 128 give 128 × 128 / 255 = 64.
                uint32_t alpha = (mask ? mask->samples[i] : 255u) * layer.opacity / 255;
                uint32_t& dst = canvas_.at(layer.left + x, layer.top + y);
                dst = blendOver(dst, color, alpha);
            }
    }

private:
    uint32_t indexed(uint8_t v) const {
        if (!info_.greyscale && v < palette_.size()) return palette_[v] & 0xFFFFFFu;
        // Stretches grey levels to the full range: a 4-bit 5 becomes 5 × 255 / 15 = 85. Indexes
        // beyond the palette end up here too, as do all indexes when no palette has been read.
        uint32_t gray = v * 255u / ((1u << std::min(info_.bitDepth, 8)) - 1);
        return argb(0, gray, gray, gray);
    }

    const ImageInfo& info_;
    const std::vector<uint32_t>& palette_;
    ArgbImage& canvas_;
};

}  // namespace

Result<ArgbImage> readPspComposite(std::span<const uint8_t> data) {
    return catchError([&] {
        ByteReader r(data);
        checkSignature(r);
        std::optional<ImageInfo> info;
        std::vector<uint32_t> palette;
        std::optional<ArgbImage> canvas;
        int layers = 0;
        int64_t layerPixels = 0;
        for (const Block& block : readBlocks(data.subspan(r.position()), r.position())) {
            // Later image blocks are ignored, so the canvas and the layers already painted on it
            // are kept.
            if (block.id == psp::kImageBlock && !info) {
                info = readImageInfo(block);
                canvas = makeArgbImage(info->width, info->height);
            } else if (block.id == psp::kPaletteBlock) {
                palette = readPalette(block);
            } else if (block.id == psp::kLayerBankBlock) {
                if (!info)
                    throw Error(ErrorCode::Inconsistent, block.offset,
                                "layers come before the image attributes");
                // The painter lasts for one bank and works with the latest palette read before it.
                LayerPainter painter(*info, palette, *canvas);
                for (const Block& sub : readBlocks(block.body, block.offset)) {
                    if (sub.id != psp::kLayerBlock) continue;
                    // Each layer block counts, even one that readLayer then turns down.
                    if (++layers > limits::kMaxPictureLayers)
                        throw Error(ErrorCode::LimitExceeded, sub.offset, "too many layers");
                    auto layer = readLayer(sub, *info);
                    if (!layer) continue;
                    // The sum runs over all banks and is checked before painting. Overlapping
                    // layers count in full, so it limits the work done rather than the size of the
                    // result.
                    layerPixels += int64_t{layer->width} * layer->height;
                    if (layerPixels > limits::kMaxPictureLayerPixels)
                        throw Error(ErrorCode::LimitExceeded, sub.offset,
                                    "the layers are too large");
                    atOffset(sub.offset, [&] { painter.paint(*layer); });
                }
            }
        }
        // The first block starts at offset 36, after 32 signature bytes and two 2-byte version
        // numbers.
        if (!canvas) throw Error(ErrorCode::Inconsistent, 36, "the image attributes are missing");
        if (layers == 0)
            throw Error(ErrorCode::Unsupported, 36, "the Paint Shop Pro image has no layers");
        // `canvas` is an optional, so returning `*canvas` without the move would copy the pixels.
        return std::move(*canvas);
    });
}

}  // namespace qb
