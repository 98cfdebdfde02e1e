// The reader document without a window: opening, the password gate, history, links to
// notes, zoom and the problems met.
#include "document/reader_document.h"

#include <gtest/gtest.h>

#include <deque>

#include "book/password.h"
#include "book_file_fixture.h"
#include "core/open_file.h"
#include "document/reader_prompts.h"
#include "richtext/text_export.h"

namespace qb::test {
namespace {

// The image index given to the first of the book's own icons, so noteIcons()[0] belongs to index
// 20.
constexpr int kFirstOwnIcon = 20;

// Plays the user at the password prompts: it notes each question and answers from a queue that the
// test fills beforehand.
class ScriptedPrompts : public ReaderPrompts {
public:
    std::optional<std::string> askBookPassword(const std::string& caption) override {
        // Noted before the answer is taken, so the size of captions counts cancelled prompts as
        // well.
        captions.push_back(caption);
        return next();
    }
    std::optional<std::string> askNotePassword() override {
        captions.push_back("note");
        return next();
    }
    void tellWrongPassword() override { ++wrong; }

    // Passwords to type, in order; nullopt (or none left) cancels.
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> captions;
    int wrong = 0;

private:
    // An empty queue cancels just like a queued nullopt, so a prompt that a test did not expect
    // never blocks. It shows up in captions instead.
    std::optional<std::string> next() {
        if (answers.empty()) return std::nullopt;
        // A copy, because pop_front destroys the element that front refers to.
        std::optional<std::string> a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Welcome(1) | Notebook(2) { Alpha(3), Beta(4) } | Secret(5, "pw") | Shared(6, "pw")
// | Other(7, "two"); Welcome has its own icon.
struct Reader {
    BookFixture f;
    // Stands above doc, which keeps using it for later prompts and so must be destroyed first.
    ScriptedPrompts prompts;
    ReaderDocument doc{prompts, kFirstOwnIcon};
    std::vector<int32_t> shown;
    std::vector<int32_t> returned;  // focus given back after a refusal
    std::vector<QString> anchors;
    std::vector<int> zooms;
    int booksChanged = 0;

    Reader() {
        f.allowEverything();
        f.page(nullptr, u"Welcome")->record.changeRare().IconStream =
            filledPicture(16, Qt::red, "ICO");
        NoteNode* notebook = f.add(nullptr, nkNotebook, u"Notebook");
        f.page(notebook, u"Alpha");
        f.page(notebook, u"Beta");
        // Secret and Shared have the same password and Other a different one, so tests can tell a
        // remembered password from one that was asked for.
        for (auto [name, password] :
             {std::pair{u"Secret", "pw"}, {u"Shared", "pw"}, {u"Other", "two"}})
            f.page(nullptr, name)->record.changeRare().Password = ScramblePassword(password);
        f.book.initialNoteId = 1;
        // The connections come before openFile, so the logs begin with the events of the opening:
        // shown starts with note 1 and booksChanged with 1.
        QObject::connect(&doc, &ReaderDocument::noteShown,
                         [this](NoteNode* n) { shown.push_back(n->record.NoteId); });
        QObject::connect(&doc, &ReaderDocument::focusReturned,
                         [this](NoteNode* n) { returned.push_back(n->record.NoteId); });
        QObject::connect(&doc, &ReaderDocument::anchorRequested,
                         [this](const QString& a) { anchors.push_back(a); });
        QObject::connect(&doc, &ReaderDocument::bookChanged, [this] { ++booksChanged; });
        QObject::connect(&doc, &ReaderDocument::zoomChanged,
                         [this](int percent) { zooms.push_back(percent); });
        // EXPECT, because ASSERT contains a return that a constructor does not allow. Tests that
        // need the book check the pointer themselves.
        EXPECT_TRUE(doc.openFile(f.write()));
    }

    void focus(int32_t id) { doc.focusNote(doc.book()->notes.FindNoteById(id)); }
    int32_t focusedId() const { return doc.focusedNote()->record.NoteId; }
};

TEST(ReaderDocument, OpeningShowsTheInitialNoteWithTheBooksOwnIcons) {
    Reader r;
    ASSERT_NE(r.doc.book(), nullptr);
    EXPECT_EQ(r.booksChanged, 1);
    EXPECT_EQ(r.shown, (std::vector<int32_t>{1}));
    EXPECT_EQ(r.doc.history().entries(), (std::vector<int32_t>{1}));
    ASSERT_EQ(r.doc.noteIcons().size(), 1u);
    EXPECT_EQ(r.doc.noteIcons()[0].pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(r.doc.book()->notes.FindNoteById(1)->record.ImageIndex, kFirstOwnIcon);
}

// A failed open must leave the open book whole: its icons, its remembered password.
TEST(ReaderDocument, AFailedOpenKeepsTheOpenBook) {
    Reader r;
    r.prompts.answers = {"pw"};
    // Opening note 5 gives the gate a password to remember and moves the focus off the initial
    // note, so a failed open has something to spoil.
    r.focus(5);
    // The gate keeps the scrambled form and not the typed text, so it is compared with a scrambled
    // password.
    ASSERT_EQ(r.doc.gate().remembered(), ScramblePassword("pw"));
    const Book* before = r.doc.book();

    // This book's icon is blue where the open book's is red, so icons taken over too early show in
    // the pixel checks.
    BookFixture other;
    other.page(nullptr, u"Locked")->record.changeRare().IconStream =
        filledPicture(16, Qt::blue, "ICO");
    other.book.storedPassword = ScramblePassword("book");
    const QString locked = other.write("locked.qbp");
    struct Case {
        const char* what;
        QString path;
        std::optional<std::string> typed;
        ErrorCode code;
    } cases[] = {
        {"not a book", other.writeRaw("notes.txt", "just some text, not a book at all"),
         std::nullopt, ErrorCode::NotABook},
        {"password cancelled", locked, std::nullopt, ErrorCode::NeedsPassword},
        {"wrong password", locked, "nope", ErrorCode::WrongPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the queue and does not add to it: the file that is no book fails before any
        // password is asked for, and its answer would otherwise be left for the next case.
        r.prompts.answers = {c.typed};
        Result<const Book*> result = r.doc.openFile(c.path);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code(), c.code);
        // The same pointer, so notes that the views hold from the open book stay valid.
        EXPECT_EQ(r.doc.book(), before);
        EXPECT_EQ(r.booksChanged, 1);
        ASSERT_EQ(r.doc.noteIcons().size(), 1u);
        EXPECT_EQ(r.doc.noteIcons()[0].pixelColor(3, 3), QColor(Qt::red));
        EXPECT_EQ(r.doc.gate().remembered(), ScramblePassword("pw"));
        EXPECT_EQ(r.focusedId(), 5);
    }
    EXPECT_EQ(r.prompts.captions.back(), "Karu eBook Reader - File Password");

    r.prompts.answers = {"book"};
    ASSERT_TRUE(r.doc.openFile(locked));
    EXPECT_EQ(r.booksChanged, 2);
    EXPECT_TRUE(r.doc.gate().remembered().empty()) << "another book forgets the password";
    // The new icon replaces the old one and is not added behind it.
    ASSERT_EQ(r.doc.noteIcons().size(), 1u);
    EXPECT_EQ(r.doc.noteIcons()[0].pixelColor(3, 3), QColor(Qt::blue));
}

// The book's contents are read from its file when a note is shown: once a new version is
// copied over the file, or the file is cut short, a note shows an empty page and says why,
// never a text of the other version, and the rest of the book keeps working.
TEST(ReaderDocument, TheOpenBookSaysSoWhenItsFileChanges) {
    BookFixture f;
    f.allowEverything();
    for (const char* name : {"One", "Two", "Three"}) {
        NoteNode* n = f.page(nullptr, QString(name).toStdU16String());
        // The format has to match the bytes assigned below, or the text would not be read as RTF.
        n->record.ContentFormat = kContentRtf;
        const std::string rtf = "{\\rtf1\\ansi Text of " + std::string(name) + "\\par}";
        n->record.ContentStream.assign(rtf.begin(), rtf.end());
    }
    const QString path = f.write();
    ScriptedPrompts prompts;
    ReaderDocument doc{prompts, kFirstOwnIcon};
    ASSERT_TRUE(doc.openFile(path));
    NoteNode* one = doc.book()->notes.FindNoteById(1);
    doc.LoadNote(*one);
    ASSERT_NE(doc.page(), nullptr);
    EXPECT_EQ(QString::fromStdU16String(rich::plainText(doc.page()->document)), "Text of One");

    // The first replacement has other bytes than the book, the second has none at all, like a file
    // cut short to nothing.
    for (const QByteArray& replacement : {QByteArray(64, '\xff'), QByteArray()}) {
        QFile file(path);
        // Overwrites the same file in place. A new file put under the old name would leave a
        // handle opened earlier reading the old bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(replacement);
        // Closed before the notes are read, so that the bytes have left the buffer and are in the
        // file.
        file.close();
        for (int32_t id : {1, 2, 3}) {
            SCOPED_TRACE(id);
            NoteNode* note = doc.book()->notes.FindNoteById(id);
            doc.focusNote(note);
            // The focus moves although the contents cannot be read, because the tree of notes is
            // already in memory.
            EXPECT_EQ(doc.focusedNote(), note);
            doc.LoadNote(*note);
            // There is still a page, an empty one, so a view has something to lay out.
            ASSERT_NE(doc.page(), nullptr);
            EXPECT_TRUE(rich::plainText(doc.page()->document).empty());
            // Exactly one problem each time: those of the page before are dropped and do not pile
            // up over the three notes.
            ASSERT_EQ(doc.pageProblems().size(), 1u);
            EXPECT_EQ(doc.pageProblems().front().message, kBookChangedOnDisk);
            EXPECT_EQ(doc.pageProblems().front().noteId, id);
        }
    }
}

TEST(ReaderDocument, PasswordGateAsksRemembersAndRefuses) {
    Reader r;
    r.prompts.answers = {"pw"};
    r.focus(5);
    EXPECT_FALSE(r.doc.noteRefused());
    r.focus(6);
    EXPECT_EQ(r.prompts.captions.size(), 1u) << "the same password opens without asking";
    EXPECT_EQ(r.shown.back(), 6);

    // Differs from the right password only in case, which is enough to be refused.
    r.prompts.answers = {"TWO"};
    r.focus(7);
    EXPECT_EQ(r.prompts.wrong, 1);
    EXPECT_EQ(r.focusedId(), 6) << "the focus goes back to the note on screen";
    EXPECT_EQ(r.returned, (std::vector<int32_t>{6}));
    // The refusal belonged to note 7. The note that has the focus again is open, so nothing is
    // refused any more.
    EXPECT_FALSE(r.doc.noteRefused());
    EXPECT_EQ(r.shown.back(), 6) << "a refused note is not shown";
    EXPECT_EQ(r.doc.history().entries().back(), 6) << "nor recorded";

    // Not needed if the gate works. Should it ask after all, this cancels and note 5 is not shown.
    r.prompts.answers = {std::nullopt};
    r.focus(5);  // "two" was never accepted: "pw" is still the remembered one
    // One prompt for note 5 and one for note 7. The visits to note 6 and back to note 5 asked
    // nothing.
    EXPECT_EQ(r.prompts.captions.size(), 2u);
    EXPECT_EQ(r.shown.back(), 5);
    // Once accepted, this password takes the place of "pw". Note 6 then has to ask again, gets a
    // cancel, and the focus returns to 7.
    r.prompts.answers = {"two"};
    r.focus(7);
    r.prompts.answers = {std::nullopt};
    r.focus(6);
    EXPECT_EQ(r.focusedId(), 7) << "accepting another password forgets the first";
    EXPECT_EQ(r.prompts.wrong, 1) << "cancel is not a wrong password";
}

TEST(ReaderDocument, ARefusedInitialNoteAsksAgainWhenFocusedAgain) {
    BookFixture f;
    f.page(nullptr, u"Secret")->record.changeRare().Password = ScramblePassword("pw");
    f.book.initialNoteId = 1;
    ScriptedPrompts prompts;
    ReaderDocument doc(prompts, kFirstOwnIcon);
    // No answer is queued, so the prompt for the initial note is cancelled. The book opens all the
    // same, with that note refused.
    ASSERT_TRUE(doc.openFile(f.write()));
    EXPECT_TRUE(doc.noteRefused());
    prompts.answers = {"pw"};
    // Focusing the focused note normally does nothing. While it is refused, this is how the user
    // gets another try.
    doc.focusNote(doc.focusedNote());
    // The first prompt came with the opening, the second with the focus above.
    EXPECT_EQ(prompts.captions.size(), 2u);
    EXPECT_FALSE(doc.noteRefused());
    // The note enters the history when it is opened, not when it was refused.
    EXPECT_EQ(doc.history().entries(), (std::vector<int32_t>{1}));
}

TEST(ReaderDocument, AProtectedInitialNoteWaitsForItsPassword) {
    BookFixture f;
    f.page(nullptr, u"Secret")->record.changeRare().Password = ScramblePassword("pw");
    f.book.initialNoteId = 1;
    ScriptedPrompts prompts;
    ReaderDocument doc(prompts, kFirstOwnIcon);
    std::vector<NoteNode*> pending, shown;
    QObject::connect(&doc, &ReaderDocument::notePending,
                     [&](NoteNode* n) { pending.push_back(n); });
    QObject::connect(&doc, &ReaderDocument::noteShown, [&](NoteNode* n) { shown.push_back(n); });
    ASSERT_TRUE(doc.openFile(f.write()));
    // A protected note is announced by notePending in place of noteShown, so a view can clear its
    // page without showing any of the contents.
    EXPECT_EQ(pending.size(), 1u);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(doc.focusedNote()->record.Name, u"Secret") << "focused but not shown";
    EXPECT_TRUE(doc.history().entries().empty());
}

TEST(ReaderDocument, BackAndForwardRecordNothing) {
    Reader r;
    r.focus(3);
    r.focus(4);
    // The history is 1, 3, 4 with the last entry current. The moves from here change the position
    // only, and the entries stay as they are.
    r.doc.actHistoryBackExecute();
    EXPECT_EQ(r.focusedId(), 3);
    r.doc.actHistoryBackExecute();
    EXPECT_EQ(r.focusedId(), 1);
    EXPECT_FALSE(r.doc.history().canGoBack());
    // At the first entry this neither moves nor shows anything again, as the log checked below has
    // no second 1 in a row.
    r.doc.actHistoryBackExecute();
    EXPECT_EQ(r.focusedId(), 1);
    r.doc.actHistoryForwardExecute();
    EXPECT_EQ(r.focusedId(), 3);
    EXPECT_EQ(r.doc.history().entries(), (std::vector<int32_t>{1, 3, 4}));
    // The first three are visits, the last three are back to 3, back to 1 and forward to 3.
    EXPECT_EQ(r.shown, (std::vector<int32_t>{1, 3, 4, 3, 1, 3}));
    r.focus(3);
    EXPECT_EQ(r.shown.size(), 6u) << "the focused note again is no move";
    // The current entry is 3 in the middle of 1, 3, 4, so visiting 2 drops the 4 behind it.
    r.focus(2);
    EXPECT_EQ(r.doc.history().entries(), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_FALSE(r.doc.history().canGoForward());
}

TEST(ReaderDocument, LinksToNotesByIdAndByName) {
    Reader r;
    using O = ReaderDocument::LinkOutcome;
    // The cases build on one another: focused is the note expected afterwards, and a link that
    // leads nowhere leaves the note of the case before. A dead link by id still counts as
    // Followed, while an unknown name gives NotFound.
    struct Case {
        const char* target;
        O outcome;
        int32_t focused;
        const char* anchor;
    } cases[] = {
        {"QUILLBOX://ID.4#intro", O::Followed, 4, "intro"},
        {"quillbox://id.2", O::Followed, 4, ""},  // a notebook is not a page
        {"quillbox://id.abc", O::Followed, 4, ""},
        {"quillbox://id.99", O::Followed, 4, ""},
        {"quillbox://go.NOTEBOOK", O::Followed, 2, ""},  // any kind, ASCII case ignored
        {"quillbox://go.alpha#a#b", O::Followed, 3, "a#b"},
        {"quillbox://go.Chapter Nine", O::NotFound, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        r.anchors.clear();
        const QString target(c.target);
        // The document has one call for each kind of link and the caller picks it, here by looking
        // for the "go." of a link by name.
        const O outcome = target.contains("go.", Qt::CaseInsensitive)
                              ? r.doc.followLinkByName(target)
                              : r.doc.followLinkById(target);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(r.focusedId(), c.focused);
        // A link without an anchor must not raise anchorRequested at all, not even with an empty
        // text.
        EXPECT_EQ(r.anchors, *c.anchor ? std::vector<QString>{c.anchor} : std::vector<QString>{});
    }
}

TEST(ReaderDocument, NamesFoldOnlyAsciiLetters) {
    BookFixture f;
    f.page(nullptr, u"Start");
    f.page(nullptr, u"\u00C4rger");
    ScriptedPrompts prompts;
    ReaderDocument doc(prompts, kFirstOwnIcon);
    ASSERT_TRUE(doc.openFile(f.write()));
    // The letters behind the first would match in either case, but U+00E4 and U+00C4 are different
    // characters to an ASCII comparison.
    EXPECT_EQ(doc.followLinkByName(QString::fromUtf16(u"quillbox://go.\u00E4rger")),
              ReaderDocument::LinkOutcome::NotFound);
    // The first letter is now the same character, and RGER matches rger by ASCII folding.
    EXPECT_EQ(doc.followLinkByName(QString::fromUtf16(u"quillbox://go.\u00C4RGER")),
              ReaderDocument::LinkOutcome::Followed);
}

TEST(ReaderDocument, ZoomStaysInRangeAndLaysThePageOutAgainWithoutReadingIt) {
    Reader r;
    // One visit so far, the initial note.
    const size_t visits = r.doc.history().entries().size();
    r.doc.ZoomIncreaseClick();
    EXPECT_EQ(r.doc.zoom(), 110);
    EXPECT_EQ(r.zooms, std::vector<int>{110});
    EXPECT_EQ(r.shown, std::vector<int32_t>{1}) << "the note is not read again";
    EXPECT_EQ(r.doc.history().entries().size(), visits + 1) << "showing it again is a visit";
    // A hundred steps of 10 would lead from 110 to 1110, so the upper limit of 1000 has to stop
    // them. On the way down the limit is 20.
    for (int i = 0; i < 100; ++i) r.doc.ZoomIncreaseClick();
    EXPECT_EQ(r.doc.zoom(), 1000);
    for (int i = 0; i < 100; ++i) r.doc.ZoomDecreaseClick();
    EXPECT_EQ(r.doc.zoom(), 20);
    const size_t zoomsBefore = r.zooms.size();
    // Already at the lower limit, so no zoomChanged follows.
    r.doc.ZoomDecreaseClick();
    EXPECT_EQ(r.zooms.size(), zoomsBefore) << "no change, nothing laid out again";
    r.doc.ZoomNormalClick();
    EXPECT_EQ(r.doc.zoom(), 100);

    // Moves the zoom off 100 so that the reset by the next book can be seen.
    r.doc.setZoom(150);
    BookFixture plain;  // no properties: zooming is not allowed
    plain.page(nullptr, u"Page");
    ASSERT_TRUE(r.doc.openFile(plain.write()));
    EXPECT_EQ(r.doc.zoom(), 100);
}

TEST(ReaderDocument, ProblemsOfTheBookAndOfThePage) {
    ScriptedPrompts prompts;
    ReaderDocument doc(prompts, kFirstOwnIcon);
    int changes = 0;
    QObject::connect(&doc, &ReaderDocument::problemsChanged, [&] { ++changes; });
    // open takes a loader and a name in place of a file, so the test can hand over a book that
    // already carries a problem found on loading.
    ASSERT_TRUE(doc.open(
        [](const LoadOptions&) -> Result<Book> {
            Book book;
            book.version = 40;
            // The ids are set by hand because this book is built without the fixture.
            book.notes.append(nullptr)->record.NoteId = 1;
            book.notes.append(nullptr)->record.NoteId = 2;
            book.diagnostics.push_back(
                {ErrorCode::Truncated, "a note's content runs past the end of the book", 4711, 2});
            return book;
        },
        "damaged.qbp"));
    ASSERT_EQ(doc.bookProblems().size(), 1u);
    EXPECT_EQ(doc.bookProblems()[0].offset, 4711);
    EXPECT_EQ(doc.bookProblems()[0].noteId, 2);
    EXPECT_EQ(changes, 1);

    // Raises no problemsChanged, as there are no page problems to drop yet. The next change
    // counted is the one for the added problem.
    doc.focusNote(doc.book()->notes.FindNoteById(1));
    // The problem itself names no note, so the id comes from the second argument.
    doc.addPageProblems({{ErrorCode::Inconsistent, "a drawing block is unknown", 12}}, 1);
    ASSERT_EQ(doc.pageProblems().size(), 1u);
    EXPECT_EQ(doc.pageProblems()[0].noteId, 1) << "a view's problem belongs to the note shown";
    EXPECT_EQ(changes, 2);
    // Leaving note 1 empties the page's list, which is the third change. The book's own problem
    // stays, although it concerns the note now shown.
    doc.focusNote(doc.book()->notes.FindNoteById(2));
    EXPECT_TRUE(doc.pageProblems().empty()) << "page problems go with their page";
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(doc.bookProblems().size(), 1u);
}

}  // namespace
}  // namespace qb::test
