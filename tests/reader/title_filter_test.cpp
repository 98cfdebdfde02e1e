// The title filter above the Contents tree, typed into as a person does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <map>
#include <string>

#include "document/reader_document.h"
#include "reader/navigator_view.h"
#include "reader/title_filter_box.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// Welcome
// Part One              (stored open)
//   Chapter 1 Beginnings
//     Section Alpha
//     Section Beta
//   Chapter 2 Crossing
// Part Two
//   Chapter 10 Endings
//   Appendix
struct FilterFixture {
    BookFixture f;
    DialogScript dialogs;
    // Declared last so that the window is destroyed before the dialog script and the book fixture.
    std::unique_ptr<TMainReaderForm> form;

    FilterFixture() {
        f.page(nullptr, u"Welcome");
        NoteNode* one = f.add(nullptr, nkNotebook, u"Part One");
        // Only Part One is stored open, so the unfiltered tree shows five rows: Welcome, Part One,
        // its two chapters and Part Two.
        one->record.Expanded = true;
        NoteNode* first = f.page(one, u"Chapter 1 Beginnings");
        f.page(first, u"Section Alpha");
        f.page(first, u"Section Beta");
        f.page(one, u"Chapter 2 Crossing");
        NoteNode* two = f.add(nullptr, nkNotebook, u"Part Two");
        f.page(two, u"Chapter 10 Endings");
        f.page(two, u"Appendix");
        f.book.initialNoteId = 1;
        open();
    }
    void open() {
        // The old window goes before the book is written again and loaded into a new one. Note
        // pointers taken from the old window's book are invalid after this.
        form.reset();
        form = std::make_unique<TMainReaderForm>(QStringList{f.write()});
        form->resize(640, 420);
        form->show();
        // Keyboard focus needs an active window; without one QApplication::focusWidget would not
        // report the tree or the edit.
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }

    NavigatorView& tree() const { return *form->vst(); }
    QLineEdit& edit() const { return *form->titleFilter()->edit(); }
    QLabel& status() const { return *form->titleFilter()->status(); }
    // Gives the first note with exactly this name in the loaded book, or null when there is none.
    NoteNode* note(const std::u16string& name) const {
        NoteNode* found = nullptr;
        form->document()->book()->notes.forEach([&](NoteNode& n) {
            if (!found && n.record.Name == name) found = &n;
        });
        return found;
    }
    void type(const QString& text) {
        // Starts from an empty box, so the filter then passes through each prefix of the text as
        // the keys arrive.
        edit().clear();
        QTest::keyClicks(&edit(), text);
    }

    // The rows a person sees, top to bottom, one dot per level: "Part One|.Chapter 2".
    std::string visibleRows() const {
        QStringList rows;
        const QAbstractItemModel* model = tree().model();
        // indexBelow steps to the next row on show and skips children of closed rows. With no rows
        // the first index is invalid and the result is an empty string.
        for (QModelIndex i = model->index(0, 0); i.isValid(); i = tree().indexBelow(i)) {
            int depth = 0;
            for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) ++depth;
            rows << QString(depth, '.') + i.data().toString();
        }
        return rows.join('|').toStdString();
    }
    // Each note's own flag and whether the view shows it open.
    std::map<const NoteNode*, std::pair<bool, bool>> expansion() const {
        // Keyed by note pointer, so two snapshots compare only while the same book stays loaded.
        std::map<const NoteNode*, std::pair<bool, bool>> state;
        form->document()->book()->notes.forEach([&](NoteNode& n) {
            state[&n] = {n.expanded, tree().isExpanded(tree().navigatorModel()->indexOf(&n))};
        });
        return state;
    }
};

TEST(TitleFilter, TypingKeepsMatchesWithTheirAncestors) {
    FilterFixture t;
    EXPECT_EQ(t.edit().placeholderText(), "Filter titles");
    EXPECT_EQ(t.edit().accessibleName(), "Filter titles");
    struct Row {
        QString typed;
        QString rows;
        QString status;
        bool pasted = false;  // keys cannot carry a lone surrogate, nor 10,000 need be pressed
    };
    // Every typed word must start some word of the same title, in any order and case. "chapter 1"
    // therefore also finds "Chapter 10 Endings", while "one section" finds nothing, since "One"
    // stands only in the parent's title. Text without any word, such as "!?!", matches nothing.
    const Row rows[] = {
        {"section", "Part One|.Chapter 1 Beginnings|..Section Alpha|..Section Beta",
         "2 titles match"},
        {"BETA sec", "Part One|.Chapter 1 Beginnings|..Section Beta", "1 title matches"},
        {"chapter 1", "Part One|.Chapter 1 Beginnings|Part Two|.Chapter 10 Endings",
         "2 titles match"},
        {"part", "Part One|Part Two", "2 titles match"},
        {"one section", "", "No titles match"},
        {"zzz", "", "No titles match"},
        {"!?!", "", "No titles match"},
        {QString(QChar(0xD800)), "", "No titles match", true},
        {QString(10000, 'x'), "", "No titles match", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.left(40).toStdString());
        if (row.pasted)
            t.edit().setText(row.typed);
        else
            t.type(row.typed);
        EXPECT_EQ(t.visibleRows(), row.rows.toStdString());
        EXPECT_FALSE(t.status().isHidden());
        EXPECT_EQ(t.status().text(), row.status);
    }
    EXPECT_LT(t.edit().text().size(), 10000) << "a pasted text is cut";
    t.type("   ");
    EXPECT_TRUE(t.status().isHidden()) << "blanks filter nothing";
    // Chapter 1 is closed again although the filter had opened it to show its sections.
    EXPECT_EQ(t.visibleRows(),
              "Welcome|Part One|.Chapter 1 Beginnings|.Chapter 2 Crossing|Part Two");
}

