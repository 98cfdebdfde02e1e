/*
 * Drives a shown overview with synthetic clicks, keys, resizes and hover events, then checks
 * focus, signals, scroll bars and cell positions. Time comes from a counter in the fixture, so the
 * double-click limit is tested without waiting. Clicks are given in view coordinates, which match
 * the document until a test scrolls or zooms. Tests that change cells directly call ArrangeCells
 * or UpdateView afterwards, so that positions, bars and buffer catch up.
 */
#include "overview/mindscape.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <cmath>

#include "controls/plain_tip.h"
#include "qt_test_app.h"

namespace qb {
namespace {

class Mindscape : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<TMindscape>();
        view->ReadOnly = true;
        // The view reads its clock from this counter, which moves forward in click() and nowhere
        // else.
        view->setTickSource([this] { return ticks; });
        view->resize(400, 300);
        view->show();
    }

    // The default step of 1000 ms is longer than the double-click limit, so successive clicks
    // count as separate ones unless a test passes a shorter step.
    void click(QPoint at, uint32_t advanceMs = 1000) {
        ticks += advanceMs;
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    }

    // Declared before the view so that it is destroyed after it, because the view's tick source
    // reads it.
    uint32_t ticks = 100000;
    std::unique_ptr<TMindscape> view;
};

TEST_F(Mindscape, AddCellGivesRunningIdsCaptionsAndCentredPlacement) {
    TmmObjectBase* first = view->AddCell(-1, -1);
    TmmObjectBase* second = view->AddCell(30, 40);
    EXPECT_EQ(first->Id, 1);
    EXPECT_EQ(second->Id, 2);
    EXPECT_EQ(first->Caption, "Cell 1");
    EXPECT_EQ(second->Caption, "Cell 2");
    // A position of -1 asks for the centre of the view: (400 - 100) / 2 = 150 and (300 - 75) / 2 =
    // 112, with the half dropped.
    EXPECT_EQ(QPoint(first->Left, first->Top), QPoint(150, 112));
    EXPECT_EQ(QPoint(second->Left, second->Top), QPoint(30, 40));
    EXPECT_EQ(first->UniqueName.size(), 36);
    EXPECT_NE(first->UniqueName, second->UniqueName);
    EXPECT_EQ(view->FindCellById(2), second);
    EXPECT_EQ(view->FindCellById(3), nullptr);
}

TEST_F(Mindscape, ClearCellsResetsBackgroundAndRestartsIds) {
    view->AddCell(0, 0);
    view->BackgroundColor = 0xFF123456;
    view->BackgroundPicture = QImage(8, 8, QImage::Format_ARGB32);
    view->BackgroundPictureMode = TBackgroundPictureMode::bpmStretched;
    // A cell is focused first, so that clearing has a focus to drop. Otherwise the view would keep
    // pointing at a deleted cell.
    click({50, 30});
    ASSERT_NE(view->FocusedCell(), nullptr);
    view->ClearCells();
    EXPECT_TRUE(view->Cells().empty());
    EXPECT_EQ(view->FocusedCell(), nullptr);
    EXPECT_TRUE(view->BackgroundPicture.isNull());
    EXPECT_EQ(view->BackgroundColor, 0xFFFFFFFFu);
    EXPECT_EQ(view->BackgroundPictureMode, TBackgroundPictureMode::bpmTiledScrolling);
    EXPECT_FALSE(view->ShowBackgroundPicture);
    EXPECT_EQ(view->AddCell(0, 0)->Id, 1);
}

