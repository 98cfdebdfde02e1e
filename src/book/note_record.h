#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/book_format.h"
#include "book/content_handle.h"
#include "core/format_codes.h"  // ContentFormat and ImageFormat
#include "core/shared_bytes.h"

namespace qb {

enum TNoteKind : int32_t {
    nkNotebook = 0,
    nkOther = 1,
    nkRichText = 2,
    nkDoodle = 3,
    nkImage = 4,
    nkDrawing = 5,
};

// The fields of a note most notes leave at their defaults: texts beside the name, the
// overview cell, fonts, password, icon and thumbnail. Defaults are those a note of an old
// book gets for the fields its record does not carry.
struct NoteRareFields {
    std::u16string ExtraText1;
    std::u16string ExtraText2;
    std::u16string Description;
    int32_t SpareValue1 = 0;
    std::array<int32_t, 3> SpareValues2{};
    int32_t OverviewColor = 0;
    int32_t OverviewAutoArrange = 0;
    int32_t CellWidth = 100;
    int32_t CellHeight = 75;
    uint32_t CellHeaderColor = 0xFFFFFF00;
    uint32_t CellBodyColor = 0xFFFFFFFF;
    uint32_t CellBorderColor = 0xFF000000;
    int32_t CellBorderWidth = 2;
    bool CellShowBorder = true;
    bool CellShowShadow = false;
    uint32_t CellShadowColor = 0xFF7F7F7F;
    int32_t CellShadowOffsetX = 15;
    int32_t CellShadowOffsetY = 15;
    int32_t CellShadowBlur = 10;
    int32_t CellShadowOpacity = 128;
    int32_t NavigatorBackColor = 0;
    std::string AltFontName;
    int32_t AltFontColor = 0;
    int32_t AltFontSize = 8;
    bool AltFontBold = false;
    bool AltFontItalic = false;
    bool AltFontUnderline = false;
    bool AltFontStrikeOut = false;
    int32_t SpareValue3 = 0;
    int32_t SpareValue4 = 0;
    int32_t SpareValue5 = 0;
    int32_t OverviewPictureMode = 0;
    int32_t CellLeft = 0;
    int32_t CellTop = 0;
    int32_t SpareValue6 = 0;
    int32_t SpareValue7 = 0;
    std::string CaptionFontName;
    int32_t CaptionFontColor = format::kClWindowText;
    int32_t CaptionFontSize = 8;
    bool CaptionBold = false;
    bool CaptionItalic = false;
    bool CaptionUnderline = false;
    bool CaptionStrikeOut = false;
    std::string Password;  // scrambled; empty = none
    double SpareDate = 0;
    SharedBytes IconStream;
    SharedBytes ThumbnailStream;

    bool operator==(const NoteRareFields&) const = default;
};

// The fields every note uses.
struct NoteCommonFields {
    int32_t NoteId = 0;
    int32_t Kind = nkRichText;
    int32_t ImageIndex = 0;
    int32_t NoteFlag = 0;
    int32_t PageNumber = 0;
    int32_t ContentFormat = 0;
    int32_t ImageFormat = 0;
    bool Expanded = false;
    double Created = 0;
    double LastViewed = 0;
    std::u16string Name;
    ContentHandle ContentStream;  // read when the note needs it
};

// A note record with every field in place, as a book stores it: what the record
// layouts read and write. `Level` is the stored tree level, used only for placing it.
struct StoredNoteRecord : NoteCommonFields, NoteRareFields {
    int32_t Level = 0;
};

// One note as the reader holds it. 8-bit texts (font names, the scrambled password)
// stay bytes in the book's ANSI code page; wide texts are UTF-16. The record holds its
// icon and thumbnail; its content stays in the book until it is loaded. A book
// holds hundreds of thousands of these, so the rare fields live out of line and only
// when they differ from their defaults.
class TNoteRecord : public NoteCommonFields {
public:
    TNoteRecord() = default;
    explicit TNoteRecord(StoredNoteRecord stored);
    TNoteRecord(const TNoteRecord& other);
    TNoteRecord(TNoteRecord&&) noexcept = default;
    TNoteRecord& operator=(const TNoteRecord& other);
    TNoteRecord& operator=(TNoteRecord&&) noexcept = default;
    ~TNoteRecord() = default;

    // The rare fields; their defaults when the note keeps none.
    const NoteRareFields& rare() const;
    // The rare fields to change, made for this note if it kept none.
    NoteRareFields& changeRare();
    // Every field, as the book writer stores them.
    StoredNoteRecord stored() const;

    bool hasPassword() const { return !rare().Password.empty(); }

private:
    std::unique_ptr<NoteRareFields> rare_;  // null = all defaults
};

// How many characters of a note's font names and password are kept.
inline constexpr size_t kNoteShortTextLimit = 64;

}  // namespace qb
