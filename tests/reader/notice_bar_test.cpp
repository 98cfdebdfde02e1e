// The notice bar: what the window says about the problems a book was read with.
#include "reader/notice_bar.h"

#include <gtest/gtest.h>

#include <QToolButton>
#include <QTreeWidget>

#include "display/page_view.h"
#include "document/reader_document.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// The three columns of one line in the details list: the note's name or "(the book)", the byte
// position, and the message.
QStringList row(const QTreeWidget* list, int i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    return {item->text(0), item->text(1), item->text(2)};
}

// A count of zero drops its part of the sentence, and each count picks its own singular or plural,
// as in the last case with 3 problems and 1 problem.
TEST(NoticeBar, SentenceCountsTheProblems) {
    struct Case {
        size_t book, page;
        const char* sentence;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "This book opened with 1 problem"},
        {7, 0, "This book opened with 7 problems"},
        {0, 2, "This note opened with 2 problems"},
        {3, 1, "This book opened with 3 problems, this note with 1 problem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(problemSentence(c.book, c.page), c.sentence);
    }
}

TEST(NoticeBar, TheWindowShowsTheBooksProblemsWithoutAMessageBox) {
    DialogScript dialogs;
    // With no book given, the window starts with the bar hidden, so its later appearance can only
    // come from the book opened below.
    TMainReaderForm form({});
    form.show();
    EXPECT_FALSE(form.noticeBar()->isVisible());
    // The document takes a loader function, so the test can hand over a finished Book with chosen
    // diagnostics and needs no damaged file on disk.
    ASSERT_TRUE(form.document()->open(
        [](const LoadOptions&) -> Result<Book> {
            Book book;
            book.version = 40;
            TNoteRecord& note = book.notes.append(nullptr)->record;
            // Has to equal the id in the second diagnostic below. That is how the details list can
            // show the name "Chapter" on that line.
            note.NoteId = 3;
            note.Name = u"Chapter";
            // The first entry names no note and is therefore listed under "(the book)"; the second
            // carries offset 4711 and note id 3.
            book.diagnostics = {
                {ErrorCode::Truncated, "the flag list ends early", 120},
                {ErrorCode::Truncated, "a note's content runs past the end of the book", 4711, 3},
            };
            return book;
        },
        "damaged.qbp"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(form.noticeBar()->isVisible());
    EXPECT_EQ(form.noticeBar()->text(),
              QString::fromUtf16(u"This book opened with 2 problems \u2014 Details"));
    const QTreeWidget* details = form.noticeBar()->details();
    ASSERT_EQ(details->topLevelItemCount(), 2);
    EXPECT_EQ(row(details, 0), (QStringList{"(the book)", "byte 120", "the flag list ends early"}));
    EXPECT_EQ(row(details, 1), (QStringList{"Chapter", "byte 4711",
                                            "a note's content runs past the end of the book"}));

    // Opening a sound book in the same window must also clear what the damaged one left in the
    // bar.
    BookFixture clean;
    clean.page(nullptr, u"Page");
    ASSERT_TRUE(form.LoadBookFile(clean.write()));
    EXPECT_FALSE(form.noticeBar()->isVisible()) << "a sound book has nothing to say";
}

// A book cut short opens with the notes before the cut, and the bar says where the
// note area ended.
TEST(NoticeBar, ACutBookOpensWithWhatItCouldRead) {
    DialogScript dialogs;
    BookFixture f;
    // Six pages, A to F, each with 100 bytes of content, so that the cut below can end inside the
    // last one and leave the five before it whole.
    for (char16_t c : std::u16string(u"ABCDEF")) {
        NoteNode* n = f.page(nullptr, std::u16string(u"Note ") + c);
        n->record.ContentStream.assign(100, 'x');
    }
    std::vector<uint8_t> bytes = writeBookFile(f.book);
    // Takes 68 bytes off the end, fewer than the 100 bytes of content in the last note, so the
    // damage does not reach back to note E.
    bytes.resize(bytes.size() - 8 - 60);  // inside the last note's content
    const QString path =
        f.writeRaw("cut.qbp", QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<qsizetype>(bytes.size())));
    TMainReaderForm form({path});
    form.show();
    ASSERT_NE(form.document()->book(), nullptr);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.vst()->navigatorModel()->rowCount(), 5) << "the cut note is no note";
    // The number of problems is not fixed here. The sentence and the row count are checked against
    // the list itself, which only has to be non-empty.
    const Diagnostics& problems = form.document()->bookProblems();
    ASSERT_FALSE(problems.empty());
    EXPECT_TRUE(form.noticeBar()->isVisible());
    EXPECT_EQ(form.noticeBar()->text(),
              problemSentence(problems.size(), 0) + QString::fromUtf16(u" \u2014 Details"));
    const QTreeWidget* details = form.noticeBar()->details();
    ASSERT_EQ(details->topLevelItemCount(), static_cast<int>(problems.size()));
    // The early end of the note area is expected as the last problem, and it belongs to the book,
    // not to the note that was cut.
    const QStringList last = row(details, details->topLevelItemCount() - 1);
    EXPECT_EQ(last[0], "(the book)");
    EXPECT_GT(problems.back().offset, 0);
    EXPECT_EQ(last[1], QString("byte %1").arg(problems.back().offset));
    EXPECT_TRUE(last[2].contains("note area ends early")) << last[2].toStdString();
}

