// qbtool info [--json] BOOK: the book's header: version, properties and switches,
// pictures, navigator font, bookmarks, flags and counts.
#include <iostream>
#include <utility>

#include "book_access.h"
#include "core/code_page.h"
#include "json_writer.h"
#include "password_options.h"

namespace qbtool {
namespace {

using Switches = std::vector<std::pair<const char*, int32_t>>;

// Both the text and the JSON output walk this list, so a switch added here appears in both, in
// this order and under this name. The values stay the stored integers and are not reduced to true
// or false.
Switches switchesOf(const qb::TBookProperties& p) {
    return {{"ShowMainToolbar", p.ShowMainToolbar},
            {"ShowNavigator", p.ShowNavigator},
            {"AllowCopy", p.AllowCopy},
            {"AllowPrinting", p.AllowPrinting},
            {"AllowNavigatorToggle", p.AllowNavigatorToggle},
            {"AllowSearch", p.AllowSearch},
            {"AllowBookmarks", p.AllowBookmarks},
            {"AllowZoom", p.AllowZoom},
            {"SplashFadeIn", p.SplashFadeIn},
            {"LogoLink", p.LogoLink}};
}

// The book keeps these texts in an ANSI code page; converting them here lets both printers write
// them as they are.
std::vector<std::pair<const char*, std::string>> textsOf(const qb::TBookProperties& p) {
    return {{"Title", qb::ansiToUtf8(p.Title)},
            {"Author", qb::ansiToUtf8(p.Author)},
            {"Copyright", qb::ansiToUtf8(p.Copyright)},
            {"WebAddress", qb::ansiToUtf8(p.WebAddress)},
            {"EMailAddress", qb::ansiToUtf8(p.EMailAddress)}};
}

// Writes keys without opening an object first, so the caller must already have one open and must
// close it afterwards.
void printJson(const qb::Book& b, JsonWriter& json) {
    json.key("version").value(b.version);
    // Tells only whether a password is stored; its value is not put out.
    json.key("hasPassword").value(!b.storedPassword.empty());
    json.key("initialNote").value(b.initialNoteId);
    json.key("hasProperties").value(b.hasProperties);
    // The object is written even when hasProperties is false, so whoever reads the output must
    // check that key before taking these values as stored in the book.
    json.key("properties").beginObject();
    for (const auto& [name, text] : textsOf(b.properties)) json.key(name).value(text);
    for (const auto& [name, v] : switchesOf(b.properties)) json.key(name).value(v);
    json.endObject();
    // Pictures are given by their size in bytes; their data is left out.
    json.key("splashSize").value(static_cast<int64_t>(b.splashPicture.size()));
    json.key("logoSize").value(static_cast<int64_t>(b.logoPicture.size()));
    json.key("navigatorBackgroundSize").value(static_cast<int64_t>(b.navigatorBackground.size()));
    const qb::NavigatorFont& f = b.navigatorFont;
    json.key("navigatorFont").beginObject();
    json.key("name").value(qb::ansiToUtf8(f.Name)).key("size").value(f.Size);
    json.key("color").value(f.Color).key("backColor").value(f.BackColor);
    json.key("bold").value(f.Bold).key("italic").value(f.Italic);
    json.key("underline").value(f.Underline).key("strikeOut").value(f.StrikeOut);
    json.endObject();
    json.key("bookmarks").beginArray();
    // Bookmark names are ANSI while the flag names below are UTF-16, hence the two different
    // converters.
    for (const auto& bm : b.bookmarks) {
        json.beginObject().key("name").value(qb::ansiToUtf8(bm.Name));
        json.key("noteId").value(bm.NoteId).key("origin").value(bm.Origin);
        json.key("lastTopRow").value(bm.LastTopRow).endObject();
    }
    json.endArray();
    json.key("flags").beginArray();
    for (const auto& fl : b.flags) {
        json.beginObject().key("key").value(fl.FlagKey).key("index").value(fl.FlagIndex);
        json.key("name").value(qb::utf16ToUtf8(fl.FlagName)).endObject();
    }
    json.endArray();
    // noteCount is taken from the tree itself, whereas the next two are fields of the book that
    // are not recounted here, so the sum is not checked.
    json.key("noteCount").value(static_cast<int64_t>(b.notes.size()));
    json.key("richTextCount").value(b.RichTextNoteCount);
    json.key("otherCount").value(b.OtherNoteCount);
}

// Shorter than the JSON output: a bookmark's origin and top row and a flag's index are left out.
void printText(const qb::Book& b) {
    std::cout << "version: " << b.version << "\n"
              << "book password: " << (b.storedPassword.empty() ? "no" : "yes") << "\n"
              << "initial note: " << b.initialNoteId << "\n"
              << "properties: " << (b.hasProperties ? "stored" : "none") << "\n";
    for (const auto& [name, text] : textsOf(b.properties))
        std::cout << "  " << name << ": " << text << "\n";
    for (const auto& [name, v] : switchesOf(b.properties))
        std::cout << "  " << name << ": " << v << "\n";
    std::cout << "splash picture: " << b.splashPicture.size() << " bytes\n"
              << "logo picture: " << b.logoPicture.size() << " bytes\n"
              << "navigator background: " << b.navigatorBackground.size() << " bytes\n";
    const qb::NavigatorFont& f = b.navigatorFont;
    // std::hex stays in force on the stream until std::dec. Without the switch back, the counts
    // further down would come out in hexadecimal, 16 bookmarks as 10. Colours get no leading
    // zeros: 255 prints as 0xff.
    std::cout << "navigator font: " << qb::ansiToUtf8(f.Name) << " " << f.Size << "pt, colour 0x"
              << std::hex << f.Color << " on 0x" << f.BackColor << std::dec
              << (f.Bold ? ", bold" : "") << (f.Italic ? ", italic" : "")
              << (f.Underline ? ", underline" : "") << (f.StrikeOut ? ", strike-out" : "") << "\n";
    std::cout << "bookmarks: " << b.bookmarks.size() << "\n";
    for (const auto& bm : b.bookmarks)
        std::cout << "  " << qb::ansiToUtf8(bm.Name) << " -> note " << bm.NoteId << "\n";
    std::cout << "flags: " << b.flags.size() << "\n";
    for (const auto& fl : b.flags)
        std::cout << "  " << fl.FlagKey << " " << qb::utf16ToUtf8(fl.FlagName) << "\n";
    std::cout << "notes: " << b.notes.size() << " (" << b.RichTextNoteCount << " rich text, "
              << b.OtherNoteCount << " other)\n";
}

// The printers receive a book that is already open, so neither has to deal with a failed opening.
int run(const Args& args) {
    return printBook(args, printText, printJson);
}

// The option list names only options that take a value; --json and --strict are flags and need no
// entry.
QBTOOL_VERB("info", "info [--json] [--strict] [PASSWORDS] BOOK", bookOptions(), run);

}  // namespace
}  // namespace qbtool
