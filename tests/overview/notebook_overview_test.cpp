/*
 * Checks how a notebook's child notes become cells in a TMindscape widget. The tests shape a note
 * tree held in memory, then call fill(), which reads the notebook into a model, keeps the problems
 * found and pours the model into the view. A record changed after one fill therefore needs another
 * fill before the view is examined. Clicks are sent to the real widget, while its time comes from
 * a counter that a test moves by hand.
 */
#include "overview/notebook_overview.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QTest>

#include "overview/mindscape.h"
#include "qt_test_app.h"

namespace qb {
namespace {

std::vector<uint8_t> encoded(QRgb color, const char* format) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return {data.begin(), data.end()};
}

class NotebookOverview : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<TMindscape>();
        // The view asks the fixture for the time, so the gap between two clicks depends on ticks
        // alone and not on how fast the test runs.
        view->setTickSource([this] { return ticks; });
        // The width decides where automatic arrangement wraps, and the clicked points must lie
        // inside this area.
        view->resize(300, 400);
        view->show();
        notebook = tree.append(nullptr);
        notebook->record.Kind = nkNotebook;
        context.navigatorFont = QFont("DejaVu Sans", 11);
        context.windowColor = QColor(0xF0, 0xE0, 0xD0);
    }

    // Appends to whatever notebook points at now, so a test that swaps the notebook gets its later
    // children there. The name takes a single character counted from '0': id 7 gives "Note 7", but
    // 10 gives "Note :", so only ids 0 to 9 read as numbers.
    TNoteRecord& child(int32_t id, int32_t kind) {
        NoteNode* node = tree.append(notebook);
        node->record.NoteId = id;
        node->record.Kind = kind;
        node->record.Name = u"Note " + std::u16string(1, char16_t(u'0' + id));
        return node->record;
    }

    // True when the notebook read and the overview filled without a problem.
    bool fill() {
        notes::NoteRead<notes::NotebookNote> read = notes::readNotebookNote(book, *notebook);
        // The problems are copied out, but the model is used even when there are some; this lets a
        // test look at the cells of a notebook that read badly.
        problems = read.all();
        fillOverview(*view, read.model, context);
        return problems.empty();
    }

    Book book;
    // Refers into book, which must stay declared before it.
    NoteTree& tree = book.notes;
    // The parent that child() appends to and the note that fill() reads.
    NoteNode* notebook = nullptr;
    OverviewFillContext context;
    Diagnostics problems;
    std::unique_ptr<TMindscape> view;
    uint32_t ticks = 1000;  // the view's clock, in milliseconds
};

TEST_F(NotebookOverview, CellsTakeTheChildrensPlacesLooksAndTexts) {
    TNoteRecord& page = child(7, nkRichText);
    page.changeRare().CellLeft = 30;
    page.changeRare().CellTop = 40;
    page.changeRare().CellWidth = 120;
    page.changeRare().Description = u"About & more";
    page.ImageIndex = 3;
    page.changeRare().CellHeaderColor = 0xFF112233;
    page.changeRare().CellShowShadow = true;
    page.changeRare().CellShadowOpacity = 77;
    // A kind that gets no cell: four children give three cells, and the skipped one leaves no gap
    // in the column.
    child(8, nkOther);
    TNoteRecord& doodle = child(9, nkDoodle);
    doodle.changeRare().CellTop = 200;  // left below 1: placed in the column
    doodle.changeRare().ThumbnailStream = encoded(0xFF00FF00, "bmp");
    TNoteRecord& image = child(10, nkImage);
    // These bytes are no picture, yet fill() below still reports no problem: a bad thumbnail only
    // leaves its cell without a picture.
    image.changeRare().ThumbnailStream = {1, 2, 3};

    EXPECT_TRUE(fill());
    ASSERT_EQ(view->Cells().size(), 3u);
    const TmmObjectBase& first = *view->Cells()[0];
    EXPECT_EQ(first.Id, 7);
    // No height was stored, so the cell gets the default of 75.
    EXPECT_EQ(first.rect(), QRect(30, 40, 120, 75));
    EXPECT_EQ(first.Caption, "Note 7");
    EXPECT_EQ(first.Text, "About & more");
    EXPECT_EQ(first.ImageIndex, 3);
    EXPECT_EQ(first.CaptionColor, 0xFF112233u);
    EXPECT_TRUE(first.ShowShadow);
    EXPECT_EQ(first.ShadowOpacity, 77);
    EXPECT_EQ(first.PicturePosition, ppLeft);
    const TmmObjectBase& second = *view->Cells()[1];
    EXPECT_EQ(second.Id, 9);
    // The column slot is the cell's index, not the child's: the doodle is the third child but the
    // second cell, so its top is 85 * 1 + 5 = 90. The stored top of 200 is dropped along with the
    // unusable left.
    EXPECT_EQ(QPoint(second.Left, second.Top), QPoint(50, (75 + 10) * 1 + 5));
    EXPECT_EQ(second.PicturePosition, ppTop);
    EXPECT_TRUE(second.HasPicture);
    EXPECT_EQ(second.Picture.pixel(0, 0), 0xFF00FF00u);
    const TmmObjectBase& third = *view->Cells()[2];
    EXPECT_EQ(QPoint(third.Left, third.Top), QPoint(50, (75 + 10) * 2 + 5));
    EXPECT_FALSE(third.HasPicture);  // its thumbnail does not decode
}

