#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qb {

class ByteReader;
class ByteWriter;

// The book-wide properties record, 1056 bytes in the file. Texts stay 8-bit ANSI
// bytes. The switches count only when they hold exactly 1 (ShowNavigator: only 0
// acts); the accessors below say so once for every caller.
struct TBookProperties {
    std::array<int32_t, 3> Unused0{};  // offsets 0, 4, 8
    std::string Title;                 // short string (80)
    std::string Author;                // short string (80)
    std::string Copyright;             // short string (255)
    std::array<int32_t, 2> Unused432{};
    int32_t LogoLink = 0;
    std::string WebAddress;    // short string (255)
    std::string EMailAddress;  // short string (255)
    int32_t ShowMainToolbar = 0;
    int32_t ShowNavigator = 0;
    int32_t AllowCopy = 0;
    int32_t AllowPrinting = 0;
    int32_t AllowNavigatorToggle = 0;
    int32_t AllowSearch = 0;
    int32_t AllowBookmarks = 0;
    int32_t AllowZoom = 0;
    std::array<int32_t, 9> Unused988{};
    int32_t SplashFadeIn = 0;
    std::array<int32_t, 7> Unused1028{};

    bool showMainToolbar() const { return ShowMainToolbar == 1; }
    bool navigatorStartsCollapsed() const { return ShowNavigator == 0; }
    bool allowCopy() const { return AllowCopy == 1; }
    bool allowPrinting() const { return AllowPrinting == 1; }
    bool allowNavigatorToggle() const { return AllowNavigatorToggle == 1; }
    bool allowSearch() const { return AllowSearch == 1; }
    bool allowBookmarks() const { return AllowBookmarks == 1; }
    bool allowZoom() const { return AllowZoom == 1; }
    bool splashFadeIn() const { return SplashFadeIn == 1; }

    // Sets the eight switches from ShowMainToolbar to AllowZoom to 1, as a reader
    // without a book has them.
    void switchEverythingOn();

    // Reads exactly 1056 bytes; throws Error(Truncated) when they are not there.
    static TBookProperties read(ByteReader& in);
    void write(ByteWriter& out) const;
};

// The navigator's font and colours; books before version 30 use the defaults.
struct NavigatorFont {
    std::string Name = "Verdana";  // up to 131 characters
    int32_t Size = 8;
    int32_t Color;
    int32_t BackColor;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    NavigatorFont();
    static NavigatorFont read(ByteReader& in);
    void write(ByteWriter& out) const;
};

// One bookmark, 144 bytes, the same in the book and in the user's bookmark tree.
struct TBookmarkRecord {
    uint8_t Used = 1;
    int32_t Origin = 0;  // 0 delivered with the book, 1 added by the user
    int32_t NoteId = -1;
    std::string Name;  // short string (80)
    int32_t Unused96 = 0;
    int32_t Unused100 = 0;
    int32_t Mark = 0;
    int32_t Unused108 = 0;
    int32_t Unused112 = 0;
    int32_t LastTopRow = 0;
    std::array<int32_t, 6> Unused120{};

    static TBookmarkRecord read(ByteReader& in);
    void write(ByteWriter& out) const;
};

// A flag definition; the reader keeps the list and does not interpret it.
struct TvFlags {
    int32_t FlagKey = 0;
    std::u16string FlagName;
    int32_t FlagIndex = 0;
};

}  // namespace qb
