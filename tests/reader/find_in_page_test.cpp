// Find in page: the find bar under the page (marks, position, wrapping, keys), and the
// window it replaced, kept behind a setting: the find counter, the options, the "regex:"
// check, the two warnings, its keys, and the one instance the main window keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "controls/color_scheme.h"
#include "display/page_view.h"
#include "reader/find_bar.h"
#include "reader/find_in_page_form.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

const QString kNoResults = "No results were found in this current document.";
const QString kNoMore = "No more results found.";

// Puts the search window over a bare text box, with no main window around it. The page is declared
// before the form because the form's constructor is given its address.
struct FindFixture {
    DialogScript dialogs;
    QTextEdit page;
    // A guarded pointer, since the window can free itself when closed. It then turns null and the
    // delete in the destructor does nothing.
    QPointer<TeSearchForm> form;

    explicit FindFixture(const QString& text) : form(new TeSearchForm(&page, nullptr)) {
        page.setPlainText(text);
    }
    ~FindFixture() { delete form; }

    void type(const QString& text) { form->UserSearch()->setText(text); }
    // Where the selection starts after one Find, -1 when a message was shown instead.
    int find() {
        // A search that fails shows a message, so a growing message list is what tells a failed
        // find from a successful one.
        const size_t shown = dialogs.messages.size();
        form->Button1Click();
        if (dialogs.messages.size() != shown) return -1;
        // -2 means that neither a message nor a selection came up, a value no case expects, so a
        // silent failure can't pass for a warning.
        return page.textCursor().hasSelection() ? page.textCursor().selectionStart() : -2;
    }
    QString lastMessage() const {
        return dialogs.messages.empty() ? QString() : dialogs.messages.back().text;
    }
};

TEST(FindInPage, FindsOneOccurrenceAfterTheOther) {
    struct Case {
        const char* what;
        QString text;
        bool wholeWords;
        bool caseSensitive;
        std::vector<int> starts;  // one Find each; -1 a warning
        QString warning;
    };
    // In "cat catalogue cat" the text "cat" starts at 0, 4 and 14, and the one at 4 is only part
    // of a word. A search that runs out after a hit warns with kNoMore and starts over at 0, while
    // one that never hit anything warns with kNoResults each time.
    const Case cases[] = {
        {"whole words: the third find fails, the fourth starts over",
         "cat",
         true,
         false,
         {0, 14, -1, 0},
         kNoMore},
        {"inside words too", "cat", false, false, {0, 4, 14, -1, 0}, kNoMore},
        {"letter case ignored", "CAT", true, false, {0, 14}, {}},
        {"letter case kept", "CAT", true, true, {-1, -1}, kNoResults},
        {"missing", "dog", true, false, {-1}, kNoResults},
        {"regex: checked, then searched literally", "regex:cat", true, false, {0, 14}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FindFixture f("cat catalogue cat");
        f.form->search_wholewords()->setChecked(c.wholeWords);
        f.form->search_incase()->setChecked(c.caseSensitive);
        f.type(c.text);
        std::vector<int> starts;
        // The number of expected starts also sets how often Find is pressed.
        for (size_t i = 0; i < c.starts.size(); ++i) starts.push_back(f.find());
        EXPECT_EQ(starts, c.starts);
        // Cases that never run out expect an empty warning, which is what lastMessage gives when
        // nothing was shown.
        EXPECT_EQ(f.lastMessage(), c.warning);
        for (const DialogScript::Message& m : f.dialogs.messages) EXPECT_EQ(m.kind, mkWarning);
    }
}

TEST(FindInPage, ARegexSearchIsCheckedFirst) {
    FindFixture f("The quick brown fox jumped");
    // The bracket is never closed, so the pattern is invalid. This gives the error kind, not the
    // warning of a search without results.
    f.type("regex:[a-z");
    EXPECT_EQ(f.find(), -1);
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].kind, mkError);
    EXPECT_EQ(f.dialogs.messages[0].text,
              "There is an error in the regular expression search syntax.");
    EXPECT_FALSE(f.page.textCursor().hasSelection());

    f.type("regex:fox");
    // The prefix is dropped before the search: "fox" starts at 16, after "The quick brown ".
    EXPECT_EQ(f.find(), 16);
    EXPECT_EQ(f.page.textCursor().selectedText(), "fox");
    // As a pattern this would match "brown". Taken literally, with the dot as a dot, it is not on
    // the page.
    f.type("regex:br.wn");
    EXPECT_EQ(f.find(), -1) << "the pattern is searched for as it stands";
    EXPECT_EQ(f.lastMessage(), kNoResults);
    // The same broken bracket stands behind other words here, so no syntax check runs and the
    // whole text is simply not found.
    f.type("a regex:[ later");
    EXPECT_EQ(f.find(), -1);
    EXPECT_EQ(f.dialogs.messages.back().kind, mkWarning) << "only a leading regex: is checked";
}