// Family and size fall back separately: an empty name takes the navigator's family, and a size
// outside 1 to 499 takes its 11 points. So 500 with a valid name keeps Liberation Serif but is
// drawn at 11, while 499 is kept.
TEST_F(NotebookOverview, CaptionFontFallsBackToTheNavigatorFont) {
    struct Case {
        std::string name;
        int32_t size;
        QString family;
        double points;
    } cases[] = {
        {"", 0, "DejaVu Sans", 11},
        {"Liberation Serif", 500, "Liberation Serif", 11},
        {"Liberation Serif", 499, "Liberation Serif", 499},
        {"Liberation Serif", 1, "Liberation Serif", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // A new root for each row, so that Cells()[0] is this row's note and not one left from the
        // row before.
        notebook = tree.append(nullptr);
        TNoteRecord& note = child(1, nkRichText);
        note.changeRare().CaptionFontName = c.name;
        note.changeRare().CaptionFontSize = c.size;
        note.changeRare().CaptionBold = true;
        note.changeRare().CaptionStrikeOut = true;
        note.changeRare().CaptionFontColor = 0x000000FF;  // red as a Windows colour
        ASSERT_TRUE(fill());
        const CellFont& font = view->Cells()[0]->CaptionFont;
        EXPECT_EQ(font.font.family(), c.family);
        EXPECT_EQ(font.font.pointSizeF(), c.points);
        EXPECT_TRUE(font.font.bold());
        EXPECT_TRUE(font.font.strikeOut());
        EXPECT_FALSE(font.font.italic());
        EXPECT_EQ(font.color, QColor(255, 0, 0));
    }
}

// Values that would overflow later sums are clamped when the view is filled: a negative height
// becomes 0, and the huge width, left and top stop at their limits.
TEST_F(NotebookOverview, AbsurdGeometryIsHeldInRange) {
    TNoteRecord& huge = child(1, nkRichText);
    huge.changeRare().CellWidth = INT32_MAX;
    huge.changeRare().CellHeight = -5;
    huge.changeRare().CellLeft = INT32_MAX;
    huge.changeRare().CellTop = INT32_MAX;
    ASSERT_TRUE(fill());
    const TmmObjectBase& cell = *view->Cells()[0];
    EXPECT_EQ(cell.Width, kMaxCellSide);
    EXPECT_EQ(cell.Height, 0);
    EXPECT_EQ(QPoint(cell.Left, cell.Top), QPoint(kMaxCellCoordinate, kMaxCellCoordinate));
    EXPECT_EQ(view->contentExtent().width,
              kMaxCellCoordinate + (kMaxCellCoordinate + kMaxCellSide) + 100);
    // With a height of 0 the bottom edge lies on the top one, so a point just inside the corner
    // already hits the bottom edge.
    EXPECT_EQ(HitTestCell(cell, kMaxCellCoordinate + 1, kMaxCellCoordinate + 1), chBottomEdge);
}

TEST_F(NotebookOverview, AutoArrangeReplacesStoredPositions) {
    notebook->record.changeRare().OverviewAutoArrange = 1;
    for (int id = 1; id <= 3; ++id) child(id, nkRichText);
    ASSERT_TRUE(fill());
    EXPECT_TRUE(view->AutoArrange);
    // Cells are 110 apart across and 85 down. A third one in the first row would start at 230 and
    // have only 70 of the 300 pixels left, so it wraps to (10, 95).
    EXPECT_EQ(QPoint(view->Cells()[1]->Left, view->Cells()[1]->Top), QPoint(120, 10));
    EXPECT_EQ(QPoint(view->Cells()[2]->Left, view->Cells()[2]->Top), QPoint(10, 95));
}

TEST_F(NotebookOverview, BackgroundColourAndPicture) {
    ASSERT_TRUE(fill());
    // With no colour stored, the context's window colour is used, made opaque.
    EXPECT_EQ(view->BackgroundColor, 0xFFF0E0D0u);
    EXPECT_FALSE(view->ShowBackgroundPicture);
    EXPECT_TRUE(view->Cells().empty());

    notebook->record.changeRare().OverviewColor = static_cast<int32_t>(0xFF204060);
    notebook->record.changeRare().OverviewPictureMode = 3;  // stretched
    notebook->record.ContentStream = encoded(0xFFABCDEF, "png");
    ASSERT_TRUE(fill());
    EXPECT_EQ(view->BackgroundColor, 0xFF204060u);
    EXPECT_TRUE(view->ShowBackgroundPicture);
    EXPECT_EQ(view->BackgroundPictureMode, TBackgroundPictureMode::bpmStretched);
    EXPECT_EQ(view->BackgroundPicture.pixel(0, 0), 0xFFABCDEFu);

    // The picture itself is still stored and decodable here; the mode alone, just past either end
    // of the known range, keeps it from being drawn.
    for (int32_t unknown : {4, -1}) {
        SCOPED_TRACE(unknown);
        notebook->record.changeRare().OverviewPictureMode = unknown;
        ASSERT_TRUE(fill()) << "a mode past the last is no problem";
        EXPECT_FALSE(view->ShowBackgroundPicture) << "but draws no picture";
    }
}

// Unlike a bad thumbnail, a bad background counts as a problem, filed under the notebook's own id.
// It must not stop the fill, so the drawing still gets its cell.
TEST_F(NotebookOverview, AnUndecodableBackgroundIsReportedButTheCellsStillShow) {
    notebook->record.ContentStream = {9, 9, 9};
    child(4, nkDrawing);
    ASSERT_FALSE(fill());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].code, ErrorCode::NotAPicture);
    EXPECT_EQ(problems[0].noteId, notebook->record.NoteId);
    EXPECT_NE(problems[0].message.find("png"), std::string::npos);
    EXPECT_FALSE(view->ShowBackgroundPicture);
    EXPECT_EQ(view->Cells().size(), 1u);
}

TEST_F(NotebookOverview, RefillingStartsAfresh) {
    child(1, nkRichText);
    ASSERT_TRUE(fill());
    // Focuses the cell, so that the second fill has something to clear. One cell afterwards shows
    // that the old cells were replaced, not added to.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(60, 20));
    ASSERT_NE(view->FocusedCell(), nullptr);
    ASSERT_TRUE(fill());
    EXPECT_EQ(view->FocusedCell(), nullptr);
    EXPECT_EQ(view->Cells().size(), 1u);
}

TEST_F(NotebookOverview, OneClickOnACellSelectsItsNote) {
    child(42, nkRichText);
    ASSERT_TRUE(fill());
    std::vector<int32_t> selected;
    connectSelectNoteFromOverview(*view, [&](int32_t id) { selected.push_back(id); });
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(60, 20));  // the cell at 50, 5
    EXPECT_EQ(selected, std::vector<int32_t>{42});
    ticks += 600;  // past the double-click time
    // Hits empty background, so no further id may arrive.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(250, 300));
    EXPECT_EQ(selected, std::vector<int32_t>{42});
}

}  // namespace
}  // namespace qb