TEST(TitleFilter, EnterOpensTheFirstMatchAndEscapeRestoresTheTree) {
    FilterFixture t;
    const std::string before = t.visibleRows();
    const auto expansion = t.expansion();
    t.form->MMButton14Click();  // full screen, which Escape also leaves
    t.edit().setFocus();
    t.type("section");
    // Part One and Chapter 1 stand above it in the tree but are only ancestors; Enter goes to the
    // first title that matches.
    QTest::keyClick(&t.edit(), Qt::Key_Return);
    NoteNode* alpha = t.note(u"Section Alpha");
    EXPECT_EQ(t.form->document()->focusedNote(), alpha);
    EXPECT_EQ(t.tree().focusedNode(), alpha);
    EXPECT_EQ(t.tree().currentIndex(), t.tree().navigatorModel()->indexOf(alpha));

    QTest::keyClick(&t.edit(), Qt::Key_Escape);
    EXPECT_TRUE(t.edit().text().isEmpty());
    EXPECT_TRUE(t.form->isFullScreen()) << "the filter took the first Escape";
    EXPECT_TRUE(t.status().isHidden());
    EXPECT_EQ(t.visibleRows(), before);
    EXPECT_EQ(t.expansion(), expansion) << "neither the flags nor the view changed";
    EXPECT_EQ(t.tree().focusedNode(), alpha) << "still focused, under its closed chapter";
    EXPECT_EQ(t.form->document()->focusedNote(), alpha);
    QTest::keyClick(&t.edit(), Qt::Key_Escape);
    EXPECT_FALSE(t.form->isFullScreen()) << "an empty filter leaves Escape to the window";
}

TEST(TitleFilter, DownEntersTheTreeAndAHiddenFocusedNoteStaysFocused) {
    FilterFixture t;
    NoteNode* welcome = t.note(u"Welcome");
    t.edit().setFocus();
    t.type("endings");
    EXPECT_FALSE(t.tree().currentIndex().isValid()) << "Welcome has no row";
    EXPECT_EQ(t.tree().focusedNode(), welcome) << "but the commands still act on it";

    t.form->TBItem11Click();  // Next Note, to a note the filter hides
    NoteNode* one = t.note(u"Chapter 1 Beginnings");
    EXPECT_EQ(t.form->document()->focusedNote(), one);
    EXPECT_EQ(t.tree().focusedNode(), one);
    // The count covers pages only: nine notes less the two notebooks, with Chapter 1 second after
    // Welcome.
    EXPECT_EQ(t.form->RzPanel1()->text(), "2 of 7");

    QTest::keyClick(&t.edit(), Qt::Key_Down);
    NoteNode* endings = t.note(u"Chapter 10 Endings");
    EXPECT_EQ(QApplication::focusWidget(), &t.tree());
    // Down skips Part Two, the top row, because only its child matches.
    EXPECT_EQ(t.tree().focusedNode(), endings);
    EXPECT_EQ(t.form->document()->focusedNote(), endings);
}

TEST(TitleFilter, ManyMatchesStayClosedAndOpeningThemChangesNoFlag) {
    FilterFixture t;
    NoteNode* many = t.f.add(nullptr, nkNotebook, u"Many");
    // One more than the limit up to which matches are opened by themselves.
    const int count = static_cast<int>(TitleFilterBox::kOpenMatchesUpTo) + 1;
    for (int i = 0; i < count; ++i) t.f.page(many, u"Item " + QString::number(i).toStdU16String());
    t.open();
    t.type("item");
    EXPECT_EQ(t.visibleRows(), "Many");
    EXPECT_EQ(t.status().text(), QString("%1 titles match; open the rows to see them").arg(count));
    // Looked up again because the window loaded its own copy from the file; the pointer above
    // belongs to the fixture's book.
    NoteNode* shown = t.note(u"Many");
    t.tree().expand(t.tree().navigatorModel()->indexOf(shown));
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // prefix check.
    EXPECT_EQ(t.visibleRows().rfind("Many|.Item 0|.Item 1|", 0), 0u);
    EXPECT_FALSE(shown->expanded);
    QTest::keyClick(&t.edit(), Qt::Key_Escape);
    // A row opened by hand under the filter does not stay open once the filter is gone.
    EXPECT_FALSE(t.tree().isExpanded(t.tree().navigatorModel()->indexOf(shown)));
}

TEST(TitleFilter, AnotherBookStartsUnfiltered) {
    FilterFixture t;
    t.type("section");
    BookFixture other;
    other.page(nullptr, u"Section of another book");
    other.page(nullptr, u"Second");
    ASSERT_TRUE(t.form->LoadBookFile(other.write("other.qbp")));
    EXPECT_TRUE(t.edit().text().isEmpty());
    EXPECT_TRUE(t.status().isHidden());
    // "Second" does not match the earlier "section", so its row shows that the old filter is
    // really gone and not just the text in the box.
    EXPECT_EQ(t.visibleRows(), "Section of another book|Second");
    t.type("second");
    EXPECT_EQ(t.visibleRows(), "Second") << "the names of the new book";
}

}  // namespace
}  // namespace qb::test