TEST_F(Mindscape, ResizeRearrangesAndPlacesTheBars) {
    for (int i = 0; i < 5; ++i) view->AddCell(0, 0);
    view->resize(300, 200);
    // Two cells fit in a width of 300, which puts the fifth in the third row at 10 + 85 + 85 =
    // 180.
    EXPECT_EQ(QPoint(view->Cells()[4]->Left, view->Cells()[4]->Top), QPoint(10, 180));
    // The bars are 16 thick and leave one pixel at each end. The vertical one is 200 - 2 - 16 =
    // 182 long, because the horizontal bar takes the bottom 16.
    EXPECT_EQ(view->verticalBar()->geometry(), QRect(284, 1, 16, 182));
    EXPECT_EQ(view->horizontalBar()->geometry(), QRect(1, 183, 282, 16));
    EXPECT_TRUE(view->verticalBar()->isVisibleTo(view.get()));
    // The maximum is the extent less the view size. The last row ends at 180 + 75 = 255, which
    // gives 365 - 200 = 165. The second column ends at 220, which gives 330 - 300 = 30.
    EXPECT_EQ(view->verticalBar()->maximum(), (10 + 255 + 100) - 200);
    EXPECT_TRUE(view->horizontalBar()->isVisibleTo(view.get()));
    EXPECT_EQ(view->horizontalBar()->maximum(), (10 + 220 + 100) - 300);
    view->resize(700, 200);
    EXPECT_EQ(view->Cells()[4]->Top, 10);
    // In one row the cells end at 10 + 4 × 110 + 100 = 550, and 10 + 550 + 100 = 660 fits in 700.
    EXPECT_FALSE(view->horizontalBar()->isVisibleTo(view.get())) << "nothing to scroll";
    EXPECT_EQ(view->horizontalBar()->value(), 0);
    EXPECT_EQ(view->verticalBar()->geometry(), QRect(684, 1, 16, 198))
        << "the vertical bar takes the corner the horizontal one left";
    view->resize(700, 400);
    EXPECT_FALSE(view->verticalBar()->isVisibleTo(view.get()));
}

TEST_F(Mindscape, AWideCellShowsTheHorizontalBar) {
    view->AddCell(0, 0)->Width = 900;
    // The width is set after the cell was added, so the layout and then the bars have to be
    // brought up to date by hand.
    view->ArrangeCells();
    view->UpdateView();
    EXPECT_EQ(view->Cells()[0]->Left, 10);
    EXPECT_TRUE(view->horizontalBar()->isVisibleTo(view.get()));
    EXPECT_EQ(view->horizontalBar()->pageStep(), 400);
}

TEST_F(Mindscape, ClickFocusesTheTopmostCellWithinItsEdgeBands) {
    TmmObjectBase* lower = view->AddCell(100, 100);
    TmmObjectBase* upper = view->AddCell(150, 120);
    view->AutoArrange = false;
    QSignalSpy downs(view.get(), &TMindscape::mouseDown);
    QSignalSpy ups(view.get(), &TMindscape::mouseUp);
    // This point lies in both cells, and the one added later is on top.
    click({160, 130});
    EXPECT_EQ(view->FocusedCell(), upper);
    EXPECT_TRUE(upper->Selected);
    EXPECT_FALSE(lower->Selected);
    // x 120 is left of the upper cell's edge band, which starts at 145, so the lower cell's bottom
    // band takes the hit.
    click({120, 178});  // 3 pixels below the lower cell
    EXPECT_EQ(view->FocusedCell(), lower);
    EXPECT_FALSE(upper->Selected);
    click({120, 181});  // 6 pixels below
    EXPECT_EQ(view->FocusedCell(), nullptr);
    EXPECT_FALSE(lower->Selected);
    EXPECT_EQ(downs.count(), 3);
    EXPECT_EQ(ups.count(), 3);
}

TEST_F(Mindscape, ScrollingShiftsDocumentPoints) {
    view->AutoArrange = false;
    TmmObjectBase* far = view->AddCell(100, 700);
    view->UpdateView();
    QSignalSpy scrolls(view.get(), &TMindscape::scrolled);
    view->verticalBar()->setValue(600);
    EXPECT_EQ(scrolls.count(), 1);
    // With the view scrolled by 600, y 120 is document row 720, inside the cell that covers 700 to
    // 774.
    click({120, 120});
    EXPECT_EQ(view->FocusedCell(), far);
}

