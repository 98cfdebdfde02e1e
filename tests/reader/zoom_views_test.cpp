// Overviews and drawings at the reader's zoom and fitted to the window, through the
// window's commands and status bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "controls/plain_tip.h"
#include "document/reader_document.h"
#include "drawing/viewer/block_viewer.h"
#include "overview/mindscape.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// A book with one note of every kind the zoom touches, open in a window that is already shown and
// laid out.
struct ZoomFixture {
    BookFixture f;
    DialogScript dialogs;
    std::unique_ptr<TMainReaderForm> form;
    // The ids follow the order in which the constructor adds the notes, counting from 1: the
    // notebook, its three pages (2 to 4), the text page and the two drawings. A note added in
    // between shifts the ones after it.
    static constexpr int32_t kNotebook = 1, kFirstChild = 2, kPage = 5, kDrawing = 6,
                             kOtherDrawing = 7;

    ZoomFixture() {
        f.allowEverything();
        NoteNode* notebook = f.add(nullptr, nkNotebook, u"Cells");
        f.page(notebook, u"First");
        f.page(notebook, u"Second");
        f.page(notebook, u"A title far too long for the title band of its cell");
        f.page(nullptr, u"Text");
        f.add(nullptr, nkDrawing, u"Plan");
        f.add(nullptr, nkDrawing, u"Other plan");
        f.book.initialNoteId = kNotebook;
        form = std::make_unique<TMainReaderForm>(QStringList{f.write()});
        form->ApplyBookProperties();
        form->resize(640, 420);
        form->show();
        // Lets the layout settle, so that the views have their final sizes before a test measures
        // them.
        QApplication::processEvents();
    }

    void focus(int32_t id) {
        form->vst()->focusNode(form->document()->book()->notes.FindNoteById(id));
    }
    int32_t focusedId() const { return form->vst()->focusedNode()->record.NoteId; }
    QString status() const { return form->zoomPanel()->text(); }
    TMindscape& overview() const { return *form->overview(); }
    drawing::TBlockViewer& viewer() const { return *form->blockViewer(); }
    // The paper's size in pixels at the scale now shown. It is not rounded, so comparisons with
    // whole-pixel widget sizes need a small tolerance.
    QSizeF pageOnScreen() const {
        const auto& paper = viewer().document()->Paper;
        return QSizeF(paper.Width, paper.Height) * viewer().pixelsPerUnit();
    }
};

// Sends one wheel event with Ctrl held straight to the given widget. A delta of 120 is one notch
// away from the person and -120 one notch back. For a scrolling view the target is its viewport,
// where real wheel events arrive.
void ctrlWheel(QWidget& view, int delta) {
    QWheelEvent e(QPointF(20, 20), view.mapToGlobal(QPointF(20, 20)), {}, QPoint(0, delta),
                  Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &e);
}

TEST(ZoomViews, OverviewZoomsWithTheReaderAndKeysAndTooltipsFollow) {
    ZoomFixture z;
    TMindscape& overview = z.overview();
    const TmmObjectBase& first = *overview.Cells()[0];
    // At 100% a cell's rectangle on screen has the cell's own size, the measure for the doubled
    // one below.
    ASSERT_EQ(overview.viewRect(first).size(), QSize(first.Width, first.Height));

    z.form->document()->setZoom(200);
    EXPECT_EQ(overview.scale(), 2);
    EXPECT_EQ(overview.viewRect(first).size(), QSize(first.Width, first.Height) * 2);
    EXPECT_EQ(z.status(), "200%");

    const TmmObjectBase& cut = *overview.Cells()[2];
    // The point is taken from the zoomed rectangle, so the tooltip is right only if the view
    // allows for the scale when it looks for the cell under the mouse.
    const QPoint title = overview.viewRect(cut).topLeft() + QPoint(40, 8);
    QHelpEvent hover(QEvent::ToolTip, title, overview.mapToGlobal(title));
    QApplication::sendEvent(&overview, &hover);
    EXPECT_EQ(QToolTip::text(), plainTip(cut.Caption))
        << "the cut title under the mouse at this zoom";

    overview.setFocus();
    // Right three times and Left once go through cells 0, 1, 2 and back to 1, so Return opens the
    // notebook's second page.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(&overview, key);
    QTest::keyClick(&overview, Qt::Key_Return);
    EXPECT_EQ(z.focusedId(), ZoomFixture::kFirstChild + 1) << "the keys walk the zoomed cells";

    // Return has left the overview for a page, so the notebook is focused again before the wheel
    // is tried. One notch takes the zoom from 200 to 210, and a notch back over the drawing
    // returns it to 200, as both views change the same zoom.
    z.focus(ZoomFixture::kNotebook);
    ctrlWheel(overview, 120);
    EXPECT_EQ(z.form->document()->zoom(), 210) << "Ctrl+wheel over the overview";
    z.focus(ZoomFixture::kDrawing);
    ctrlWheel(*z.viewer().viewport(), -120);
    EXPECT_EQ(z.form->document()->zoom(), 200) << "Ctrl+wheel over the drawing";
    EXPECT_EQ(z.viewer().shownScale(), 2);
}

