/*
 * Maps struct members to byte offsets in the book's fixed-size records. The properties, font and
 * bookmark layouts serve the read and write methods of those structs. The three note layouts all
 * target StoredNoteRecord, so notes of different versions end up in the same struct, whatever
 * their record carries. A short text takes one byte more than its capacity, for the length byte,
 * and the next offset must allow for it.
 */
#pragma once

#include "book/book_format.h"
#include "book/book_properties.h"
#include "book/note_record.h"
#include "book/record_layout.h"

// The fixed records of the book container, field by field at their offsets. The reader
// and the book writer both go through these descriptions.
namespace qb::layout {

using P = TBookProperties;
inline constexpr auto kBookProperties = describeRecord<P>(
    "the book properties record", format::kBookPropertiesSize,  //
    Numbers{0, &P::Unused0}, ShortText{12, &P::Title, 80}, ShortText{93, &P::Author, 80},
    ShortText{174, &P::Copyright, 255}, Gap{430, 2}, Numbers{432, &P::Unused432},
    Number{440, &P::LogoLink}, ShortText{444, &P::WebAddress, 255},
    ShortText{700, &P::EMailAddress, 255}, Number{956, &P::ShowMainToolbar},
    Number{960, &P::ShowNavigator}, Number{964, &P::AllowCopy}, Number{968, &P::AllowPrinting},
    Number{972, &P::AllowNavigatorToggle}, Number{976, &P::AllowSearch},
    Number{980, &P::AllowBookmarks}, Number{984, &P::AllowZoom}, Numbers{988, &P::Unused988},
    Number{1024, &P::SplashFadeIn}, Numbers{1028, &P::Unused1028});
static_assert(recordTiles(kBookProperties));

using F = NavigatorFont;
// The name fills 132 bytes, so Size follows at 132. The four style flags take one byte each, 144
// to 147, which makes 148 bytes in all.
inline constexpr auto kNavigatorFont =
    describeRecord<F>("the navigator font record", format::kNavigatorFontSize,  //
                      ShortText{0, &F::Name, 131}, Number{132, &F::Size}, Number{136, &F::Color},
                      Number{140, &F::BackColor}, Number{144, &F::Bold}, Number{145, &F::Italic},
                      Number{146, &F::Underline}, Number{147, &F::StrikeOut});
static_assert(recordTiles(kNavigatorFont));

using B = TBookmarkRecord;
// Used is a single byte, so a gap of 3 brings Origin to 4; the name ends at 12 + 81 = 93 and needs
// 3 more to reach 96.
inline constexpr auto kBookmarkRecord = describeRecord<B>(
    "a bookmark record", format::kBookmarkRecordSize,  //
    Number{0, &B::Used}, Gap{1, 3}, Number{4, &B::Origin}, Number{8, &B::NoteId},
    ShortText{12, &B::Name, 80}, Gap{93, 3}, Number{96, &B::Unused96}, Number{100, &B::Unused100},
    Number{104, &B::Mark}, Number{108, &B::Unused108}, Number{112, &B::Unused112},
    Number{116, &B::LastTopRow}, Numbers{120, &B::Unused120});
static_assert(recordTiles(kBookmarkRecord));

using N = StoredNoteRecord;

// Version 40: the fixed part before the texts and blobs. `Level` holds the stored level
// only while the record is read; the stored page number is replaced by the loader.
inline constexpr auto kNoteRecord40 = describeRecord<N>(
    "a note record", format::kNoteRecord40FixedSize,  //
    Number{0, &N::Level}, Number{4, &N::Expanded}, Number{5, &N::NoteId},
    Number{9, &N::SpareValue1}, Number{13, &N::Kind}, Number{17, &N::ImageIndex},
    Number{21, &N::NoteFlag}, Numbers{25, &N::SpareValues2}, Number{37, &N::OverviewColor},
    Number{41, &N::OverviewAutoArrange}, Number{45, &N::CellWidth}, Number{49, &N::CellHeight},
    Number{53, &N::CellHeaderColor}, Number{57, &N::CellBodyColor}, Number{61, &N::CellBorderColor},
    Number{65, &N::CellBorderWidth}, Number{69, &N::CellShowBorder}, Number{70, &N::CellShowShadow},
    Number{71, &N::CellShadowColor}, Number{75, &N::CellShadowOffsetX},
    Number{79, &N::CellShadowOffsetY}, Number{83, &N::CellShadowBlur},
    Number{87, &N::CellShadowOpacity}, Number{91, &N::NavigatorBackColor},
    Number{95, &N::AltFontColor}, Number{99, &N::AltFontSize}, Number{103, &N::AltFontBold},
    Number{104, &N::AltFontItalic}, Number{105, &N::AltFontUnderline},
    Number{106, &N::AltFontStrikeOut}, Number{107, &N::SpareValue3}, Number{111, &N::SpareValue4},
    Number{115, &N::SpareValue5}, Number{119, &N::OverviewPictureMode}, Number{123, &N::CellLeft},
    Number{127, &N::CellTop}, Number{131, &N::PageNumber}, Number{135, &N::SpareValue6},
    Number{139, &N::SpareValue7}, Number{143, &N::CaptionFontColor},
    Number{147, &N::CaptionFontSize}, Number{151, &N::CaptionBold}, Number{152, &N::CaptionItalic},
    Number{153, &N::CaptionUnderline}, Number{154, &N::CaptionStrikeOut}, Number{155, &N::Created},
    Number{163, &N::SpareDate}, Number{171, &N::LastViewed}, Number{179, &N::ContentFormat},
    Number{183, &N::ImageFormat});
// This record is packed: Expanded takes the single byte at 4 and NoteId follows at 5, so offsets
// must not be rounded up to a multiple of four. The name has no entry because
// BookWriter::addNote40 writes it as wide text after the fixed part.
static_assert(recordTiles(kNoteRecord40));

// Versions 21 to 36.
inline constexpr auto kNoteRecord320 = describeRecord<N>(
    "a note record", format::kNoteRecord320Size,  //
    Number{0, &N::Expanded}, Gap{1, 3}, Number{4, &N::NoteId}, AnsiShortText{8, &N::Name, 83},
    Number{92, &N::Level}, Gap{96, 8}, Number{104, &N::Kind}, Number{108, &N::ImageIndex},
    Number{112, &N::SpareValue3}, Number{116, &N::SpareValue5},
    Number{120, &N::OverviewPictureMode}, Gap{124, 16},
    ShortText{140, &N::CaptionFontName, 67, kNoteShortTextLimit}, Number{208, &N::CaptionFontColor},
    Number{212, &N::CaptionFontSize}, Number{216, &N::CaptionBold}, Number{217, &N::CaptionItalic},
    Number{218, &N::CaptionUnderline}, ShortText{219, &N::Password, 68, kNoteShortTextLimit},
    Number{288, &N::Created}, Number{296, &N::SpareDate}, Number{304, &N::LastViewed},
    Number{312, &N::ContentFormat}, Number{316, &N::CaptionStrikeOut}, Gap{317, 3});
// Here the name lies inside the record, 84 bytes from 8 to 92. The caption font area has room for
// 67 characters and the password area for 68, but kNoteShortTextLimit sets 64 as the most that is
// kept.
static_assert(recordTiles(kNoteRecord320));

// Versions 10 and 20; version 10's identifier is replaced by the loader.
inline constexpr auto kNoteRecord124 =
    describeRecord<N>("a note record", format::kNoteRecord124Size,  //
                      Number{0, &N::Expanded}, Gap{1, 3}, Number{4, &N::NoteId},
                      AnsiShortText{8, &N::Name, 83}, Number{92, &N::Level}, Gap{96, 8},
                      Number{104, &N::Kind}, Number{108, &N::ImageIndex}, Gap{112, 12});
// The first 112 bytes are laid out as in kNoteRecord320; the other 12 are a gap, so this record
// has no caption, password or dates.
static_assert(recordTiles(kNoteRecord124));

}  // namespace qb::layout