TEST_F(Mindscape, WhenTheContentShrinksTheBufferFollowsTheBar) {
    view->AutoArrange = false;
    TmmObjectBase* top = view->AddCell(10, 10);
    top->BodyColor = 0xFF00FF00;
    TmmObjectBase* far = view->AddCell(100, 700);
    view->UpdateView();
    view->verticalBar()->setValue(500);
    far->Top = 100;
    // The content is now 10 + 175 + 100 = 285 high and fits in 300, so the bar hides and the
    // offset must return to 0. The buffer is read without another paint call, so UpdateView itself
    // must have repainted it at the new position.
    view->UpdateView();
    EXPECT_FALSE(view->verticalBar()->isVisibleTo(view.get()));
    EXPECT_EQ(view->scrollPosition(), QPoint(0, 0));
    EXPECT_EQ(view->buffer().pixel(50, 50), 0xFF00FF00u);
}

TEST_F(Mindscape, ItsOwnDoubleClickFiresWithin500MsAndSkipsTheSecondPress) {
    view->AutoArrange = false;
    TmmObjectBase* a = view->AddCell(10, 10);
    TmmObjectBase* b = view->AddCell(200, 10);
    QSignalSpy doubles(view.get(), &TMindscape::doubleClicked);
    QSignalSpy ups(view.get(), &TMindscape::mouseUp);
    click({20, 20});
    // The control goes by time alone: the second press is on another cell and still counts as a
    // double-click. The limit is exclusive, as 499 ms counts and 500 ms below does not.
    click({210, 20}, 499);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(view->FocusedCell(), a);  // the second press focused nothing
    EXPECT_FALSE(b->Selected);
    EXPECT_EQ(ups.count(), 1);  // its mouse-up was swallowed
    click({210, 20}, 500);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(view->FocusedCell(), b);
}

