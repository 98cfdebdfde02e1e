/*
 * Turns the bytes of a Windows metafile into calls on a WmfCanvas. readWmfHeader finds where the
 * records start and how many objects the file may hold; playWmf then cuts the data into records
 * and gives each to a WmfPlayer through a reader limited to that record's parameters. The player
 * keeps a current WmfState, a table of created objects that select copies into that state, and a
 * stack of saved states. Drawing records pass the current state along with their shape, so the
 * records have to be played in file order.
 */
#include "pictures/wmf_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/byte_reader.h"
#include "core/code_page.h"
#include "core/error.h"
#include "core/limits.h"
#include "pictures/dib.h"

// The headers are strict. Records are tolerant: one whose parameters do not match its
// function is skipped, and a record size that runs past the end stops the playback with
// what was drawn so far, as a cut file should still show its first part.
namespace qb {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// Counted in 16-bit words: the plain header takes 18 bytes.
constexpr uint16_t kHeaderWords = 9;
constexpr int kRecordHeaderSize = 6;

// In the functions with a fixed layout the high byte counts the parameter words: kLineTo, 0x0213,
// has two, y and x. playBitmap relies on this.
enum Function : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkColor = 0x0201,
    kSetBkMode = 0x0102,
    kSetPolyFillMode = 0x0106,
    kSetTextColor = 0x0209,
    kSetTextAlign = 0x012E,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kOffsetWindowOrg = 0x020F,
    kScaleWindowExt = 0x0410,
    kMoveTo = 0x0214,
    kLineTo = 0x0213,
    kRectangle = 0x041B,
    kEllipse = 0x0418,
    kRoundRect = 0x061C,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kPolyPolygon = 0x0538,
    kTextOut = 0x0521,
    kExtTextOut = 0x0A32,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kCreateFont = 0x02FB,
    kCreatePalette = 0x00F7,
    kCreatePatternBrush = 0x01F9,
    kCreateRegion = 0x06FF,
    kDibCreatePatternBrush = 0x0142,
    kDibBitBlt = 0x0940,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

constexpr int kTransparent = 1;
constexpr int kWinding = 2;
constexpr int kEtoOpaque = 0x0002;
constexpr int kEtoClipped = 0x0004;
constexpr int kTaUpdateCp = 0x0001;
constexpr int kDibPatternBrush = 5;

// Objects the player does not draw with (palettes, regions, old-style pattern brushes)
// still take a slot, so that later indexes keep their meaning.
struct OtherObject {};
using WmfObject = std::variant<OtherObject, WmfPen, WmfBrush, WmfFont>;

// A point that stands alone is stored y first: the bytes 05 00 0A 00 give x 10 and y 5.
WmfPoint readPoint(ByteReader& r) {
    int y = r.i16("a y coordinate");
    int x = r.i16("an x coordinate");
    return {x, y};
}

// Rectangles are stored bottom, right, top, left.
WmfRect readReversedRect(ByteReader& r) {
    WmfRect box;
    box.bottom = r.i16("a rectangle");
    box.right = r.i16("a rectangle");
    box.top = r.i16("a rectangle");
    box.left = r.i16("a rectangle");
    return box;
}

// A list stores x before y, the opposite of readPoint, so neither can stand in for the other. Each
// point takes 4 bytes.
std::vector<WmfPoint> readPoints(ByteReader& r, int count) {
    r.require(int64_t{count} * 4, "the points");
    std::vector<WmfPoint> points(count);
    for (auto& p : points) {
        p.x = r.i16("a point");
        p.y = r.i16("a point");
    }
    return points;
}

// The text fills whole words: a length of 5 takes 6 bytes, and the odd one must be skipped before
// a caller reads what follows. The padding may be missing when the text ends the record.
std::string readPaddedString(ByteReader& r, int length) {
    std::string text = r.string(length, "a text");
    if (length % 2 && r.remaining() > 0) r.skip(1, "a text's padding");
    return text;
}

class WmfPlayer {
public:
    // Each object needs a record of its own, so the file's size bounds the table too.
    WmfPlayer(const WmfHeader& header, size_t fileSize, WmfCanvas& canvas)
        : canvas_(canvas),
          objects_(std::min<size_t>(header.objectCount, fileSize / kRecordHeaderSize)) {}

