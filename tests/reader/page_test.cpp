// The page through the window: content formats, anchors, keys, zoom, and the panels of
// the other note kinds.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include "book/packed_stream.h"
#include "display/hit_mark_overlay.h"
#include "display/image_view.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "overview/mindscape.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"
#include "richtext/note_content.h"
#include "richtext/qt/rich_text_document.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"

namespace qb::test {
namespace {

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// A shown window on a book of seven notes, one for each content format and for the other kinds the
// tests need. Ids follow the order of creation and are noted beside each line; the tests use these
// bare numbers, so a new note must be added at the end. The members' order matters too: the form
// is declared last, so the dialog script is in place before it is built and outlives it.
struct PageFixture {
    BookFixture f;
    DialogScript dialogs;
    std::unique_ptr<TMainReaderForm> form;

    PageFixture() {
        f.allowEverything();
        NoteNode* rtf = f.page(nullptr, u"Rtf");  // 1
        rtf->record.ContentFormat = kContentRtf;
        rtf->record.ContentStream =
            bytesOf("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 Hello RTF\\par}");

        // Notes 2 and 3 hold the same sample page, once packed and once plain, so a difference
        // between them can only come from the unpacking. The sample also supplies the "middle"
        // anchor, the tab and the pictures that later tests look for.
        const rich::RichPage sample = rich::sampleRichPage();
        const std::vector<uint8_t> rvf = rich::writeRvf(sample.document, &sample.styles);
        NoteNode* packed = f.page(nullptr, u"Packed");  // 2
        packed->record.ContentFormat = kContentPackedRvf;
        packed->record.ContentStream = TCompAlgo_Zip().Pack(rvf);
        NoteNode* plain = f.page(nullptr, u"Plain");  // 3
        plain->record.ContentFormat = 0;
        plain->record.ContentStream = rvf;

        NoteNode* notebook = f.add(nullptr, nkNotebook, u"Notebook");  // 4
        f.page(notebook, u"Child page");                               // 5
        f.add(notebook, nkOther, u"Hidden from the overview");         // 6
        // Has no content of its own. The picture test fills it in, and the notebook test relies on
        // an empty image being shown without a message box.
        f.add(notebook, nkImage, u"Child image");                      // 7
        f.book.initialNoteId = 1;
        form = std::make_unique<TMainReaderForm>(QStringList{f.write()});
        form->ApplyBookProperties();
        // Small on purpose: the scrolling tests need the sample page to be taller than the view,
        // or every scroll position would be 0.
        form->resize(420, 260);
        form->show();
        // Lets the pending show and resize events run, so that sizes and scroll ranges are settled
        // before a test reads them.
        QApplication::processEvents();
    }