TEST_F(Mindscape, FocusedCellChangedOnlyFromTheCellsTopLeftCorner) {
    view->AutoArrange = false;
    view->AddCell(100, 100);
    QSignalSpy changed(view.get(), &TMindscape::focusedCellChanged);
    click({150, 150});
    EXPECT_EQ(changed.count(), 0);
    // The click before this one fell in the same cell and sent nothing. The signal depends on how
    // near the press is to the top left corner, here 17 pixels, and not on whether the focus moves
    // to another cell.
    click({117, 117});
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(Mindscape, CursorIsAHandOverCells) {
    view->AutoArrange = false;
    view->AddCell(100, 100);
    QTest::mouseMove(view.get(), {150, 150});
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(view.get(), {20, 20});
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

// Hovering a cell's title shows the whole caption only when the cell cuts it.
TEST_F(Mindscape, ACutCaptionShowsInATooltip) {
    TmmObjectBase* shortTitle = view->AddCell(10, 10);
    shortTitle->Caption = "Short";
    TmmObjectBase* longTitle = view->AddCell(10, 150);
    longTitle->Caption = "A caption far too long to fit the title band of one small cell";
    for (const TmmObjectBase* cell : {shortTitle, longTitle}) {
        SCOPED_TRACE(cell->Caption.toStdString());
        const QPoint title(cell->Left + 20, cell->Top + 5);
        // The event is sent directly to skip the hover delay. The point is 5 rows below the cell's
        // top, inside the 20-row title band.
        QHelpEvent hover(QEvent::ToolTip, title, view->mapToGlobal(title));
        QApplication::sendEvent(view.get(), &hover);
        EXPECT_EQ(QToolTip::text(), cell == longTitle ? plainTip(cell->Caption) : QString());
    }
}

// At a zoom the cells, their titles and pictures grow, fewer fit in a row, and the
// mouse, the keys and the tooltips find the cells where they are shown.
TEST_F(Mindscape, ZoomScalesCellsRearrangesRowsAndKeepsHitsRight) {
    for (int i = 0; i < 4; ++i) view->AddCell(0, 0)->BodyColor = 0xFF00FF00;
    view->Cells()[3]->Caption = "A caption far too long to fit the title band of one small cell";
    view->ArrangeCells();
    view->UpdateView();
    // The third cell ends at 10 + 2 × 110 + 100 = 330. A fourth would end at 440, past the view's
    // 400.
    ASSERT_EQ(view->Cells()[2]->Top, 10) << "three cells in a row at their own size";
    QSignalSpy scales(view.get(), &TMindscape::scaleChanged);

    // At zoom 2 the view is at most 200 document pixels wide, and a second cell in the row would
    // end at 220, so each cell gets its own row.
    view->setZoom(2);
    EXPECT_EQ(view->scale(), 2);
    EXPECT_EQ(scales.count(), 1);
    EXPECT_EQ(view->Cells()[1]->Left, 10) << "one cell in a row of half the width";
    const QRect shown = view->viewRect(*view->Cells()[1]);
    EXPECT_EQ(shown.size(), QSize(200, 150));
    // The buffer is read without an explicit paint call, so changing the zoom must already have
    // repainted it.
    EXPECT_EQ(view->buffer().pixel(shown.center()), 0xFF00FF00u) << "the body is painted scaled";

    click(shown.center());
    EXPECT_EQ(view->FocusedCell(), view->Cells()[1].get());
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_End);
    const QRect last = view->viewRect(*view->Cells()[3]);
    EXPECT_EQ(view->FocusedCell(), view->Cells()[3].get());
    EXPECT_TRUE(view->rect().contains(last.topLeft())) << "the key scrolls the cell into view";

    // The offset is in view pixels. At zoom 2 the title band is 40 high, so 10 down is well inside
    // it.
    const QPoint title = last.topLeft() + QPoint(60, 10);
    QHelpEvent hover(QEvent::ToolTip, title, view->mapToGlobal(title));
    QApplication::sendEvent(view.get(), &hover);
    EXPECT_EQ(QToolTip::text(), plainTip(view->Cells()[3]->Caption));
}

TEST_F(Mindscape, FitToWindowFillsTheWidthWhateverTheZoom) {
    struct Case {
        const char* name;
        bool arranged;
        int cellWidth;
    } cases[] = {{"two arranged cells grow", true, 100},
                 {"a wide stored cell shrinks", false, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearCells();
        // Fitting is switched off again because the previous case left it on, and the zoom of 3
        // set below would then have no effect.
        view->setFitToWindow(false);
        view->AutoArrange = c.arranged;
        for (int i = 0; i < (c.arranged ? 2 : 1); ++i) view->AddCell(1, 20)->Width = c.cellWidth;
        if (c.arranged) view->ArrangeCells();
        view->setZoom(3);
        view->setFitToWindow(true);
        const TmmObjectBase& right = *view->Cells().back();
        const int margin = static_cast<int>(std::lround(view->Margins.right * view->scale()));
        // QRect::right() is the last pixel inside, so 1 is added to reach the edge. With the
        // scaled margin it should meet the 16-pixel bar at 384, give or take one pixel of
        // rounding.
        EXPECT_NEAR(view->viewRect(right).right() + 1 + margin, 400 - 16, 1)
            << "the rows end at the vertical bar";
        EXPECT_FALSE(view->horizontalBar()->isVisibleTo(view.get()));
        const double fitted = view->scale();
        view->setZoom(1);
        EXPECT_EQ(view->scale(), fitted) << "the zoom waits while the view fits";
    }
    view->resize(600, 300);
    // The 900-wide cell of the last case is still there and ends at 901. Margin aside, the scale
    // was about 384 / 901 = 0.43 and can now grow to about 584 / 901 = 0.65.
    EXPECT_GT(view->scale(), 0.6) << "a wider view fits a larger scale";
}

}  // namespace
}  // namespace qb