    // Returns false at the end-of-file record.
    bool play(uint16_t function, ByteReader& r);

private:
    // True from this and the next two means that the function belongs to the group, not that the
    // record changed or drew something.
    bool playState(uint16_t function, ByteReader& r);
    bool playObject(uint16_t function, ByteReader& r);
    bool playDrawing(uint16_t function, ByteReader& r);
    void playBitmap(uint16_t function, ByteReader& r);
    void add(WmfObject object);
    void select(int index);
    void restore(int which);
    // A null `opaqueBox` means no box to fill. Otherwise it points to a local of the caller and is
    // good for this call only.
    void text(WmfPoint at, const std::string& bytes, const WmfRect* opaqueBox);

    // Borrowed: the canvas must outlive the player.
    WmfCanvas& canvas_;
    // The position is the index that select and delete records name; an empty optional is a free
    // slot. The size is fixed at construction.
    std::vector<std::optional<WmfObject>> objects_;
    WmfState state_;
    // Oldest first; restore cuts the stack back from its end.
    std::vector<WmfState> saved_;
};

// Tries the groups in turn until one knows the function. playBitmap comes last and passes over
// what it does not know, so an unknown record counts as played and the playback goes on.
bool WmfPlayer::play(uint16_t function, ByteReader& r) {
    if (function == kEof) return false;
    if (!playState(function, r) && !playObject(function, r) && !playDrawing(function, r))
        playBitmap(function, r);
    return true;
}

bool WmfPlayer::playState(uint16_t function, ByteReader& r) {
    switch (function) {
        case kSaveDc:
            // Other errors cost one record, but playWmf passes LimitExceeded on, so a file that
            // saves without end stops with an error instead of growing the stack.
            if (saved_.size() >= limits::kMaxMetafileSavedStates)
                throw Error(ErrorCode::LimitExceeded, r.position(), "too many saved states");
            saved_.push_back(state_);
            return true;
        case kRestoreDc:
            restore(r.i16("the state to restore"));
            return true;
        case kSetBkColor:
            state_.backgroundColor = r.u32("a colour");
            return true;
        case kSetBkMode:
            state_.opaqueBackground = r.u16("a background mode") != kTransparent;
            return true;
        case kSetPolyFillMode:
            state_.windingFill = r.u16("a fill mode") == kWinding;
            return true;
        case kSetTextColor:
            state_.textColor = r.u32("a colour");
            return true;
        case kSetTextAlign:
            state_.textAlign = r.u16("a text alignment");
            return true;
        case kSetWindowOrg:
            state_.windowOrigin = readPoint(r);
            state_.hasWindow = true;
            return true;
        case kSetWindowExt:
            state_.windowExtent = readPoint(r);
            state_.hasWindow = true;
            return true;
        case kOffsetWindowOrg: {
            WmfPoint d = readPoint(r);
            state_.windowOrigin.x += d.x;
            state_.windowOrigin.y += d.y;
            return true;
        }
        case kScaleWindowExt: {
            // Stored from the last parameter to the first: y before x, and each denominator before
            // its numerator.
            int yDenominator = r.i16("a scale"), yNumerator = r.i16("a scale");
            int xDenominator = r.i16("a scale"), xNumerator = r.i16("a scale");
            // Leaves both axes alone when either denominator is zero, so that the extent is not
            // scaled on one axis only.
            if (xDenominator == 0 || yDenominator == 0) return true;
            // Multiplies first to keep the fraction: 300 scaled by 3/2 gives 450, where dividing
            // first would give 300.
            state_.windowExtent.x = state_.windowExtent.x * xNumerator / xDenominator;
            state_.windowExtent.y = state_.windowExtent.y * yNumerator / yDenominator;
            return true;
        }
        case kMoveTo:
            state_.position = readPoint(r);
            return true;
        default:
            return false;
    }
}

void WmfPlayer::restore(int which) {
    // Negative: that many states back; positive: the numbered state, counting from 1.
    size_t depth = saved_.size();
    // With three states saved, -1 gives 1 and takes the newest, saved_[2]; 1 gives 3 and takes the
    // oldest, saved_[0]. 4 gives 0, and a larger number wraps round to a huge size_t; the next
    // line refuses both.
    size_t back = which < 0 ? static_cast<size_t>(-which) : depth + 1 - static_cast<size_t>(which);
    if (which == 0 || back == 0 || back > depth) return;
    state_ = saved_[depth - back];
    // The restored state leaves the stack together with those saved after it, so it cannot be
    // restored twice.
    saved_.resize(depth - back);
}

WmfPen readPen(ByteReader& r) {
    WmfPen pen;
    pen.style = r.u16("a pen style");
    pen.width = r.i16("a pen width");
    // Read only to reach the colour behind it.
    r.i16("a pen height");
    pen.color = r.u32("a pen colour");
    return pen;
}

WmfBrush readBrush(ByteReader& r) {
    WmfBrush brush;
    brush.style = r.u16("a brush style");
    brush.color = r.u32("a brush colour");
    brush.hatch = r.u16("a hatch style");
    return brush;
}

// The fixed part takes 18 bytes: five 16-bit numbers, four single bytes and four skipped ones.
// Width and orientation are read just to keep the reader in step, and the face name keeps its
// bytes undecoded.
WmfFont readFont(ByteReader& r) {
    WmfFont font;
    font.height = r.i16("a font height");
    r.i16("a font width");
    font.escapement = r.i16("a font escapement");
    r.i16("a font orientation");
    font.weight = r.i16("a font weight");
    font.italic = r.u8("a font flag") != 0;
    font.underline = r.u8("a font flag") != 0;
    font.strikeOut = r.u8("a font flag") != 0;
    font.charset = r.u8("a font character set");
    r.skip(4, "the font's precision and quality");
    // The face name ends at its first zero, or at the record's end when a writer cut it.
    while (r.remaining() > 0) {
        char c = static_cast<char>(r.u8("a font name"));
        if (c == 0) break;
        font.face.push_back(c);
    }
    return font;
}

bool WmfPlayer::playObject(uint16_t function, ByteReader& r) {
    switch (function) {
        case kCreatePen:
            add(readPen(r));
            return true;
        case kCreateBrush:
            add(readBrush(r));
            return true;
        case kCreateFont:
            add(readFont(r));
            return true;
        case kDibCreatePatternBrush: {
            WmfBrush brush;
            brush.style = kDibPatternBrush;
            r.skip(4, "the pattern's style and colour usage");
            // The record gives the bitmap no length of its own; whatever follows the first 4 bytes
            // belongs to it.
            brush.pattern = bmpFileOfDib(r.view(r.remaining(), "the pattern"));
            add(std::move(brush));
            return true;
        }
        case kCreatePalette:
        case kCreatePatternBrush:
        case kCreateRegion:
            add(OtherObject{});
            return true;
        case kSelectObject:
            select(r.u16("an object index"));
            return true;
        case kDeleteObject: {
            uint16_t index = r.u16("an object index");
            // Frees the slot only. The state holds a copy made by select, so a deleted pen that is
            // still selected goes on drawing.
            if (index < objects_.size()) objects_[index].reset();
            return true;
        }
        default:
            return false;
    }
}

// Create records carry no index, so this order decides which one later records must use: with
// slots 0, 1 and 2 taken and 1 deleted, the next object becomes 1, not 3.
void WmfPlayer::add(WmfObject object) {
    // A new object takes the lowest free slot; with none free, Windows fails the call.
    for (auto& slot : objects_) {
        if (!slot) {
            slot = std::move(object);
            return;
        }
    }
}

void WmfPlayer::select(int index) {
    // The index was read as an unsigned 16-bit value, so only the upper end needs a test.
    if (index >= static_cast<int>(objects_.size()) || !objects_[index]) return;
    const WmfObject& object = *objects_[index];
    // At most one of the three matches. An OtherObject matches none, and selecting it leaves the
    // state as it was.
    if (auto* pen = std::get_if<WmfPen>(&object)) state_.pen = *pen;
    if (auto* brush = std::get_if<WmfBrush>(&object)) state_.brush = *brush;
    if (auto* font = std::get_if<WmfFont>(&object)) state_.font = *font;
}

bool WmfPlayer::playDrawing(uint16_t function, ByteReader& r) {
    switch (function) {
        case kLineTo: {
            WmfPoint to = readPoint(r);
            canvas_.polyline(state_, {state_.position, to});
            // Moves only after the drawing, because the old position is where the line starts. Two
            // kLineTo records in a row thus draw two joined lines, as two separate calls.
            state_.position = to;
            return true;
        }
        case kRectangle:
            // A plain rectangle is a rounded one whose corners have size zero.
            canvas_.rectangle(state_, readReversedRect(r), {0, 0});
            return true;
        case kRoundRect: {
            // The corner size is stored height first, which is why readPoint fits. It needs a
            // statement of its own before the box, as C++ does not fix the order in which
            // arguments are evaluated.
            WmfPoint corner = readPoint(r);
            canvas_.rectangle(state_, readReversedRect(r), {corner.x, corner.y});
            return true;
        }
        case kEllipse:
            canvas_.ellipse(state_, readReversedRect(r));
            return true;
        case kPolygon:
            canvas_.polygons(state_, {readPoints(r, r.i16("a point count"))});
            return true;
        case kPolyline:
            canvas_.polyline(state_, readPoints(r, r.i16("a point count")));
            return true;
        case kPolyPolygon: {
            int count = r.u16("a polygon count");
            // Comes before the vector is made, so that a count the record cannot hold allocates
            // nothing.
            r.require(int64_t{count} * 2, "the polygon sizes");
            std::vector<int> sizes(count);
            for (int& size : sizes) size = r.u16("a polygon size");
            std::vector<std::vector<WmfPoint>> rings;
            // The sizes of all rings stand before the first point: rings of 4 and 3 points take 2
            // + 4 + 28 = 34 bytes. The rings go to the canvas in one call, because the fill mode
            // decides how overlapping ones combine.
            for (int size : sizes) rings.push_back(readPoints(r, size));
            canvas_.polygons(state_, rings);
            return true;
        }
        case kTextOut: {
            int length = r.i16("a text length");
            // The point is stored behind the text, so the text and its padding must be read first.
            std::string bytes = readPaddedString(r, length);
            text(readPoint(r), bytes, nullptr);
            return true;
        }
        case kExtTextOut: {
            WmfPoint at = readPoint(r);
            int length = r.i16("a text length");
            int options = r.u16("the text options");
            std::optional<WmfRect> box;
            // The box is in the record only with one of these options; without this test its 8
            // bytes would be taken for text, or text for a box. Its order is left, top, right,
            // bottom, unlike readReversedRect.
            if (options & (kEtoOpaque | kEtoClipped)) {
                box.emplace();
                box->left = r.i16("a text box");
                box->top = r.i16("a text box");
                box->right = r.i16("a text box");
                box->bottom = r.i16("a text box");
            }
            // Nothing is read after this text, so its padding needs no skip.
            std::string bytes = r.string(length, "a text");
            text(at, bytes, box && (options & kEtoOpaque) ? &*box : nullptr);
            return true;
        }
        default:
            return false;
    }
}

void WmfPlayer::text(WmfPoint at, const std::string& bytes, const WmfRect* opaqueBox) {
    // With this flag the text starts where the last kMoveTo or kLineTo ended, and the record's own
    // point is ignored.
    if (state_.textAlign & kTaUpdateCp) at = state_.position;
    // The bytes are decoded by the character set of the font selected now, so a font record has to
    // take effect before the text that uses it.
    canvas_.text(state_, at, decodeCodePage(bytes, codePageOfCharset(state_.font.charset)),
                 opaqueBox);
}

// A size stored height first, then the corner it starts at, y before x.
WmfRect readSizedBox(ByteReader& r) {
    // Turns size and corner into edges: height 20 and width 30 at (5, 6) give left 5, top 6, right
    // 35, bottom 26. A negative size is kept and puts right before left or bottom above top.
    int height = r.i16("a height"), width = r.i16("a width");
    WmfPoint at = readPoint(r);
    return {at.x, at.y, at.x + width, at.y + height};
}

// For the test on a missing bitmap, kDibBitBlt (0x0940) gives 9 words, so exactly 18 bytes of
// parameters mean none; for kDibStretchBlt it is 22 bytes.
void WmfPlayer::playBitmap(uint16_t function, ByteReader& r) {
    if (function != kDibBitBlt && function != kDibStretchBlt && function != kStretchDib) return;
    // The blits without a bitmap (parameters of the function's high byte in words) fill
    // with the brush; pictures use them rarely and they are skipped.
    if (function != kStretchDib && r.size() == (function >> 8) * 2) return;
    // kStretchDib has one more word before its boxes.
    r.skip(function == kStretchDib ? 6 : 4, "the raster operation");
    WmfRect source, target;
    if (function == kDibBitBlt) {
        // This record holds a single size, so the source borrows the target's, which must be read
        // first: from (10, 20) with a target of 100 by 50 the source becomes 10, 20, 110, 70.
        WmfPoint from = readPoint(r);
        target = readSizedBox(r);
        source = {from.x, from.y, from.x + target.right - target.left,
                  from.y + target.bottom - target.top};
    } else {
        source = readSizedBox(r);
        target = readSizedBox(r);
    }
    canvas_.bitmap(state_, target, source, bmpFileOfDib(r.view(r.remaining(), "the bitmap")));
}

}  // namespace

