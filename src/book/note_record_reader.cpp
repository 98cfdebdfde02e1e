#include "book/note_record_reader.h"

#include <algorithm>

#include "book/book_format.h"
#include "book/book_texts.h"
#include "core/byte_reader.h"
#include "core/code_page.h"
#include "core/error.h"

namespace qb {

namespace {

std::string keepShort(std::string text) {
    if (text.size() > kNoteShortTextLimit) text.resize(kNoteShortTextLimit);
    return text;
}

void readFlagBytes(ByteReader& in, bool& a, bool& b, bool& c, bool& d) {
    for (bool* flag : {&a, &b, &c, &d}) *flag = in.u8OrZero() != 0;
}

// A stored text or blob with a byte count of 0 leaves the field as it was.
void assignIfPresent(std::string& field, std::string value) {
    if (!value.empty()) field = keepShort(std::move(value));
}

void assignIfPresent(std::u16string& field, std::u16string value) {
    if (!value.empty()) field = std::move(value);
}

void readCheckedBlob(ByteReader& in, std::vector<uint8_t>& field, const char* what) {
    int32_t count = in.i32OrZero();
    if (count > 0) field = in.bytes(count, what);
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

NoteReadOutcome readNoteRecord40(ByteReader& in, int64_t endOfNotes, TNoteRecord& note) {
    NoteReadOutcome outcome;
    outcome.level = in.i32OrZero();
    note.Expanded = in.u8OrZero() != 0;
    note.NoteId = in.i32OrZero();
    note.SpareValue1 = in.i32OrZero();
    note.Kind = in.i32OrZero();
    note.ImageIndex = in.i32OrZero();
    note.NoteFlag = in.i32OrZero();
    for (auto& v : note.SpareValues2) v = in.i32OrZero();
    note.OverviewColor = in.i32OrZero();
    note.OverviewAutoArrange = in.i32OrZero();
    note.CellWidth = in.i32OrZero();
    note.CellHeight = in.i32OrZero();
    note.CellHeaderColor = static_cast<uint32_t>(in.i32OrZero());
    note.CellBodyColor = static_cast<uint32_t>(in.i32OrZero());
    note.CellBorderColor = static_cast<uint32_t>(in.i32OrZero());
    note.CellBorderWidth = in.i32OrZero();
    note.CellShowBorder = in.u8OrZero() != 0;
    note.CellShowShadow = in.u8OrZero() != 0;
    note.CellShadowColor = static_cast<uint32_t>(in.i32OrZero());
    note.CellShadowOffsetX = in.i32OrZero();
    note.CellShadowOffsetY = in.i32OrZero();
    note.CellShadowBlur = in.i32OrZero();
    note.CellShadowOpacity = in.i32OrZero();
    note.NavigatorBackColor = in.i32OrZero();
    note.AltFontColor = in.i32OrZero();
    note.AltFontSize = in.i32OrZero();
    readFlagBytes(in, note.AltFontBold, note.AltFontItalic, note.AltFontUnderline,
                  note.AltFontStrikeOut);
    note.SpareValue3 = in.i32OrZero();
    note.SpareValue4 = in.i32OrZero();
    note.SpareValue5 = in.i32OrZero();
    note.OverviewPictureMode = in.i32OrZero();
    note.CellLeft = in.i32OrZero();
    note.CellTop = in.i32OrZero();
    in.i32OrZero();  // a stored page number; the loader computes its own
    note.SpareValue6 = in.i32OrZero();
    note.SpareValue7 = in.i32OrZero();
    note.CaptionFontColor = in.i32OrZero();
    note.CaptionFontSize = in.i32OrZero();
    readFlagBytes(in, note.CaptionBold, note.CaptionItalic, note.CaptionUnderline,
                  note.CaptionStrikeOut);
    note.Created = in.f64OrZero();
    note.SpareDate = in.f64OrZero();
    note.LastViewed = in.f64OrZero();
    note.ContentFormat = in.i32OrZero();
    note.ImageFormat = in.i32OrZero();

    assignIfPresent(note.AltFontName, readLongTextUnchecked(in));
    assignIfPresent(note.CaptionFontName, readLongTextUnchecked(in));
    assignIfPresent(note.Password, readLongTextUnchecked(in));
    assignIfPresent(note.Name, readWideTextUnchecked(in));
    assignIfPresent(note.ExtraText1, readWideTextUnchecked(in));
    assignIfPresent(note.ExtraText2, readWideTextUnchecked(in));
    assignIfPresent(note.Description, readWideTextUnchecked(in));
    readCheckedBlob(in, note.IconStream, "a note's icon");
    readCheckedBlob(in, note.ThumbnailStream, "a note's thumbnail");

    int32_t contentSize = in.i32OrZero();
    if (contentSize > 0) {
        if (in.position() + contentSize > endOfNotes) {
            outcome.contentFits = false;
            return outcome;
        }
        note.ContentStream = in.bytes(contentSize, "a note's content");
    }
    return outcome;
}

NoteReadOutcome readNoteRecord320(ByteReader& in, int version, TNoteRecord& note) {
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
    return {note.Level, true};
}

NoteReadOutcome readNoteRecord124(ByteReader& in, int version, TNoteRecord& note) {
    std::string record = in.string(format::kNoteRecord124Size, "a note record");
    readCommonOldFields(record, version, note);
    int32_t dropped = in.i32("a note's content");
    if (dropped > 0) in.skip(dropped, "a note's content");
    return {note.Level, true};
}

}  // namespace qb