TEST(FindInPage, ButtonsAndCounterFollowTheText) {
    FindFixture f("cat catalogue cat");
    EXPECT_FALSE(f.form->Button1()->isEnabled());
    EXPECT_FALSE(f.form->MMButton1()->isEnabled());
    f.type("cat");
    EXPECT_TRUE(f.form->Button1()->isEnabled());
    // Text alone enables Button1. MMButton1 waits until something has been found.
    EXPECT_FALSE(f.form->MMButton1()->isEnabled());
    EXPECT_EQ(f.find(), 0);
    EXPECT_EQ(f.find(), 14);
    EXPECT_EQ(f.form->findCounter(), 2);
    EXPECT_TRUE(f.form->MMButton1()->isEnabled());

    // Setting the same text again would not count as a change for the line edit, so the text goes
    // through "cats" and back. Ending on the old text must still reset the counter and the start
    // position.
    f.type("cats");
    f.type("cat");
    EXPECT_EQ(f.form->findCounter(), 0);
    EXPECT_FALSE(f.form->MMButton1()->isEnabled());
    EXPECT_EQ(f.find(), 0) << "after an edit the next find starts at the top";
    f.type("");
    EXPECT_FALSE(f.form->Button1()->isEnabled());
}

TEST(FindInPage, EnterFindsAndEscapeCloses) {
    FindFixture f("cat catalogue cat");
    bool closed = false;
    QObject::connect(f.form, &TeSearchForm::closed, [&closed] { closed = true; });
    f.form->show();
    f.type("cat");
    QTest::keyClick(f.form->UserSearch(), Qt::Key_Return);
    EXPECT_EQ(f.page.textCursor().selectionStart(), 0);
    // Key_Enter is the key on the number pad and Key_Return the main one. Both must find, and the
    // second press goes on from the first hit to 14.
    QTest::keyClick(f.form->UserSearch(), Qt::Key_Enter);
    EXPECT_EQ(f.page.textCursor().selectionStart(), 14);
    EXPECT_EQ(f.form->UserSearch()->text(), "cat");
    QTest::keyClick(f.form->UserSearch(), Qt::Key_Escape);
    EXPECT_TRUE(closed);
    // Deferred deletions normally wait for an event loop, which this test doesn't run, so they are
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.form.isNull()) << "the window frees itself when closed";
}

