#include "book/book_writer.h"

#include <algorithm>

#include "book/book_format.h"
#include "book/book_texts.h"
#include "core/code_page.h"
#include "core/error.h"

namespace qb {

namespace {

// The part the 320- and 124-byte records share, up to the note kind.
void writeOldRecordStart(ByteWriter& out, const TNoteRecord& n, int32_t level) {
    out.boolean(n.Expanded);
    out.zeros(3);
    out.i32(n.NoteId);
    writeShortString(out, encodeAnsi(n.Name), 83);
    out.i32(level);
    out.zeros(8);
}

void writeFlagBytes(ByteWriter& out, bool a, bool b, bool c, bool d) {
    for (bool flag : {a, b, c, d}) out.boolean(flag);
}

}  // namespace

BookWriter::BookWriter(const Book& book) : version_(book.version) {
    auto magic = std::find_if(format::kVersionMagics.begin(), format::kVersionMagics.end(),
                              [&](const auto& m) { return m.version == book.version; });
    if (magic == format::kVersionMagics.end())
        throw Error(ErrorCode::Unsupported, -1, "no such book version");
    out_.string(magic->magic);
    if (version_ >= 25) writeShortString(out_, book.storedPassword, format::kPasswordAreaSize - 1);
    out_.i32(book.initialNoteId);
    if (version_ < 30) return;
    out_.i32(book.hasProperties ? format::kBookPropertiesSize : 0);
    if (book.hasProperties) {
        book.properties.write(out_);
        writeBlob(out_, book.splashPicture);
        writeBlob(out_, book.logoPicture);
    }
    book.navigatorFont.write(out_);
    writeBlob(out_, book.navigatorBackground);
    out_.i32(static_cast<int32_t>(book.bookmarks.size()));
    for (const auto& bookmark : book.bookmarks) bookmark.write(out_);
    out_.i32(static_cast<int32_t>(book.flags.size()));
    for (const auto& flag : book.flags) {
        out_.i32(flag.FlagKey);
        out_.i32(flag.FlagIndex);
        writeWideText(out_, flag.FlagName);
    }
}

void BookWriter::addNote(const TNoteRecord& note, int32_t level) {
    if (version_ >= 40)
        addNote40(note, level);
    else if (version_ >= 21)
        addNote320(note, level);
    else
        addNote124(note, level);
}

void BookWriter::addTree(const NoteTree& tree) {
    tree.forEach([&](const NoteNode& node) { addNote(node.record, node.depth()); });
}

void BookWriter::addNote40(const TNoteRecord& n, int32_t level) {
    const size_t start = out_.size();
    out_.i32(level);
    out_.boolean(n.Expanded);
    for (int32_t v : {n.NoteId, n.SpareValue1, n.Kind, n.ImageIndex, n.NoteFlag}) out_.i32(v);
    for (int32_t v : n.SpareValues2) out_.i32(v);
    for (int32_t v : {n.OverviewColor, n.OverviewAutoArrange, n.CellWidth, n.CellHeight})
        out_.i32(v);
    for (uint32_t v : {n.CellHeaderColor, n.CellBodyColor, n.CellBorderColor}) out_.u32(v);
    out_.i32(n.CellBorderWidth);
    out_.boolean(n.CellShowBorder);
    out_.boolean(n.CellShowShadow);
    out_.u32(n.CellShadowColor);
    for (int32_t v : {n.CellShadowOffsetX, n.CellShadowOffsetY, n.CellShadowBlur,
                      n.CellShadowOpacity, n.NavigatorBackColor, n.AltFontColor, n.AltFontSize})
        out_.i32(v);
    writeFlagBytes(out_, n.AltFontBold, n.AltFontItalic, n.AltFontUnderline, n.AltFontStrikeOut);
    for (int32_t v :
         {n.SpareValue3, n.SpareValue4, n.SpareValue5, n.OverviewPictureMode, n.CellLeft, n.CellTop,
          n.PageNumber, n.SpareValue6, n.SpareValue7, n.CaptionFontColor, n.CaptionFontSize})
        out_.i32(v);
    writeFlagBytes(out_, n.CaptionBold, n.CaptionItalic, n.CaptionUnderline, n.CaptionStrikeOut);
    for (double v : {n.Created, n.SpareDate, n.LastViewed}) out_.f64(v);
    out_.i32(n.ContentFormat);
    out_.i32(n.ImageFormat);
    if (out_.size() - start != format::kNoteRecord40FixedSize)
        throw Error(ErrorCode::Inconsistent, -1, "note record layout is off");
    for (const auto* text : {&n.AltFontName, &n.CaptionFontName, &n.Password})
        writeLongText(out_, *text);
    for (const auto* text : {&n.Name, &n.ExtraText1, &n.ExtraText2, &n.Description})
        writeWideText(out_, *text);
    for (const auto* blob : {&n.IconStream, &n.ThumbnailStream, &n.ContentStream})
        writeBlob(out_, *blob);
}

void BookWriter::addNote320(const TNoteRecord& n, int32_t level) {
    const size_t start = out_.size();
    writeOldRecordStart(out_, n, level);
    for (int32_t v : {n.Kind, n.ImageIndex, n.SpareValue3, n.SpareValue5, n.OverviewPictureMode})
        out_.i32(v);
    out_.zeros(16);
    writeShortString(out_, n.CaptionFontName, 67);
    out_.i32(n.CaptionFontColor);
    out_.i32(n.CaptionFontSize);
    out_.boolean(n.CaptionBold);
    out_.boolean(n.CaptionItalic);
    out_.boolean(n.CaptionUnderline);
    writeShortString(out_, n.Password, 68);
    for (double v : {n.Created, n.SpareDate, n.LastViewed}) out_.f64(v);
    out_.i32(n.ContentFormat);
    out_.boolean(n.CaptionStrikeOut);
    out_.zeros(3);
    if (out_.size() - start != format::kNoteRecord320Size)
        throw Error(ErrorCode::Inconsistent, -1, "note record layout is off");
    writeBlob(out_, n.ContentStream);
}

void BookWriter::addNote124(const TNoteRecord& n, int32_t level) {
    const size_t start = out_.size();
    writeOldRecordStart(out_, n, level);
    out_.i32(n.Kind);
    out_.i32(n.ImageIndex);
    out_.zeros(12);
    if (out_.size() - start != format::kNoteRecord124Size)
        throw Error(ErrorCode::Inconsistent, -1, "note record layout is off");
    writeBlob(out_, n.ContentStream);
}

std::vector<uint8_t> BookWriter::bookFile() {
    out_.zeros(format::kTrailerSize);
    return out_.take();
}

std::vector<uint8_t> writeBookFile(const Book& book) {
    BookWriter writer(book);
    writer.addTree(book.notes);
    return writer.bookFile();
}

std::vector<uint8_t> appendBookToExecutable(std::span<const uint8_t> executable,
                                            std::span<const uint8_t> bookStream) {
    ByteWriter out;
    out.bytes(executable);
    out.bytes(bookStream);
    out.i32(static_cast<int32_t>(executable.size()));
    out.i32(format::kTrailerTag);
    return out.take();
}

}  // namespace qb