// A book that does not allow zooming, opened after another was zoomed, shows every view
// at normal size, as the status bar says.
TEST(ZoomViews, ABookWithoutZoomOpensEveryViewAtNormalSize) {
    ZoomFixture z;
    z.form->document()->setZoom(200);
    BookFixture fixed;
    fixed.allowEverything();
    // Set after allowEverything(), so that zooming alone is withdrawn from what the book allows.
    fixed.book.properties.AllowZoom = 0;
    NoteNode* notebook = fixed.add(nullptr, nkNotebook, u"Cells");
    fixed.page(notebook, u"Inside");
    fixed.add(nullptr, nkDrawing, u"Plan");
    fixed.book.initialNoteId = 1;
    ASSERT_TRUE(z.form->LoadBookFile(fixed.write("fixed.qbp")));
    EXPECT_EQ(z.status(), "100%");
    EXPECT_EQ(z.overview().scale(), 1);
    // Note 3 is the drawing: the notebook is 1 and the page inside it 2.
    z.focus(3);
    EXPECT_EQ(z.viewer().shownScale(), 1);
}

// Fit to Window holds for overviews and drawings as for pictures, from note to note, and
// the status bar shows the scale that fits while such a view shows.
TEST(ZoomViews, FitToWindowFitsOverviewsAndDrawingsAcrossNotes) {
    ZoomFixture z;
    z.form->document()->setZoom(200);
    z.form->actions().actFitToWindow->trigger();

    TMindscape& overview = z.overview();
    const TmmObjectBase& last = *overview.Cells().back();
    // The margin grows with the view, so it is scaled before it is added to the last cell's edge.
    // The + 1 below is needed because QRect::right() is the last pixel inside the rectangle, not
    // the edge after it.
    const int margin = static_cast<int>(std::lround(overview.Margins.right * overview.scale()));
    EXPECT_NEAR(overview.viewRect(last).right() + 1 + margin, overview.width() - 16, 1)
        << "the cells fill the width";
    EXPECT_EQ(z.status(), QString("Fit %1%").arg(std::lround(overview.scale() * 100)));

    z.focus(ZoomFixture::kPage);
    EXPECT_EQ(z.status(), "200%") << "the page's text keeps the zoom";

    for (int32_t drawing : {ZoomFixture::kDrawing, ZoomFixture::kOtherDrawing}) {
        SCOPED_TRACE(drawing);
        z.focus(drawing);
        const QSize room = z.viewer().viewport()->size();
        const QSizeF page = z.pageOnScreen();
        EXPECT_LE(page.width(), room.width() + 0.5);
        EXPECT_LE(page.height(), room.height() + 0.5);
        // Both sides have to fit, and the tighter one has to fill the view to within a pixel.
        // Together these rule out a page that is cut off as well as one that is smaller than it
        // could be.
        EXPECT_TRUE(std::abs(page.width() - room.width()) < 1 ||
                    std::abs(page.height() - room.height()) < 1)
            << "the whole page fills the view one way";
        EXPECT_EQ(z.viewer().verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(z.status(), QString("Fit %1%").arg(std::lround(z.viewer().shownScale() * 100)));
    }

    const QString before = z.status();
    // The fit is worked out again when the view is resized, not only when a note is opened. In
    // this larger window the height is the side that limits the page.
    z.form->resize(900, 700);
    QApplication::processEvents();
    EXPECT_NEAR(z.pageOnScreen().height(), z.viewer().viewport()->height(), 1)
        << "a larger window fits a larger page";
    EXPECT_NE(z.status(), before);

    z.focus(ZoomFixture::kNotebook);
    EXPECT_TRUE(overview.fitsToWindow());
    EXPECT_TRUE(z.status().startsWith("Fit"));

    // The second trigger switches fitting off and brings back the 200% set at the start. The
    // drawing is not on show at that moment, yet it must have the same scale when it is opened
    // next.
    z.form->actions().actFitToWindow->trigger();
    EXPECT_EQ(overview.scale(), 2);
    EXPECT_EQ(z.status(), "200%");
    z.focus(ZoomFixture::kDrawing);
    EXPECT_EQ(z.viewer().shownScale(), 2);
}

}  // namespace
}  // namespace qb::test
