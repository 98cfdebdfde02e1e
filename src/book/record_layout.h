#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "book/book_texts.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/code_page.h"
#include "core/error.h"

// Fixed records described once, as data: each field's offset in the record, how it is
// stored and the member it fills. The same description reads and writes a record, and
// recordTiles() proves at compile time that the fields cover the record without gap or
// overlap (SumatraPDF's struct descriptions).
namespace qb::layout {

// A little-endian number, or a boolean byte: int32_t, uint32_t, uint8_t, bool, double.
template <typename R, typename T>
struct Number {
    int32_t offset;
    T R::*member;
    constexpr int32_t bytes() const { return static_cast<int32_t>(sizeof(T)); }
};

// A run of int32 values the reader carries without interpreting them.
template <typename R, size_t N>
struct Numbers {
    int32_t offset;
    std::array<int32_t, N> R::*member;
    constexpr int32_t bytes() const { return static_cast<int32_t>(4 * N); }
};

// A short string of `capacity` characters; only the first `keep` are kept.
template <typename R>
struct ShortText {
    int32_t offset;
    std::string R::*member;
    int32_t capacity;
    size_t keep = std::string::npos;
    constexpr int32_t bytes() const { return capacity + 1; }
};

// A short string of 8-bit ANSI text that the record holds as a wide string.
template <typename R>
struct AnsiShortText {
    int32_t offset;
    std::u16string R::*member;
    int32_t capacity;
    constexpr int32_t bytes() const { return capacity + 1; }
};

// Padding and values nobody keeps: skipped when read, zeros when written.
struct Gap {
    int32_t offset;
    int32_t length;
    constexpr int32_t bytes() const { return length; }
};

// Deduction guides: clang before 17 does not deduce aggregates' template arguments, and
// the fuzz targets build with clang.
template <typename R, typename T>
Number(int32_t, T R::*) -> Number<R, T>;
template <typename R, size_t N>
Numbers(int32_t, std::array<int32_t, N> R::*) -> Numbers<R, N>;
template <typename R>
ShortText(int32_t, std::string R::*, int32_t) -> ShortText<R>;
template <typename R>
ShortText(int32_t, std::string R::*, int32_t, size_t) -> ShortText<R>;
template <typename R>
AnsiShortText(int32_t, std::u16string R::*, int32_t) -> AnsiShortText<R>;

template <typename R, typename... Fields>
struct Layout {
    const char* what;  // names the record in errors
    int32_t size;
    std::tuple<Fields...> fields;
};

template <typename R, typename... Fields>
constexpr Layout<R, Fields...> describeRecord(const char* what, int32_t size, Fields... fields) {
    return {what, size, {fields...}};
}

// True when every field starts where the one before it ends and the last ends at the
// record's size.
template <typename R, typename... Fields>
constexpr bool recordTiles(const Layout<R, Fields...>& layout) {
    int32_t at = 0;
    bool tiles = true;
    std::apply([&](const auto&... f) { ((tiles = tiles && f.offset == at, at += f.bytes()), ...); },
               layout.fields);
    return tiles && at == layout.size;
}

// A field may be a member of a base of the record: `Rec` is the record, `R` the
// struct that declares the member.
template <typename Rec, typename R, typename T>
void readField(ByteReader& in, Rec& r, const Number<R, T>& f, const char* what) {
    if constexpr (std::is_same_v<T, bool>)
        r.*f.member = in.boolean(what);
    else if constexpr (std::is_same_v<T, uint8_t>)
        r.*f.member = in.u8(what);
    else if constexpr (std::is_same_v<T, int32_t>)
        r.*f.member = in.i32(what);
    else if constexpr (std::is_same_v<T, uint32_t>)
        r.*f.member = in.u32(what);
    else
        r.*f.member = in.f64(what);
}

template <typename Rec, typename R, size_t N>
void readField(ByteReader& in, Rec& r, const Numbers<R, N>& f, const char* what) {
    for (int32_t& v : r.*f.member) v = in.i32(what);
}

template <typename Rec, typename R>
void readField(ByteReader& in, Rec& r, const ShortText<R>& f, const char* what) {
    std::string text = readShortString(in, f.capacity, what);
    if (text.size() > f.keep) text.resize(f.keep);
    r.*f.member = std::move(text);
}

template <typename Rec, typename R>
void readField(ByteReader& in, Rec& r, const AnsiShortText<R>& f, const char* what) {
    r.*f.member = decodeAnsi(readShortString(in, f.capacity, what));
}

template <typename R>
void readField(ByteReader& in, R&, const Gap& f, const char* what) {
    in.skip(f.length, what);
}

template <typename Rec, typename R, typename T>
void writeField(ByteWriter& out, const Rec& r, const Number<R, T>& f) {
    if constexpr (std::is_same_v<T, bool>)
        out.boolean(r.*f.member);
    else if constexpr (std::is_same_v<T, uint8_t>)
        out.u8(r.*f.member);
    else if constexpr (std::is_same_v<T, int32_t>)
        out.i32(r.*f.member);
    else if constexpr (std::is_same_v<T, uint32_t>)
        out.u32(r.*f.member);
    else
        out.f64(r.*f.member);
}

template <typename Rec, typename R, size_t N>
void writeField(ByteWriter& out, const Rec& r, const Numbers<R, N>& f) {
    for (int32_t v : r.*f.member) out.i32(v);
}

template <typename Rec, typename R>
void writeField(ByteWriter& out, const Rec& r, const ShortText<R>& f) {
    writeShortString(out, r.*f.member, f.capacity);
}

template <typename Rec, typename R>
void writeField(ByteWriter& out, const Rec& r, const AnsiShortText<R>& f) {
    writeShortString(out, encodeAnsi(r.*f.member), f.capacity);
}

template <typename R>
void writeField(ByteWriter& out, const R&, const Gap& f) {
    out.zeros(static_cast<size_t>(f.length));
}

// Reads a whole record into `r`. A record cut short throws Error(Truncated) naming it
// before any field changes.
template <typename R, typename... Fields>
void readRecord(ByteReader& in, const Layout<R, Fields...>& layout, R& r) {
    in.require(layout.size, layout.what);
    const int64_t start = in.position();
    std::apply([&](const auto&... f) { (readField(in, r, f, layout.what), ...); }, layout.fields);
    if (in.position() - start != layout.size)
        throw Error(ErrorCode::Inconsistent, start, std::string(layout.what) + " layout is off");
}

template <typename R, typename... Fields>
void writeRecord(ByteWriter& out, const Layout<R, Fields...>& layout, const R& r) {
    const size_t start = out.size();
    std::apply([&](const auto&... f) { (writeField(out, r, f), ...); }, layout.fields);
    if (out.size() - start != static_cast<size_t>(layout.size))
        throw Error(ErrorCode::Inconsistent, -1, std::string(layout.what) + " layout is off");
}

// Where a member sits in the record, for values patched after writing.
template <typename R, typename T, typename... Fields>
constexpr int32_t offsetOf(const Layout<R, Fields...>& layout, T R::*member) {
    int32_t found = -1;
    auto match = [&](const auto& f) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f)>, Number<R, T>>)
            if (f.member == member) found = f.offset;
    };
    std::apply([&](const auto&... f) { (match(f), ...); }, layout.fields);
    return found;
}

}  // namespace qb::layout