// The file of the open book changes: a note shown afterwards says so instead of showing
// text of the new version, and Reopen reads the book again at that note.
TEST(NoticeBar, ABookChangedOnDiskSaysSoAndReopens) {
    DialogScript dialogs;
    BookFixture f;
    f.allowEverything();
    for (const char* name : {"One", "Two"}) {
        NoteNode* n = f.page(nullptr, QString(name).toStdU16String());
        n->record.ContentFormat = kContentRtf;
        const std::string rtf = "{\\rtf1\\ansi Text of " + std::string(name) + "\\par}";
        n->record.ContentStream.assign(rtf.begin(), rtf.end());
    }
    // Opens on the first note, so note 2 has not been shown when the file changes. Its text must
    // still be fetched after the change, which is the case under test.
    f.book.initialNoteId = 1;
    const QString path = f.write();
    TMainReaderForm form({path});
    form.show();
    EXPECT_TRUE(form.rv()->toPlainText().contains("Text of One"));

    const std::string changed = "{\\rtf1\\ansi Text of Two, changed\\par}";
    // This changes the fixture's own copy of the book. The window holds a separate Book that it
    // read from the file, and learns of the change only through the rewritten file.
    f.book.notes.FindNoteById(2)->record.ContentStream.assign(changed.begin(), changed.end());
    f.write();
    // Showing note 2 is what brings the change to light; the bar is not checked before this step.
    form.vst()->focusNode(form.document()->book()->notes.FindNoteById(2));
    EXPECT_FALSE(form.rv()->toPlainText().contains("Text of Two"));
    EXPECT_EQ(
        form.noticeBar()->text(),
        QString::fromUtf16(u"The book changed on disk since it was opened \u2014 Reopen, Details"));

    // The button is found by its object name, so renaming it in the bar breaks this lookup.
    auto* reopen = form.noticeBar()->findChild<QToolButton*>("NoticeReopenButton");
    ASSERT_NE(reopen, nullptr);
    reopen->click();
    EXPECT_TRUE(dialogs.messages.empty());
    // The book's initial note is 1, so landing on 2 shows that Reopen returns to the note that was
    // focused and does not start afresh.
    EXPECT_EQ(form.document()->focusedNote()->record.NoteId, 2);
    EXPECT_TRUE(form.rv()->toPlainText().contains("Text of Two, changed"));
    EXPECT_FALSE(form.noticeBar()->isVisible());
}

}  // namespace
}  // namespace qb::test
