/*
 * Builds WMF and EMF files in memory. WmfWriter's drawing methods lay out their parameters and
 * pass them to record(), which appends to a buffer and keeps the totals that the header needs;
 * EmfWriter takes its records directly. The finish methods put a header before the buffer and an
 * end record after it. They are const, so one WmfWriter can give both the plain and the placeable
 * form.
 */
#include "pictures/metafile_writer.h"

#include <algorithm>

namespace qb {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

void writeRect(ByteWriter& w, const WmfRect& r) {
    for (int v : {r.left, r.top, r.right, r.bottom}) w.i32(v);
}

}  // namespace

void WmfWriter::record(uint16_t function, std::initializer_list<int> words) {
    ByteWriter parameters;
    for (int word : words) parameters.i16(static_cast<int16_t>(word));
    record(function, parameters.data());
}

// The size counts 16-bit words and includes the record's own 3-word head, and odd data is padded:
// 5 bytes give 3 + 3 = 6 words. The padding also keeps the buffer even, which finish() relies on
// when it halves the size.
void WmfWriter::record(uint16_t function, std::span<const uint8_t> parameters) {
    uint32_t words = static_cast<uint32_t>(3 + (parameters.size() + 1) / 2);
    records_.u32(words);
    records_.u16(function);
    records_.bytes(parameters);
    if (parameters.size() % 2) records_.u8(0);
    largestRecord_ = std::max(largestRecord_, words);
}

// WMF stores these parameters backwards, y before x, as it does the corners of boxes, so the lists
// must not be put in reading order.
void WmfWriter::setWindow(const WmfRect& window) {
    record(0x020B, {window.top, window.left});
    record(0x020C, {window.bottom - window.top, window.right - window.left});
}

// The colour is split low word first: 0x00FF0102 becomes 0x0102, 0x00FF. The zero is the unused y
// of the width, which is stored as a point.
void WmfWriter::createPen(int style, int width, uint32_t color) {
    record(0x02FA,
           {style, width, 0, static_cast<int>(color & 0xFFFF), static_cast<int>(color >> 16)});
    // Counted for the header; a create record passed straight to record() is not.
    ++objects_;
}

void WmfWriter::createBrush(int style, uint32_t color, int hatch) {
    record(0x02FC, {style, static_cast<int>(color & 0xFFFF), static_cast<int>(color >> 16), hatch});
    ++objects_;
}

void WmfWriter::createFont(int height, std::string_view face, int charset) {
    ByteWriter p;
    for (int v : {height, 0, 0, 0, 400}) p.i16(static_cast<int16_t>(v));
    p.zeros(3);
    p.u8(static_cast<uint8_t>(charset));
    p.zeros(4);
    p.string(face);
    // Fills a name of up to 31 bytes to 32, leaving at least one terminating zero: 5 bytes get 27
    // zeros.
    p.zeros(32 - std::min<size_t>(face.size(), 31));
    record(0x02FB, p.data());
    ++objects_;
}

void WmfWriter::selectObject(int index) {
    record(0x012D, {index});
}

void WmfWriter::rectangle(const WmfRect& box) {
    record(0x041B, {box.bottom, box.right, box.top, box.left});
}

void WmfWriter::ellipse(const WmfRect& box) {
    record(0x0418, {box.bottom, box.right, box.top, box.left});
}

void WmfWriter::polygon(const std::vector<WmfPoint>& points) {
    ByteWriter p;
    p.i16(static_cast<int16_t>(points.size()));
    for (WmfPoint point : points) {
        p.i16(static_cast<int16_t>(point.x));
        p.i16(static_cast<int16_t>(point.y));
    }
    record(0x0324, p.data());
}

void WmfWriter::textOut(WmfPoint at, std::string_view text) {
    ByteWriter p;
    p.i16(static_cast<int16_t>(text.size()));
    p.string(text);
    // The stored length leaves out this pad byte, which keeps the position after the text on a
    // word boundary.
    if (text.size() % 2) p.u8(0);
    p.i16(static_cast<int16_t>(at.y));
    p.i16(static_cast<int16_t>(at.x));
    record(0x0521, p.data());
}

void WmfWriter::stretchDib(const WmfRect& target, int width, int height,
                           std::span<const uint8_t> dib) {
    ByteWriter p;
    p.u32(0x00CC0020);  // SRCCOPY
    p.u16(0);           // colours are RGB values
    for (int v : {height, width, 0, 0, target.bottom - target.top, target.right - target.left,
                  target.top, target.left})
        p.i16(static_cast<int16_t>(v));
    p.bytes(dib);
    record(0x0F43, p.data());
}

std::vector<uint8_t> WmfWriter::finish() const {
    ByteWriter w;
    w.u16(1);
    w.u16(9);
    w.u16(0x0300);
    // In words: the 18-byte header, the records and the 3-word end record.
    w.u32(static_cast<uint32_t>((18 + records_.size()) / 2 + 3));
    w.u16(static_cast<uint16_t>(objects_));
    w.u32(largestRecord_);
    w.u16(0);
    w.bytes(records_.data());
    w.u32(3);  // the end-of-file record
    w.u16(0);
    return w.take();
}

std::vector<uint8_t> WmfWriter::finishPlaceable(const WmfRect& frame, int unitsPerInch) const {
    ByteWriter w;
    w.u32(kPlaceableKey);
    w.u16(0);
    for (int v : {frame.left, frame.top, frame.right, frame.bottom}) w.i16(static_cast<int16_t>(v));
    w.u16(static_cast<uint16_t>(unitsPerInch));
    w.u32(0);
    uint16_t checksum = 0;
    // The checksum is the XOR of the ten little-endian words written so far, so it must come after
    // the other header fields.
    for (size_t i = 0; i < 20; i += 2) checksum ^= w.data()[i] | w.data()[i + 1] << 8;
    w.u16(checksum);
    w.bytes(finish());
    return w.take();
}

// Unlike in a WMF, the size is in bytes and includes the 8-byte head: two values give 16.
void EmfWriter::record(uint32_t type, std::initializer_list<uint32_t> values) {
    records_.u32(type);
    records_.u32(static_cast<uint32_t>(8 + 4 * values.size()));
    for (uint32_t v : values) records_.u32(v);
    ++count_;
}

std::vector<uint8_t> EmfWriter::finish(const WmfRect& frame, const WmfRect& bounds) const {
    constexpr uint32_t kHeaderSize = 88, kEofSize = 20;
    ByteWriter w;
    w.u32(1);
    w.u32(kHeaderSize);
    writeRect(w, bounds);
    writeRect(w, frame);
    w.u32(0x464D4520);
    w.u32(0x10000);
    w.u32(static_cast<uint32_t>(kHeaderSize + records_.size() + kEofSize));
    // The header and the end record count as records too.
    w.u32(count_ + 2);
    w.u16(16);  // handles
    w.u16(0);
    w.zeros(12);                                   // no description, no palette
    for (int v : {1024, 768, 320, 240}) w.i32(v);  // the reference device
    w.bytes(records_.data());
    for (uint32_t v : {14u, kEofSize, 0u, 16u, kEofSize}) w.u32(v);
    return w.take();
}

}  // namespace qb
