// The document information: the size text, what is read from the book, the note and
// the page, and the dialog's fields.
#include "display/note_info.h"

#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "display/note_info_form.h"
#include "qt_test_app.h"

namespace qb {
namespace {

// Up to 1023 the plain count stands alone. From 1024 on the rounded size comes first, 2048 / 1024
// = 2.0, with the exact count in brackets; the space before the closing bracket is part of the
// text.
TEST(NoteSizeText, ShortFormFromOneKilobyteOn) {
    struct Case {
        int64_t bytes;
        const char* text;
    } cases[] = {{0, "0 bytes"},
                 {1023, "1023 bytes"},
                 {1024, "1.0 kb (1024 bytes )"},
                 {2048, "2.0 kb (2048 bytes )"},
                 {3 * 1048576, "3.0 MB (3145728 bytes )"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(noteSizeText(c.bytes).toStdString(), c.text);
    }
}

// "Hello", " world " and the link "here" in one paragraph.
rich::RichPage helloWorldPage() {
    rich::RichPage page;
    page.styles = rich::StyleSheet::pageDefaults();
    // A copy, not a reference: the push_back below may move the vector's elements and would leave
    // a reference dangling.
    rich::TextStyle link = page.styles.textStyles[0];
    link.jump = true;
    page.styles.textStyles.push_back(link);
    // Items name their style by its position, so the link style is the one just added at the end.
    // Its jump flag is what makes "here" count as a hyperlink.
    const int linkStyle = static_cast<int>(page.styles.textStyles.size()) - 1;
    int style[] = {0, 0, linkStyle};
    const char16_t* texts[] = {u"Hello", u" world ", u"here"};
    for (int i = 0; i < 3; ++i) {
        rich::TextRun run;
        run.unicode = true;
        run.text = texts[i];
        rich::Item& item = page.document.append(std::move(run));
        item.styleNo = style[i];
        // Only the first item opens a paragraph; the other two carry on in it, which gives a
        // paragraph count of 1.
        item.startsParagraph = i == 0;
    }
    return page;
}

Book bookWithNotes() {
    Book book;
    // The book's fields hold single bytes: E9 is é in that code page, and readNoteInfo must turn
    // it into the right Unicode character.
    book.properties.Title = "Caf\xE9 guide";  // windows-1252
    book.properties.Author = "A. Writer";
    book.properties.Copyright = "(c) 2024";
    return book;
}

TEST(ReadNoteInfo, BookFieldsNoteSizeAndPageCounts) {
    const Book book = bookWithNotes();
    const rich::RichPage page = helloWorldPage();
    TNoteRecord rich;
    rich.Kind = nkRichText;
    rich.Name = u"Chapter one";
    rich.ContentStream = SharedBytes(std::vector<uint8_t>(2048, 'x'));
    // The copy keeps the 2048 bytes of content, so the "0 bytes" expected below can only come from
    // the kind.
    TNoteRecord drawing = rich;
    drawing.Kind = nkDrawing;
    drawing.Name = u"Plan";

    const NoteInfo info = readNoteInfo(book, rich, &page);
    EXPECT_EQ(info.title, QString::fromUtf8("Café guide"));
    EXPECT_EQ(info.author, "A. Writer");
    EXPECT_EQ(info.copyright, "(c) 2024");
    EXPECT_EQ(info.noteName, "Chapter one");
    EXPECT_EQ(info.sizeText, "2.0 kb (2048 bytes )");
    EXPECT_EQ(info.counts.paragraphs, 1);
    EXPECT_EQ(info.counts.words, 3);
    // The texts have 5 + 7 + 4 = 16 characters; the two spaces around "world" are not counted.
    EXPECT_EQ(info.counts.characters, 14);
    EXPECT_EQ(info.counts.hyperlinks, 1);

    // Only rich text has a size; the counts stay those of the last page shown.
    const NoteInfo other = readNoteInfo(book, drawing, &page);
    EXPECT_EQ(other.noteName, "Plan");
    EXPECT_EQ(other.sizeText, "0 bytes");
    EXPECT_EQ(other.counts.words, 3);
    // With no page shown, the counts are zero rather than an error.
    EXPECT_EQ(readNoteInfo(book, rich, nullptr).counts.words, 0);
}

// Rows 0 to 4 hold texts and start empty; rows 5 to 8 hold the counts and start at "0".
TEST(NoteInfoForm, StartsWithZeroCountsAndShowsWhatItIsGiven) {
    TEB_NoteInfoForm form;
    EXPECT_EQ(form.windowTitle(), "Quillbox eBook");
    EXPECT_EQ(form.size(), QSize(428, 291));
    for (int row = 0; row < TEB_NoteInfoForm::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(form.field(row)->text(), row >= 5 ? "0" : "");
    }

    const rich::RichPage page = helloWorldPage();
    // Kind is not set here, and the size still shows as 100 bytes, so a fresh record counts as
    // rich text.
    TNoteRecord note;
    note.Name = u"Chapter one";
    note.ContentStream = SharedBytes(std::vector<uint8_t>(100, 'x'));
    form.fill(readNoteInfo(bookWithNotes(), note, &page));
    // The order must match the form's row numbers, as row r is compared with field(r).
    const struct {
        const char* caption;
        const char* value;
    } rows[] = {{"Title of eBook", "Café guide"},
                {"Author", "A. Writer"},
                {"Copyright", "(c) 2024"},
                {"Name of current note", "Chapter one"},
                {"Size of current note", "100 bytes"},
                {"Number of paragraphs/lines", "1"},
                {"Number of words", "3"},
                {"Number of characters", "14"},
                {"Number of hyperlinks", "1"}};
    auto* layout = form.findChild<QFormLayout*>();
    ASSERT_NE(layout, nullptr);
    for (int row = 0; row < TEB_NoteInfoForm::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(form.field(row)->text(), QString::fromUtf8(rows[row].value));
        // The caption is looked up through the layout, which shows that each value stands beside
        // its own label and not merely that both exist.
        auto* caption = qobject_cast<QLabel*>(layout->labelForField(form.field(row)));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), rows[row].caption);
    }

    // Found by object name, so renaming the button in the form breaks this test.
    auto* close = form.findChild<QPushButton*>("btnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "&Close");
    form.show();
    // Close ends the dialog as accepted and hides it.
    close->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace qb
