#include "book/note_record_reader.h"

#include <algorithm>

#include "book/book_format.h"
#include "book/book_texts.h"
#include "core/byte_reader.h"
#include "core/code_page.h"
#include "core/error.h"

namespace qb {

namespace {

constexpr const char* kWhat = "a note record";

std::string keepShort(std::string text) {
    if (text.size() > kNoteShortTextLimit) text.resize(kNoteShortTextLimit);
    return text;
}

void readFlagBytes(ByteReader& in, bool& a, bool& b, bool& c, bool& d) {
    for (bool* flag : {&a, &b, &c, &d}) *flag = in.boolean(kWhat);
}

// A stored text or blob with a byte count of 0 leaves the field as it was.
void assignIfPresent(std::string& field, std::string value) {
    if (!value.empty()) field = keepShort(std::move(value));
}

void assignIfPresent(std::u16string& field, std::u16string value) {
    if (!value.empty()) field = std::move(value);
}

void assignIfPresent(std::vector<uint8_t>& field, std::vector<uint8_t> value) {
    if (!value.empty()) field = std::move(value);
}

// An 8-bit name in a fixed area: length byte then characters, within `areaSize` bytes.
std::string shortStringInArea(const std::string& record, size_t at, size_t areaSize) {
    size_t length = std::min<size_t>(static_cast<uint8_t>(record[at]), areaSize - 1);
    return record.substr(at + 1, length);
}

int32_t intAt(const std::string& record, size_t at) {
    int32_t v;
    std::copy_n(record.data() + at, sizeof v, reinterpret_cast<char*>(&v));
    return v;
}

double doubleAt(const std::string& record, size_t at) {
    double v;
    std::copy_n(record.data() + at, sizeof v, reinterpret_cast<char*>(&v));
    return v;
}

// The part the 124- and 320-byte records share.
void readCommonOldFields(const std::string& record, int version, TNoteRecord& note) {
    note.Expanded = record[0] != 0;
    if (version != 10) note.NoteId = intAt(record, 4);
    note.Name = decodeAnsi(shortStringInArea(record, 8, 84));
    note.Level = intAt(record, 92);
    note.Kind = intAt(record, 104);
    note.ImageIndex = intAt(record, 108);
}

}  // namespace

int32_t readNoteRecord40(ByteReader& in, TNoteRecord& note) {
    const int32_t level = in.i32(kWhat);
    note.Expanded = in.boolean(kWhat);
    note.NoteId = in.i32(kWhat);
    note.SpareValue1 = in.i32(kWhat);
    note.Kind = in.i32(kWhat);
    note.ImageIndex = in.i32(kWhat);
    note.NoteFlag = in.i32(kWhat);
    for (auto& v : note.SpareValues2) v = in.i32(kWhat);
    note.OverviewColor = in.i32(kWhat);
    note.OverviewAutoArrange = in.i32(kWhat);
    note.CellWidth = in.i32(kWhat);
    note.CellHeight = in.i32(kWhat);
    note.CellHeaderColor = static_cast<uint32_t>(in.i32(kWhat));
    note.CellBodyColor = static_cast<uint32_t>(in.i32(kWhat));
    note.CellBorderColor = static_cast<uint32_t>(in.i32(kWhat));
    note.CellBorderWidth = in.i32(kWhat);
    note.CellShowBorder = in.boolean(kWhat);
    note.CellShowShadow = in.boolean(kWhat);
    note.CellShadowColor = static_cast<uint32_t>(in.i32(kWhat));
    note.CellShadowOffsetX = in.i32(kWhat);
    note.CellShadowOffsetY = in.i32(kWhat);
    note.CellShadowBlur = in.i32(kWhat);
    note.CellShadowOpacity = in.i32(kWhat);
    note.NavigatorBackColor = in.i32(kWhat);
    note.AltFontColor = in.i32(kWhat);
    note.AltFontSize = in.i32(kWhat);
    readFlagBytes(in, note.AltFontBold, note.AltFontItalic, note.AltFontUnderline,
                  note.AltFontStrikeOut);
    note.SpareValue3 = in.i32(kWhat);
    note.SpareValue4 = in.i32(kWhat);
    note.SpareValue5 = in.i32(kWhat);
    note.OverviewPictureMode = in.i32(kWhat);
    note.CellLeft = in.i32(kWhat);
    note.CellTop = in.i32(kWhat);
    in.i32(kWhat);  // a stored page number; the loader computes its own
    note.SpareValue6 = in.i32(kWhat);
    note.SpareValue7 = in.i32(kWhat);
    note.CaptionFontColor = in.i32(kWhat);
    note.CaptionFontSize = in.i32(kWhat);
    readFlagBytes(in, note.CaptionBold, note.CaptionItalic, note.CaptionUnderline,
                  note.CaptionStrikeOut);
    note.Created = in.f64(kWhat);
    note.SpareDate = in.f64(kWhat);
    note.LastViewed = in.f64(kWhat);
    note.ContentFormat = in.i32(kWhat);
    note.ImageFormat = in.i32(kWhat);

    assignIfPresent(note.AltFontName, readLongText(in, kWhat));
    assignIfPresent(note.CaptionFontName, readLongText(in, kWhat));
    assignIfPresent(note.Password, readLongText(in, kWhat));
    assignIfPresent(note.Name, readWideText(in, kWhat));
    assignIfPresent(note.ExtraText1, readWideText(in, kWhat));
    assignIfPresent(note.ExtraText2, readWideText(in, kWhat));
    assignIfPresent(note.Description, readWideText(in, kWhat));
    assignIfPresent(note.IconStream, readBlob(in, "a note's icon"));
    assignIfPresent(note.ThumbnailStream, readBlob(in, "a note's thumbnail"));
    assignIfPresent(note.ContentStream, readBlob(in, "a note's content"));
    return level;
}

int32_t readNoteRecord320(ByteReader& in, int version, TNoteRecord& note) {
    std::string record = in.string(format::kNoteRecord320Size, "a note record");
    readCommonOldFields(record, version, note);
    note.SpareValue3 = intAt(record, 112);
    note.SpareValue5 = intAt(record, 116);
    note.OverviewPictureMode = intAt(record, 120);
    note.CaptionFontName = keepShort(shortStringInArea(record, 140, 68));
    note.CaptionFontColor = intAt(record, 208);
    note.CaptionFontSize = intAt(record, 212);
    note.CaptionBold = record[216] != 0;
    note.CaptionItalic = record[217] != 0;
    note.CaptionUnderline = record[218] != 0;
    note.Password = keepShort(shortStringInArea(record, 219, 69));
    note.Created = doubleAt(record, 288);
    note.SpareDate = doubleAt(record, 296);
    note.LastViewed = doubleAt(record, 304);
    note.ContentFormat = intAt(record, 312);
    note.CaptionStrikeOut = record[316] != 0;
    note.ContentStream = readBlob(in, "a note's content");
    return note.Level;
}

int32_t readNoteRecord124(ByteReader& in, int version, TNoteRecord& note) {
    std::string record = in.string(format::kNoteRecord124Size, "a note record");
    readCommonOldFields(record, version, note);
    int32_t dropped = in.i32("a note's content");
    if (dropped > 0) in.skip(dropped, "a note's content");
    return note.Level;
}

}  // namespace qb