// Tests the length before each read, so a short input gives false and not an Error. The placeable
// key alone is enough here; the header behind it is left to readWmfHeader.
bool looksLikeWmf(std::span<const uint8_t> data) {
    if (data.size() < 4) return false;
    ByteReader r(data);
    uint32_t first = r.u32("the placeable key");
    if (first == kPlaceableKey) return true;
    if (data.size() < 6) return false;
    // The four bytes read as a key are the first two words of a plain header: 01 00 09 00 reads as
    // 0x00090001, type 1 and 9 header words.
    uint16_t type = first & 0xFFFF, headerWords = first >> 16;
    uint16_t version = r.u16("the version");
    return (type == 1 || type == 2) && headerWords == kHeaderWords &&
           (version == 0x0100 || version == 0x0300);
}

WmfHeader readWmfHeader(std::span<const uint8_t> data) {
    ByteReader r(data);
    WmfHeader header;
    if (r.remaining() >= 4 && r.u32("the placeable key") == kPlaceableKey) {
        header.placeable = true;
        r.skip(2, "the placeable header");
        header.frame.left = r.i16("the frame");
        header.frame.top = r.i16("the frame");
        header.frame.right = r.i16("the frame");
        header.frame.bottom = r.i16("the frame");
        header.unitsPerInch = r.u16("the units per inch");
        r.skip(6, "the placeable header");
        // The 14 is the field's offset: 4 bytes of key, 2 skipped and 8 of frame.
        if (header.unitsPerInch == 0)
            throw Error(ErrorCode::Inconsistent, 14, "the metafile gives no units per inch");
    } else {
        // The key test may have read 4 bytes that belong to the plain header.
        r.seek(0, "the metafile header");
    }
    // 0 for a plain file, 22 behind a placeable header, so the error names the place of the header
    // that failed.
    int64_t start = r.position();
    uint16_t type = r.u16("the metafile type");
    uint16_t headerWords = r.u16("the metafile header size");
    uint16_t version = r.u16("the metafile version");
    if ((type != 1 && type != 2) || headerWords != kHeaderWords ||
        (version != 0x0100 && version != 0x0300))
        throw Error(ErrorCode::NotAPicture, start, "not a Windows metafile");
    r.skip(4, "the metafile size");
    header.objectCount = r.u16("the object count");
    r.skip(6, "the metafile header");
    // 18, or 40 with the placeable header.
    header.recordsStart = r.position();
    return header;
}

void playWmf(std::span<const uint8_t> data, WmfCanvas& canvas) {
    WmfHeader header = readWmfHeader(data);
    WmfPlayer player(header, data.size(), canvas);
    ByteReader r(data);
    r.seek(header.recordsStart, "the records");
    // A file without an end-of-file record ends here quietly once too few bytes are left for a
    // record header.
    while (r.remaining() >= kRecordHeaderSize) {
        int64_t start = r.position();
        uint32_t words = r.u32("a record size");
        uint16_t function = r.u16("a record function");
        // The size counts its own 3 header words, so a smaller one would make the parameter length
        // negative. Doubling in 64 bits matters: 0x80000000 words would wrap to 0 in 32.
        if (words < 3 || int64_t{words} * 2 > r.size() - start) return;
        // A kLineTo record has 5 words: 10 bytes less the header's 6 leave 4. With a reader of its
        // own, a record that fails halfway or has bytes left over does not shift the start of the
        // next.
        ByteReader parameters(r.view(int64_t{words} * 2 - kRecordHeaderSize, "a record"));
        try {
            if (!player.play(function, parameters)) return;
        } catch (const Error& e) {
            if (e.code() == ErrorCode::LimitExceeded) throw;
        }
    }
}

}  // namespace qb
