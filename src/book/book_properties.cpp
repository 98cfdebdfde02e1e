/*
 * Moves the book properties, the navigator font and bookmarks between their structs and the file's
 * fixed-size records. Each read and write pair goes through one shared layout, so both directions
 * agree on the offsets; a field is moved or resized in the layout, not here.
 */
#include "book/book_properties.h"

#include "book/book_format.h"
#include "book/book_record_layouts.h"

namespace qb {

TBookProperties TBookProperties::read(ByteReader& in) {
    TBookProperties p;
    layout::readRecord(in, layout::kBookProperties, p);
    return p;
}

void TBookProperties::write(ByteWriter& out) const {
    layout::writeRecord(out, layout::kBookProperties, *this);
}

// Color and BackColor have no initialiser in the struct, so a default font gets them here.
NavigatorFont::NavigatorFont() : Color(format::kClWindowText), BackColor(format::kClWindow) {}

NavigatorFont NavigatorFont::read(ByteReader& in) {
    NavigatorFont f;
    layout::readRecord(in, layout::kNavigatorFont, f);
    return f;
}

void NavigatorFont::write(ByteWriter& out) const {
    layout::writeRecord(out, layout::kNavigatorFont, *this);
}

TBookmarkRecord TBookmarkRecord::read(ByteReader& in) {
    TBookmarkRecord b;
    layout::readRecord(in, layout::kBookmarkRecord, b);
    return b;
}

void TBookmarkRecord::write(ByteWriter& out) const {
    layout::writeRecord(out, layout::kBookmarkRecord, *this);
}

void TBookProperties::switchEverythingOn() {
    // SplashFadeIn is not in this list and keeps its value.
    for (int32_t* s : {&ShowMainToolbar, &ShowNavigator, &AllowCopy, &AllowPrinting,
                       &AllowNavigatorToggle, &AllowSearch, &AllowBookmarks, &AllowZoom})
        *s = 1;
}

}  // namespace qb