    TkaruRichView* rv() const { return form->rv(); }
    // Goes through the navigator, as a reader's own choice of a note would, so the window switches
    // its panels and loads the page.
    void focus(int32_t id) {
        form->vst()->focusNode(form->document()->book()->notes.FindNoteById(id));
    }
    int32_t focusedId() const { return form->vst()->focusedNode()->record.NoteId; }
};

TEST(Page, EveryContentFormatReads) {
    PageFixture p;
    EXPECT_TRUE(p.rv()->toPlainText().contains("Hello RTF"));
    // Note 1 was shown when the book opened, and showing a note stamps its time of viewing.
    EXPECT_GT(p.form->document()->book()->notes.FindNoteById(1)->record.LastViewed, 0.0);
    p.focus(3);
    const QString plain = p.rv()->toPlainText();
    EXPECT_FALSE(plain.trimmed().isEmpty());
    p.focus(2);
    EXPECT_EQ(p.rv()->toPlainText(), plain) << "packed RVF shows what plain RVF shows";
}

TEST(Page, AnchorsKeysAndZoom) {
    PageFixture p;
    // The link names both a note and an anchor in it, so the window has to change from note 1 to
    // note 3 before it can scroll.
    p.form->OpenLink("quillbox://id.3#middle");
    EXPECT_EQ(p.focusedId(), 3);
    const int atAnchor = p.rv()->scrollPosition();
    EXPECT_GT(atAnchor, 0) << "scrolled to the checkpoint";
    EXPECT_FALSE(p.rv()->GoToCheckpoint("no such anchor"));

    // Goes to the top of the page, the known start from which one press of Down is measured as 16
    // pixels.
    p.form->TBItem7Click();
    EXPECT_EQ(p.rv()->scrollPosition(), 0);
    QTest::keyClick(p.rv(), Qt::Key_Down);
    EXPECT_EQ(p.rv()->scrollPosition(), 16);
    QTest::keyClick(p.rv(), Qt::Key_Up);
    EXPECT_EQ(p.rv()->scrollPosition(), 0);
    // Goes to the bottom, where the next click, Page Down, has nowhere left to go and must neither
    // move the page nor change the note.
    p.form->TBItem8Click();
    const int bottom = p.rv()->scrollPosition();
    EXPECT_EQ(bottom, p.rv()->maxScrollPosition());
    p.form->TBItem47Click();
    EXPECT_EQ(p.rv()->scrollPosition(), bottom) << "Page Down at the end stays";

    // From page 3 this lands on page 5, past notebook 4 that stands between them in the tree.
    QTest::keyClick(p.rv(), Qt::Key_Space);
    EXPECT_EQ(p.focusedId(), 5) << "Space is Next Note";
}

TEST(Page, LinksToAnchorsOfThePageScrollThere) {
    std::string rtf = "{\\rtf1 ";
    // Forty paragraphs on each side keep the mark away from both ends in a view 200 pixels high,
    // so its position can be told from the top and from the bottom.
    for (int i = 0; i < 40; ++i) rtf += "Before the mark.\\par ";
    rtf += "Mark{\\super\\chftn{\\footnote\\pard{\\super\\chftn} The note.}}\\par ";
    for (int i = 0; i < 40; ++i) rtf += "After the mark.\\par ";
    const rich::RichPage page = rich::loadPage(kContentRtf, bytesOf(rtf + "}"));
    TkaruRichView view;
    view.resize(300, 200);
    view.setPageDocument(rich::buildTextDocument(page));
    view.show();
    QApplication::processEvents();
    // Collects the links the view passes on. It stays empty as long as the anchors are found on
    // the page itself.
    QStringList jumps;
    QObject::connect(&view, &TkaruRichView::rvJump,
                     [&](const QString& target) { jumps += target; });

    // The signal is emitted by hand in place of a mouse click. _ftn1 is the footnote's text and
    // _ftnref1 its mark in the running text.
    emit view.anchorClicked(QUrl("#_ftn1"));
    EXPECT_EQ(view.scrollPosition(), view.maxScrollPosition()) << "the note's text ends the page";
    emit view.anchorClicked(QUrl("#_ftnref1"));
    EXPECT_GT(view.scrollPosition(), 0);
    EXPECT_LT(view.scrollPosition(), view.maxScrollPosition()) << "back at the mark";
    EXPECT_TRUE(jumps.isEmpty());
    emit view.anchorClicked(QUrl("#nowhere"));
    EXPECT_EQ(jumps, QStringList{"#nowhere"}) << "an anchor the page lacks is a link as before";
}

// A page far longer than the view, with a bookmark and a word of its own near the end.
rich::RichPage longPage() {
    std::string rtf = "{\\rtf1 ";
    // Enough paragraphs that laying out all of them is clearly different from laying out the first
    // screen.
    for (int i = 0; i < 3000; ++i)
        rtf += "Paragraph " + std::to_string(i) + " of a long page, in many words.\\par ";
    rtf += "{\\*\\bkmkstart late}Late words: Zanzibar.\\par ";
    // Keeps the bookmark off the last lines, so reaching it is not the same as scrolling to the
    // very bottom.
    for (int i = 0; i < 20; ++i) rtf += "The end comes.\\par ";
    return rich::loadPage(kContentRtf, bytesOf(rtf + "}"));
}

// A fresh view on the long page in the state right after its first painting. No events are
// processed, so whatever layout work is left for later has not been done yet, and the tests can
// see how far the first screen went.
struct LongPageView {
    TkaruRichView view;
    explicit LongPageView(const rich::RichPage& page) {
        view.resize(300, 200);
        view.setPageDocument(rich::buildTextDocument(page));
        view.show();
        view.grab();  // the first screen painted, no event handled yet
    }
    // A block's layout has no lines until it has been laid out, so a count of zero means the block
    // was not reached.
    bool laidOut(const QTextBlock& block) const { return block.layout()->lineCount() > 0; }
    // Tests the middle of the cursor's rectangle, so a line that is slightly clipped at the edge
    // still counts as shown.
    bool shows(const QTextCursor& at) const {
        return view.viewport()->rect().contains(view.cursorRect(at).center());
    }
};

// Each block below makes its own view, because reaching for the end of the page lays it out and
// would spoil the next check.
TEST(Page, LongPagesAreLaidOutAsFarAsShownAndReachableAtOnce) {
    const rich::RichPage page = longPage();
    {
        LongPageView v(page);
        EXPECT_TRUE(v.laidOut(v.view.document()->firstBlock()));
        EXPECT_FALSE(v.laidOut(v.view.document()->lastBlock())) << "laid out as far as shown";
        // Must be read before maxScrollPosition(), which lays out the rest of the page to find the
        // true bottom. This value is still the estimate, and may be off by less than a factor of
        // two: for a bottom of 60000 it has to lie between 30000 and 120000.
        const int expected = v.view.verticalScrollBar()->maximum();
        const int bottom = v.view.maxScrollPosition();
        EXPECT_TRUE(v.laidOut(v.view.document()->lastBlock()));
        EXPECT_GT(expected, bottom / 2) << "the scroll bar spans the whole page meanwhile";
        EXPECT_LT(expected, bottom * 2);
    }
    {
        LongPageView v(page);
        // Asks for the bottom straight after the first painting, when most of the page has no
        // exact height yet.
        v.view.scrollToPosition(v.view.maxScrollPosition());
        QTextCursor end(v.view.document());
        end.movePosition(QTextCursor::End);
        EXPECT_TRUE(v.shows(end)) << "the page's own bottom, not an estimate of it";
        EXPECT_EQ(v.view.scrollPosition(), v.view.maxScrollPosition());
    }
    {
        LongPageView v(page);
        ASSERT_TRUE(v.view.find("Zanzibar"));
        EXPECT_TRUE(v.shows(v.view.textCursor())) << "found and scrolled into view";
    }
    {
        LongPageView v(page);
        ASSERT_TRUE(v.view.GoToCheckpoint("late"));
        // Finds the text beside the bookmark through the document, not the view, so the lookup
        // itself does not scroll.
        const QTextCursor late = v.view.document()->find("Late words");
        EXPECT_TRUE(v.shows(late));
    }
    {
        LongPageView v(page);
        HitMarkOverlay marks(v.view);
        // The word occurs in all 3000 numbered paragraphs, so marking every hit would force the
        // whole page to be laid out.
        marks.setWords({u"paragraph"});
        v.view.grab();
        EXPECT_FALSE(marks.visibleMarks().empty());
        EXPECT_FALSE(v.laidOut(v.view.document()->lastBlock())) << "marks only what shows";
    }
}

// The dark theme chosen with a long page open: the page is recoloured where it stands
// and laid out again only as far as it shows, the reader's place kept; and back.
TEST(Page, ReadingColoursSwitchOnALongPageWithoutLayingItAllOut) {
    LongPageView v(longPage());
    QTextDocument* page = v.view.document();
    // Halfway down the page, so that keeping the place cannot be confused with staying at the top.
    v.view.scrollToTextPosition(page->findBlockByNumber(1500).position());
    v.view.grab();
    const int top = v.view.topTextPosition();
    ASSERT_GT(top, 0);
    // The text colour at the remembered position, read from the document itself. The position
    // stays meaningful because the same document is recoloured, not replaced, which the loop
    // checks.
    auto topColor = [&] {
        return page->findBlock(top).begin().fragment().charFormat().foreground().color();
    };
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        v.view.setReadingColors({dark, false});
        v.view.grab();
        EXPECT_EQ(v.view.document(), page);
        EXPECT_EQ(v.view.topTextPosition(), top) << "the reader's place is kept";
        // Lightness runs from 0 to 255, so the text must be in the light half under the dark theme
        // and in the dark half after switching back.
        EXPECT_EQ(topColor().lightness() > 128, dark);
        EXPECT_FALSE(v.laidOut(page->lastBlock())) << "laid out as far as shown";
    }
}

TEST(Page, NotebooksShowTheirChildrenAsCells) {
    PageFixture p;
    p.focus(4);
    EXPECT_TRUE(p.form->findChild<QWidget*>("PanelRVE")->isHidden());
    EXPECT_FALSE(p.form->findChild<QWidget*>("PanelNotebook")->isHidden());
    // Of the notebook's three children, page 5 and image 7 get a cell and note 6 does not,
    // although the image is empty.
    ASSERT_EQ(p.form->overview()->Cells().size(), 2u) << "notes that show nothing get no cell";
    p.focus(6);
    EXPECT_FALSE(p.form->findChild<QWidget*>("PanelRVE")->isHidden())
        << "a note that shows nothing";
    EXPECT_TRUE(p.form->findChild<QWidget*>("PanelNotebook")->isHidden());
    EXPECT_TRUE(p.rv()->document()->isEmpty()) << "shows an empty page";
    p.focus(7);
    EXPECT_FALSE(p.form->findChild<QWidget*>("PanelImage")->isHidden());
    EXPECT_TRUE(p.dialogs.messages.empty());
}

// The horizontal space a tab takes in the laid-out page: where the text after it
// starts, less where the tab starts.
qreal tabWidth(QTextDocument* page) {
    // Looks for the sample's line with "a tab." and measures the first tab in it. If no block
    // fits, the -1 returned below fails the caller's check for more than 2 pixels.
    for (QTextBlock b = page->begin(); b.isValid(); b = b.next()) {
        const int tab = static_cast<int>(b.text().indexOf('\t'));
        if (tab < 0 || !b.text().contains("a tab.")) continue;
        page->documentLayout()->blockBoundingRect(b);  // lays the block out
        const QTextLine line = b.layout()->lineForTextPosition(tab);
        return line.cursorToX(tab + 1) - line.cursorToX(tab);
    }
    return -1;
}

TEST(Page, ZoomKeepsTabsAndThePlaceOnThePage) {
    PageFixture p;
    p.form->resize(700, 300);
    p.focus(3);
    // Covers sizes above and below 100%, since the tab must keep a visible width however the text
    // is scaled.
    for (int zoom : {100, 150, 200, 80}) {
        SCOPED_TRACE(zoom);
        p.form->document()->setZoom(zoom);
        EXPECT_GT(tabWidth(p.rv()->document()), 2.0) << "with a tab, not witha tab";
    }

    p.form->document()->setZoom(100);
    // Starts from the top, so that the position checked below comes from the jump to the anchor
    // and not from the earlier zooming.
    p.form->TBItem7Click();
    ASSERT_TRUE(p.rv()->GoToCheckpoint("middle"));
    // A few pixels in: the very first row may be the spacing above the paragraph.
    const QPoint nearTop(5, 4);
    // Remembers the paragraph by its text, because its pixel position changes with every zoom
    // step.
    const QString topLine = p.rv()->cursorForPosition(nearTop).block().text();
    ASSERT_GT(p.rv()->scrollPosition(), 0);
    // The three handlers run one after another on the same page, and the place is checked after
    // each, so a small drift in one step would carry over into the next.
    for (auto step : {&ReaderDocument::ZoomIncreaseClick, &ReaderDocument::ZoomDecreaseClick,
                      &ReaderDocument::ZoomNormalClick}) {
        (p.form->document()->*step)();
        EXPECT_GT(p.rv()->scrollPosition(), 0) << "no jump back to the top";
        EXPECT_EQ(p.rv()->cursorForPosition(nearTop).block().text(), topLine)
            << "the paragraph at the top stays there";
    }
}

TEST(Page, ZoomKeysWheelAndStatus) {
    PageFixture p;
    QApplication::setActiveWindow(p.form.get());  // shortcuts act in the active window
    p.focus(3);
    EXPECT_EQ(p.form->zoomPanel()->text(), "100%");
    // The cases form a chain, each starting from the zoom the one before left: 100, 110, 120, 110,
    // 100, 110 and back to 100. Reordering them or dropping one changes the expected numbers.
    struct Case {
        QKeySequence keys;
        int zoom;
    } cases[] = {
        {QKeySequence("Ctrl++"), 110}, {QKeySequence("Ctrl+="), 120}, {QKeySequence("Ctrl+-"), 110},
        {QKeySequence("Ctrl+0"), 100}, {QKeySequence("F9"), 110},     {QKeySequence("F7"), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toString().toStdString());
        QTest::keySequence(p.form.get(), c.keys);
        EXPECT_EQ(p.form->document()->zoom(), c.zoom);
        EXPECT_EQ(p.form->zoomPanel()->text(), QString("%1%").arg(c.zoom));
    }

    // Sends a wheel turn with Ctrl held to the viewport, where a real one arrives. In Qt's units
    // 120 is one notch of a usual mouse wheel.
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(20, 20), p.rv()->viewport()->mapToGlobal(QPointF(20, 20)), {},
                      QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(p.rv()->viewport(), &e);
    };
    wheel(120);
    EXPECT_EQ(p.form->document()->zoom(), 110) << "Ctrl+wheel is the reader's zoom";
    // The font size after the wheel must equal the size that setZoom(110) gives. Had the text
    // browser also applied its own zoom, the wheel's result would differ while the percentage
    // still read 110.
    const qreal wheeled = p.rv()->document()->defaultFont().pointSizeF();
    // Goes through 100 first, so that 110 is applied anew and not skipped as already set.
    p.form->document()->setZoom(100);
    p.form->document()->setZoom(110);
    EXPECT_EQ(p.rv()->document()->defaultFont().pointSizeF(), wheeled)
        << "no browser zoom on top of the reader's";
    wheel(-120);
    EXPECT_EQ(p.form->document()->zoom(), 100);
}

