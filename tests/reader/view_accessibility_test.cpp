/*
 * Checks what a screen reader is told about two views that paint their own content: overview cells
 * as list items, and a drawing's texts as static text on a canvas. Each test fills a view, asks
 * QAccessible for the view's interface and compares its children with the data put in. The
 * interface is then kept while the view's content is cleared or replaced, so child counts and
 * names must follow what the view holds at that moment. The fixture installs the support first,
 * because the interfaces are queried as soon as the views are shown.
 */
#include "reader/view_accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "drawing/sample_documents.h"
#include "drawing/viewer/block_viewer.h"
#include "overview/mindscape.h"
#include "qt_test_app.h"

namespace qb {
namespace {

class ViewAccessibility : public ::testing::Test {
protected:
    void SetUp() override { installViewAccessibility(); }
};

TEST_F(ViewAccessibility, OverviewCellsAreListItemsNamedByTheirTitles) {
    TMindscape view;
    view.ReadOnly = true;
    view.resize(500, 300);
    view.show();
    const QString titles[] = {"Chapter one", "Chapter two", "Appendix"};
    // The cells start at x = 10, 130 and 250 in one row, so the order of adding is also the order
    // from left to right that the arrow keys follow below.
    for (int i = 0; i < 3; ++i) {
        TmmObjectBase* cell = view.AddCell(10 + 120 * i, 10);
        cell->Caption = titles[i];
        cell->Text = "About " + titles[i];
    }
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item, list->child(i)) << "one interface per cell, kept";
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), titles[i]);
        EXPECT_EQ(item->text(QAccessible::Description), "About " + titles[i]);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        // The rectangle and childAt() both use screen coordinates, so the centre of a cell's own
        // rectangle has to lead back to that cell.
        const QRect r = item->rect();
        EXPECT_EQ(list->childAt(r.center().x(), r.center().y()), item);
    }

    // The keyboard walks the cells; the focused one is the selected one; Return opens it.
    struct Step {
        Qt::Key key;
        int selected;
    };
    // The first Right selects cell 0 instead of stepping past it. Down from the last cell and Left
    // from the first leave the selection where it is, without wrapping round.
    const Step steps[] = {{Qt::Key_Right, 0}, {Qt::Key_Right, 1}, {Qt::Key_End, 2},
                          {Qt::Key_Down, 2},  {Qt::Key_Home, 0},  {Qt::Key_Left, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        QTest::keyClick(&view, step.key);
        EXPECT_EQ(view.FocusedCell(), view.Cells()[step.selected].get());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bool(list->child(i)->state().selected), i == step.selected);
    }
    // Cell 0 is focused after the last step, and Return has to raise the same signal as a double
    // click, exactly once.
    QSignalSpy opened(&view, &TMindscape::doubleClicked);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(opened.count(), 1);

    // Taken before the cells go: the pointer is used again after ClearCells(), so the interface
    // must outlive its cell and answer isValid() with false.
    QAccessibleInterface* first = list->child(0);
    view.ClearCells();
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_FALSE(first->isValid()) << "a cell that went away says so";
}

TEST_F(ViewAccessibility, DrawingExposesItsTextBlocks) {
    auto document = std::make_unique<drawing::BlockDocument>();
    const std::u16string texts[] = {u"North gate", u"South gate"};
    for (int i = 0; i < 2; ++i) {
        auto text = std::make_unique<drawing::TextBlock>();
        text->Text = texts[i];
        drawing::placeBlock(*text, 10, 10 + 30 * i, 60, 20);
        document->root().AddChild(std::move(text));
    }
    document->root().AddChild(std::make_unique<drawing::TextBlock>());  // empty: not read out
    drawing::TBlockViewer viewer;
    viewer.resize(400, 300);
    viewer.SetDocument(std::move(document));
    viewer.show();

    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&viewer);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->role(), QAccessible::Canvas);
    ASSERT_EQ(canvas->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* block = canvas->child(i);
        EXPECT_EQ(block->role(), QAccessible::StaticText);
        EXPECT_EQ(block->text(QAccessible::Name), QString::fromStdU16String(texts[i]));
        EXPECT_FALSE(block->rect().isEmpty());
    }
    // The blocks were placed at y = 10 and y = 40, so the screen rectangles must keep that order.
    EXPECT_LT(canvas->child(0)->rect().top(), canvas->child(1)->rect().top());

    // The canvas interface from before stays in use, but its children are asked for afresh, since
    // the old ones belonged to the replaced document.
    viewer.SetDocument(std::make_unique<drawing::BlockDocument>(drawing::makeShowcaseDocument()));
    EXPECT_GT(canvas->childCount(), 0) << "the texts of the drawing shown now";
    EXPECT_NE(canvas->child(0)->text(QAccessible::Name), QString::fromStdU16String(texts[0]));
}

}  // namespace
}  // namespace qb
