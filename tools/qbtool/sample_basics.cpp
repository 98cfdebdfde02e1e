// The sample book's frame: properties, a tree with every kind of note, a protected
// note, bookmarks and flags. Other parts of the reader add their notes after it.
#include <string>

#include "book/note_record.h"
#include "book/password.h"
#include "drawing/sample_documents.h"
#include "sample_book.h"
#include "verb.h"

namespace qbtool {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Title and body go into the RTF unescaped, so they must not contain backslashes or braces. Font
// sizes count half points: \fs28 sets the bold title in 14 point and \fs20 the body in 10 point.
std::vector<uint8_t> rtfPage(const std::string& title, const std::string& body) {
    return bytesOf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Verdana;}}\\f0\\fs28\\b " + title +
                   "\\b0\\par\\fs20 " + body + "\\par}");
}

// `name` is the note's name in the tree, while `title` is the heading inside the page. The format
// is set along with the bytes because the content is RTF.
void addRichText(SampleBook& s, qb::NoteNode* parent, const std::u16string& name,
                 const std::string& title, const std::string& body) {
    qb::NoteNode* n = s.addNote(parent, qb::nkRichText, name);
    n->record.ContentFormat = qb::kContentRtf;
    n->record.ContentStream = rtfPage(title, body);
}

// The overview of a notebook shows each note as a cell: its text says what the note is.
void describeCells(qb::NoteNode& notebook) {
    // Only direct children are described, so this has to run after they have been added. Kinds not
    // named here, such as nkOther, get the last text.
    for (const auto& child : notebook.children()) {
        qb::TNoteRecord& note = child->record;
        const std::u16string text = note.Kind == qb::nkRichText ? u"Formatted text to read."
                                    : note.Kind == qb::nkImage  ? u"A picture, shown whole."
                                    : note.Kind == qb::nkDoodle ? u"A freehand sketch."
                                    : note.Kind == qb::nkDrawing
                                        ? u"Shapes, lines and text."
                                        : u"Kept in the tree, shown in no view.";
        note.changeRare().Description = text;
    }
}

void setProperties(qb::Book& book) {
    book.version = 40;
    book.hasProperties = true;
    qb::TBookProperties& p = book.properties;
    p.Title = "Karu Sample Book";
    p.Author = "The Karu team";
    p.Copyright = "Free to read and share.";
    p.LogoLink = 3;
    p.WebAddress = "https://example.org/karu";
    p.EMailAddress = "reader@example.org";
    p.switchEverythingOn();
    // Rendering a notebook's overview builds its navigator font from this name and size.
    book.navigatorFont.Name = "DejaVu Sans";
    book.navigatorFont.Size = 9;
}

// The order of the first two notes matters: the initial note and the bookmarks at the end refer to
// ids 1 and 2, meant for the welcome page and the notebook of kinds. Adding a note ahead of them
// would call for checking those numbers.
void contribute(SampleBook& s) {
    setProperties(s.book);
    addRichText(
        s, nullptr, u"Welcome", "Welcome to the Karu eBook Reader",
        "This sample book holds every kind of note the reader shows. Use the navigator on the "
        "left to move between notes.");
    qb::NoteNode* kinds = s.addNote(nullptr, qb::nkNotebook, u"Every kind of note");
    kinds->record.Expanded = true;
    kinds->record.changeRare().OverviewAutoArrange = 1;
    addRichText(s, kinds, u"A rich-text page", "A rich-text page",
                "Rich text is what people read in these books.");
    s.addNote(kinds, qb::nkOther, u"A note that shows nothing");
    s.addNote(kinds, qb::nkImage, u"An image note");
    qb::NoteNode* doodle = s.addNote(kinds, qb::nkDoodle, u"A doodle note");
    // Only the picture format is set here; the note gets no picture data in this function.
    doodle->record.ImageFormat = qb::kPicturePng;
    s.addNote(kinds, qb::nkDrawing, u"A drawing note")->record.ContentStream =
        qb::drawing::makeShowcaseDocument().WriteBinary();
    // Called once the notebook has all its children, as a note added later would be left without a
    // description.
    describeCells(*kinds);

    qb::NoteNode* secret = s.addNote(nullptr, qb::nkNotebook, u"Protected notes (password: karu)");
    addRichText(s, secret, u"A protected page", "A protected page",
                "You typed the right password.");
    // addRichText returns nothing, so the page is fetched as the last child, and this line must
    // directly follow its creation. The password sits on the page and not on the notebook around
    // it, and it is stored in the form ScramblePassword returns.
    secret->children().back()->record.changeRare().Password = qb::ScramblePassword("karu");

    s.book.initialNoteId = 1;
    for (const auto& [name, id] :
         {std::pair{"Start here", 1}, std::pair{"Every kind of note", 2}}) {
        qb::TBookmarkRecord bookmark;
        bookmark.Name = name;
        bookmark.NoteId = id;
        s.book.bookmarks.push_back(bookmark);
    }
    s.book.flags.push_back({1, u"Important", 0});
}

QBTOOL_SAMPLE(0, contribute);

}  // namespace
}  // namespace qbtool