TEST(FindInPage, TheWindowKeepsOneInstanceAndTheThemeColour) {
    DialogScript dialogs;
    BookFixture book;
    book.allowEverything();
    NoteNode* page = book.page(nullptr, u"Page");
    page->record.ContentFormat = kContentRtf;
    const std::string rtf = "{\\rtf1\\ansi cat catalogue cat\\par}";
    page->record.ContentStream.assign(rtf.begin(), rtf.end());
    book.book.initialNoteId = 1;
    TMainReaderForm form({book.write()});
    // Chooses the separate window over the find bar, and is set before the search actions are
    // first triggered.
    form.findInPageWindow = true;
    form.ApplyBookProperties();
    ASSERT_TRUE(form.actions().actSearchOnPage->isEnabled());

    form.actions().actFindNextOnPage->trigger();
    TeSearchForm* opened = form.eSearchForm();
    ASSERT_NE(opened, nullptr) << "F3 without a search text opens the window";
    form.actions().actSearchOnPage->trigger();
    EXPECT_EQ(form.eSearchForm(), opened);
    // Counting the children also catches a second window that was created but isn't the one the
    // form points to.
    EXPECT_EQ(form.findChildren<TeSearchForm*>().size(), 1);

    opened->UserSearch()->setText("cat");
    form.actions().actFindNextOnPage->trigger();
    // The first trigger selects the word at 0. The second skips "catalogue" at 4 and lands on 14.
    form.actions().actFindNextOnPage->trigger();
    EXPECT_EQ(form.rv()->textCursor().selectedText(), "cat");
    EXPECT_EQ(form.rv()->textCursor().selectionStart(), 14);

    // The window is already open, so the new colour has to reach it as well, with light text
    // chosen to suit the dark background.
    form.chooseThemeColor(QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(opened->palette().color(QPalette::Window), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(opened->palette().color(QPalette::WindowText), QColor(0xE8, 0xE8, 0xE8));

    opened->Button3()->click();
    // The form lets go of the window at once, although the object itself is only freed by the
    // deferred deletion delivered next.
    EXPECT_EQ(form.eSearchForm(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form.actions().actSearchOnPage->trigger();
    EXPECT_NE(form.eSearchForm(), nullptr) << "a new window after the last one closed";
    EXPECT_TRUE(dialogs.messages.empty());
}

// A page with "cat catalogue cat" three times over, shown in a window.
struct FindBarFixture {
    DialogScript dialogs;
    BookFixture book;
    std::unique_ptr<TMainReaderForm> form;

    FindBarFixture() {
        book.allowEverything();
        NoteNode* page = book.page(nullptr, u"Page");
        page->record.ContentFormat = kContentRtf;
        // The word "cat" stands here four times if letter case is ignored and three times if "Cat"
        // is left out. "catalogue" adds one more when parts of words count. The numbers expected
        // in the find bar tests come from this text.
        const std::string rtf = "{\\rtf1\\ansi cat catalogue Cat\\par cat\\par dog cat.\\par}";
        page->record.ContentStream.assign(rtf.begin(), rtf.end());
        book.book.initialNoteId = 1;
        form = std::make_unique<TMainReaderForm>(QStringList{book.write()});
        form->ApplyBookProperties();
        form->show();
        // Keyboard focus is only reported inside the active window, and these tests check which
        // widget has it.
        QApplication::setActiveWindow(form.get());
    }
    FindBar& bar() const { return *form->findBar(); }
    QString position() const { return bar().position()->text(); }
    // The matches are marked as extra selections of the page, so their number is the number of
    // marks.
    int marks() const { return int(form->rv()->extraSelections().size()); }
    void type(const QString& text) const {
        // The box is emptied first and then typed into key by key, so the bar searches after every
        // letter as it would for a reader.
        bar().textBox()->clear();
        QTest::keyClicks(bar().textBox(), text);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const {
        QTest::keyClick(bar().textBox(), k, m);
    }
};

TEST(FindBar, MarksEveryMatchAsYouTypeAndWrapsAtTheEnds) {
    FindBarFixture f;
    f.form->actions().actSearchOnPage->trigger();
    ASSERT_TRUE(f.bar().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.bar().textBox());
    f.type("ca");
    EXPECT_EQ(f.position(), "No matches") << "whole words: \"ca\" is no word here";
    EXPECT_EQ(f.marks(), 0);
    f.type("cat");
    // Typing already makes the first match the current one, so three presses of Return lead from 1
    // to 4 and the fourth wraps round.
    EXPECT_EQ(f.position(), "1 of 4");
    EXPECT_EQ(f.marks(), 4);
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.position(), "4 of 4");
    EXPECT_TRUE(f.bar().note()->text().isEmpty());
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.position(), "1 of 4");
    EXPECT_EQ(f.bar().note()->text(), "Reached the end of the page, continued from the top.");
    // Going back from the first match wraps to the last, and the note names the other direction.
    f.key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(f.position(), "4 of 4");
    EXPECT_EQ(f.bar().note()->text(), "Reached the top of the page, continued from the bottom.");
    f.form->actions().actFindNextOnPage->trigger();  // F3
    EXPECT_EQ(f.position(), "1 of 4");
    f.form->actions().actFindPreviousOnPage->trigger();  // Shift+F3
    EXPECT_EQ(f.position(), "4 of 4");

    // Changing an option searches anew and starts at the first match again: the position was 4 of
    // 4, and without "Cat" three are left.
    f.bar().matchCase()->setChecked(true);
    EXPECT_EQ(f.position(), "1 of 3");
    // Letter case still counts here, so the four are the three words "cat" and the start of
    // "catalogue".
    f.bar().wholeWords()->setChecked(false);
    EXPECT_EQ(f.position(), "1 of 4") << "catalogue too";
    EXPECT_TRUE(f.dialogs.messages.empty()) << "the bar says it all, no message box";
}

TEST(FindBar, RegexTextIsCheckedThenFoundLiterallyAndEscapeGivesThePageBack) {
    FindBarFixture f;
    f.form->actions().actSearchOnPage->trigger();
    // A broken pattern is reported in the bar's own note and marks nothing. The next valid text
    // must clear that note again.
    f.type("regex:[a-z");
    EXPECT_EQ(f.bar().note()->text(), "There is an error in the regular expression search syntax.");
    EXPECT_EQ(f.marks(), 0);
    f.type("regex:dog");
    EXPECT_EQ(f.position(), "1 of 1");
    EXPECT_TRUE(f.bar().note()->text().isEmpty());
    // A very long text, half of a surrogate pair and a run of punctuation must each end as an
    // ordinary search without a match.
    for (const QString& odd : {QString(10000, 'x'), QString(QChar(0xD800)), QString("'; --")}) {
        f.bar().textBox()->setText(odd);
        EXPECT_EQ(f.position(), "No matches");
    }
    // Escape has to undo everything the bar did to the page: the marks go, and the focus returns
    // to the text.
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.bar().isVisible());
    EXPECT_EQ(f.marks(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f.form->rv());
    EXPECT_TRUE(f.dialogs.messages.empty());
}

TEST(FindBar, OpensWithTheSelectionAndFollowsThePageShown) {
    FindBarFixture f;
    // The find call returns a cursor with "dog" selected. Once it is the page's cursor, the bar
    // takes its text as the search text.
    QTextCursor dog = f.form->rv()->document()->find("dog");
    f.form->rv()->setTextCursor(dog);
    f.form->actions().actSearchOnPage->trigger();
    EXPECT_EQ(f.bar().textBox()->text(), "dog");
    EXPECT_EQ(f.position(), "1 of 1");
    // The bar stays open while the page is replaced, so the search has to run again on the new
    // document and drop the old marks.
    f.form->rv()->setPageDocument(std::make_unique<QTextDocument>("no animals here"));
    EXPECT_EQ(f.position(), "No matches");
    EXPECT_EQ(f.marks(), 0);
}

TEST(FindInPage, ABookWithoutSearchingOffersNoFind) {
    DialogScript dialogs;
    BookFixture book;
    book.allowEverything();
    // Turned off after allowEverything, which would otherwise grant it again, so searching is the
    // one thing this book denies.
    book.book.properties.AllowSearch = 0;
    book.page(nullptr, u"Page");
    TMainReaderForm form({book.write()});
    form.ApplyBookProperties();
    EXPECT_FALSE(form.actions().actSearchOnPage->isEnabled());
    EXPECT_FALSE(form.actions().actFindNextOnPage->isEnabled());
}

}  // namespace
}  // namespace qb::test
