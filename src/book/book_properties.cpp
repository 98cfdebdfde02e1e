#include "book/book_properties.h"

#include "book/book_format.h"
#include "book/book_texts.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace qb {

namespace {

template <size_t N>
void readInts(ByteReader& in, std::array<int32_t, N>& values, const char* what) {
    for (auto& v : values) v = in.i32(what);
}

template <size_t N>
void writeInts(ByteWriter& out, const std::array<int32_t, N>& values) {
    for (auto v : values) out.i32(v);
}

}  // namespace

TBookProperties TBookProperties::read(ByteReader& in) {
    const char* what = "the book properties record";
    int64_t start = in.position();
    in.require(format::kBookPropertiesSize, what);
    TBookProperties p;
    readInts(in, p.Unused0, what);
    p.Title = readShortString(in, 80, what);
    p.Author = readShortString(in, 80, what);
    p.Copyright = readShortString(in, 255, what);
    in.skip(2, what);
    readInts(in, p.Unused432, what);
    p.LogoLink = in.i32(what);
    p.WebAddress = readShortString(in, 255, what);
    p.EMailAddress = readShortString(in, 255, what);
    for (int32_t* s : {&p.ShowMainToolbar, &p.ShowNavigator, &p.AllowCopy, &p.AllowPrinting,
                       &p.AllowNavigatorToggle, &p.AllowSearch, &p.AllowBookmarks, &p.AllowZoom})
        *s = in.i32(what);
    readInts(in, p.Unused988, what);
    p.SplashFadeIn = in.i32(what);
    readInts(in, p.Unused1028, what);
    static_assert(format::kBookPropertiesSize == 1056);
    in.seek(start + format::kBookPropertiesSize, what);
    return p;
}

void TBookProperties::write(ByteWriter& out) const {
    size_t start = out.size();
    writeInts(out, Unused0);
    writeShortString(out, Title, 80);
    writeShortString(out, Author, 80);
    writeShortString(out, Copyright, 255);
    out.zeros(2);
    writeInts(out, Unused432);
    out.i32(LogoLink);
    writeShortString(out, WebAddress, 255);
    writeShortString(out, EMailAddress, 255);
    for (int32_t s : {ShowMainToolbar, ShowNavigator, AllowCopy, AllowPrinting,
                      AllowNavigatorToggle, AllowSearch, AllowBookmarks, AllowZoom})
        out.i32(s);
    writeInts(out, Unused988);
    out.i32(SplashFadeIn);
    writeInts(out, Unused1028);
    out.zeros(format::kBookPropertiesSize - (out.size() - start));
}

NavigatorFont::NavigatorFont() : Color(format::kClWindowText), BackColor(format::kClWindow) {}

NavigatorFont NavigatorFont::read(ByteReader& in) {
    const char* what = "the navigator font record";
    in.require(format::kNavigatorFontSize, what);
    NavigatorFont f;
    f.Name = readShortString(in, 131, what);
    f.Size = in.i32(what);
    f.Color = in.i32(what);
    f.BackColor = in.i32(what);
    f.Bold = in.boolean(what);
    f.Italic = in.boolean(what);
    f.Underline = in.boolean(what);
    f.StrikeOut = in.boolean(what);
    return f;
}

void NavigatorFont::write(ByteWriter& out) const {
    writeShortString(out, Name, 131);
    out.i32(Size);
    out.i32(Color);
    out.i32(BackColor);
    out.boolean(Bold);
    out.boolean(Italic);
    out.boolean(Underline);
    out.boolean(StrikeOut);
}

TBookmarkRecord TBookmarkRecord::read(ByteReader& in) {
    const char* what = "a bookmark record";
    in.require(format::kBookmarkRecordSize, what);
    TBookmarkRecord b;
    b.Used = in.u8(what);
    in.skip(3, what);
    b.Origin = in.i32(what);
    b.NoteId = in.i32(what);
    b.Name = readShortString(in, 80, what);
    in.skip(3, what);
    b.Unused96 = in.i32(what);
    b.Unused100 = in.i32(what);
    b.Mark = in.i32(what);
    b.Unused108 = in.i32(what);
    b.Unused112 = in.i32(what);
    b.LastTopRow = in.i32(what);
    readInts(in, b.Unused120, what);
    return b;
}

void TBookmarkRecord::write(ByteWriter& out) const {
    out.u8(Used);
    out.zeros(3);
    out.i32(Origin);
    out.i32(NoteId);
    writeShortString(out, Name, 80);
    out.zeros(3);
    for (int32_t v : {Unused96, Unused100, Mark, Unused108, Unused112, LastTopRow}) out.i32(v);
    writeInts(out, Unused120);
}

}  // namespace qb
