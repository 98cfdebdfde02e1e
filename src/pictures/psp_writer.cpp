/*
 * Builds a layered Paint Shop Pro file in memory, from the inside out: each level is finished in
 * its own ByteWriter and then wrapped by `block`, because a length comes before the body it
 * describes. The palette decides the form throughout: an empty one gives red, green and blue
 * channels at 24 bits a pixel, any other gives a single channel of 8-bit indexes. writePsp puts
 * out the image, palette and layer blocks in that order, which the reader depends on.
 */
#include "pictures/psp_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/byte_writer.h"
#include "pictures/psp_format.h"

namespace qb {
namespace {

using Bytes = std::vector<uint8_t>;

// The length counts the body alone, not the ten header bytes.
Bytes block(uint16_t id, const Bytes& body) {
    ByteWriter w;
    w.u32(psp::kBlockMarker);
    w.u16(id);
    w.u32(static_cast<uint32_t>(body.size()));
    w.bytes(body);
    return w.take();
}

// Unlike a block's length, a chunk's includes its own four bytes, which takeChunk subtracts again:
// 12 bytes of fields are stored with the length 16.
void putChunk(ByteWriter& w, const Bytes& fields) {
    w.u32(static_cast<uint32_t>(fields.size() + 4));
    w.bytes(fields);
}

// Runs stop at 127 so that 128 + run still fits a byte. Single bytes become one-byte literals and
// are not gathered: 7, 7, 7, 9 gives 131, 7, 1, 9, and data without repeats doubles in size.
Bytes runLength(const Bytes& data) {
    Bytes out;
    size_t i = 0;
    while (i < data.size()) {
        size_t run = 1;
        while (i + run < data.size() && run < 127 && data[i + run] == data[i]) ++run;
        if (run > 1) {
            out.push_back(static_cast<uint8_t>(128 + run));
            out.push_back(data[i]);
        } else {
            out.push_back(1);
            out.push_back(data[i]);
        }
        i += run;
    }
    return out;
}

Bytes deflated(const Bytes& data) {
    // `size` carries the capacity in and the written length out. compressBound gives the worst
    // case, so the buffer is trimmed afterwards.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    compress(out.data(), &size, data.data(), static_cast<uLong>(data.size()));
    out.resize(size);
    return out;
}

// Samples are one byte each. Only raw rows are padded, to match the stride in readSamples: a width
// of 5 takes 8 bytes, the last three zero.
Bytes stored(const Bytes& samples, int width, int height, uint16_t compression) {
    if (compression == psp::kRle) return runLength(samples);
    if (compression == psp::kLz77) return deflated(samples);
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    Bytes padded(stride * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&padded[y * stride], &samples[static_cast<size_t>(y) * width], width);
    return padded;
}

Bytes channelBlock(const Bytes& samples, const PspLayer& layer, uint16_t compression,
                   uint16_t bitmapType, uint16_t channelType) {
    // The data is compressed first because the attributes in front of it state its compressed
    // length.
    Bytes data = stored(samples, layer.image.width, layer.image.height, compression);
    ByteWriter fields;
    fields.u32(static_cast<uint32_t>(data.size()));
    fields.u32(static_cast<uint32_t>(samples.size()));
    fields.u16(bitmapType);
    fields.u16(channelType);
    ByteWriter body;
    putChunk(body, fields.data());
    body.bytes(data);
    return block(psp::kChannelBlock, body.data());
}

// With an empty palette this picks the byte at `shift` out of each pixel. layerBlock passes an
// empty one on purpose to get the alpha bytes, even when the document has a palette.
Bytes samplesOf(const PspLayer& layer, const std::vector<uint32_t>& palette, int shift) {
    Bytes samples;
    for (uint32_t pixel : layer.image.pixels) {
        if (palette.empty()) {
            samples.push_back(static_cast<uint8_t>(pixel >> shift));
        } else {
            // Alpha is set to 255 for the search, so palette entries must be opaque, and each
            // pixel's colour must be among them for the index to name an entry.
            auto at = std::find(palette.begin(), palette.end(), pixel | 0xFF000000u);
            samples.push_back(static_cast<uint8_t>(at - palette.begin()));
        }
    }
    return samples;
}

void putRect(ByteWriter& w, int left, int top, int right, int bottom) {
    w.i32(left);
    w.i32(top);
    w.i32(right);
    w.i32(bottom);
}

Bytes layerBlock(const PspLayer& layer, const PspDocument& doc) {
    std::vector<Bytes> channels;
    if (doc.palette.empty()) {
        // Types 1, 2 and 3 give the shifts 16, 8 and 0.
        for (uint16_t type : {psp::kRed, psp::kGreen, psp::kBlue})
            channels.push_back(channelBlock(samplesOf(layer, doc.palette, 24 - 8 * type), layer,
                                            doc.compression, psp::kImageBitmap, type));
    } else {
        channels.push_back(channelBlock(samplesOf(layer, doc.palette, 0), layer, doc.compression,
                                        psp::kImageBitmap, psp::kCompositeChannel));
    }
    // A mask is written only when some pixel is not opaque; the reader takes a missing mask as 255
    // everywhere.
    bool translucent = std::any_of(layer.image.pixels.begin(), layer.image.pixels.end(),
                                   [](uint32_t p) { return (p >> 24) != 255; });
    if (translucent)
        channels.push_back(channelBlock(samplesOf(layer, {}, 24), layer, doc.compression,
                                        psp::kTransparencyMask, psp::kCompositeChannel));
    ByteWriter info;
    // The length must match the name that follows, since the reader skips that many bytes to find
    // the layer type.
    info.u16(5);
    info.string("Layer");
    info.u8(psp::kRasterLayer);
    // This rectangle places the layer on the canvas. The next is relative to it and starts at 0,
    // 0, so the reader's sum of the two gives the position only once.
    putRect(info, layer.left, layer.top, layer.left + layer.image.width,
            layer.top + layer.image.height);
    putRect(info, 0, 0, layer.image.width, layer.image.height);
    info.u8(layer.opacity);
    info.u8(0);  // normal blending
    info.boolean(layer.visible);
    info.zeros(2);  // transparency protection, link group
    ByteWriter bitmaps;
    bitmaps.u16(translucent ? 2 : 1);
    bitmaps.u16(static_cast<uint16_t>(channels.size()));
    ByteWriter body;
    putChunk(body, info.data());
    putChunk(body, bitmaps.data());
    for (const auto& channel : channels) body.bytes(channel);
    return block(psp::kLayerBlock, body.data());
}

Bytes imageBlock(const PspDocument& doc) {
    ByteWriter fields;
    fields.i32(doc.width);
    fields.i32(doc.height);
    fields.f64(72.0);
    fields.u8(1);  // pixels per inch
    fields.u16(doc.compression);
    // Even a small palette uses 8 bits, because samplesOf gives each index a whole byte.
    fields.u16(doc.palette.empty() ? 24 : 8);
    fields.u16(1);
    fields.u32(doc.palette.empty() ? 1u << 24 : static_cast<uint32_t>(doc.palette.size()));
    // The greyscale flag; if it were set, the reader would pass over the palette and show the
    // indexes as grey levels.
    fields.u8(0);
    fields.u32(0);
    fields.i32(0);
    fields.u16(static_cast<uint16_t>(doc.layers.size()));
    ByteWriter body;
    putChunk(body, fields.data());
    return block(psp::kImageBlock, body.data());
}

Bytes paletteBlock(const std::vector<uint32_t>& palette) {
    ByteWriter fields;
    // The chunk holds only the count. The colours follow it, four bytes each with blue first, as
    // readPalette expects.
    fields.u32(static_cast<uint32_t>(palette.size()));
    ByteWriter body;
    putChunk(body, fields.data());
    for (uint32_t color : palette) {
        body.u8(static_cast<uint8_t>(color));
        body.u8(static_cast<uint8_t>(color >> 8));
        body.u8(static_cast<uint8_t>(color >> 16));
        body.u8(0);
    }
    return block(psp::kPaletteBlock, body.data());
}

}  // namespace

std::vector<uint8_t> writePsp(const PspDocument& document) {
    ByteWriter w;
    w.string(psp::kSignature);
    // The text has 27 bytes without its terminator, so five zeros bring it to 32.
    w.zeros(psp::kSignatureSize - (sizeof psp::kSignature - 1));
    w.u16(5);
    w.u16(0);
    w.bytes(imageBlock(document));
    if (!document.palette.empty()) w.bytes(paletteBlock(document.palette));
    ByteWriter layers;
    // Layers keep their document order, so the first one ends up at the bottom when the reader
    // paints them.
    for (const auto& layer : document.layers) layers.bytes(layerBlock(layer, document));
    w.bytes(block(psp::kLayerBankBlock, layers.data()));
    return w.take();
}

}  // namespace qb