TEST(Page, PicturesZoomWithTheTextOrFitTheWindow) {
    PageFixture p;
    NoteNode* image = p.form->document()->book()->notes.FindNoteById(7);
    // Puts a 40 by 40 picture into the open book's own record. This has to happen before note 7 is
    // focused, since the content is read when the note is shown.
    image->record.ContentStream = filledPicture(40, Qt::red, "PNG");
    p.focus(7);
    TImgView32* view = p.form->ivDoodle();
    EXPECT_EQ(view->shownSize(), QSize(40, 40));
    p.form->document()->setZoom(200);
    EXPECT_EQ(view->shownSize(), QSize(80, 80));
    // Turns fitting on. The zoom is still 200 here, but the view's size now decides: in a viewport
    // of 400 by 200 the square picture would become 200 by 200.
    p.form->actions().actFitToWindow->trigger();
    const QSize room = view->viewport()->size();
    EXPECT_EQ(view->shownSize(), QSize(40, 40).scaled(room, Qt::KeepAspectRatio))
        << "fit to window fills the view whole";
    // The same action turns fitting off again, after which the picture follows the zoom as before.
    p.form->actions().actFitToWindow->trigger();
    p.form->document()->setZoom(100);
    EXPECT_EQ(view->shownSize(), QSize(40, 40));
}

TEST(Page, CopiedTextHoldsNoInvisibleOrObjectCharacters) {
    PageFixture p;
    p.focus(3);
    const QString shown = p.rv()->toPlainText();
    // U+200B is the zero-width space and U+FFFC the object replacement character. The assertion
    // makes sure the page really contains both, as their absence from the copied text would
    // otherwise prove nothing.
    ASSERT_TRUE(shown.contains(QChar(0x200B)) && shown.contains(QChar(0xFFFC)))
        << "the page has anchors and pictures";
    p.rv()->selectAll();
    p.form->actions().actCopy->trigger();
    const QString copied = QApplication::clipboard()->text();
    // The tab must come through the copying, so only the invisible and object characters are
    // dropped, not control characters in general.
    EXPECT_TRUE(copied.contains("Boxed paragraph with\ta tab."));
    EXPECT_FALSE(copied.contains(QChar(0x200B)));
    EXPECT_FALSE(copied.contains(QChar(0xFFFC)));
    EXPECT_TRUE(copied.startsWith("Sample page")) << copied.left(20).toStdString();
}

}  // namespace
}  // namespace qb::test
